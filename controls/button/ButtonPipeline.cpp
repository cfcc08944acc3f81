// The redraw pipeline: the whole face is rendered into the off-screen surface by the renderer
// of the current style and then handed to the window in one block, so the window never shows
// a half-drawn face. The window shows the finished face straight from the surface; it takes a
// copy of its own only when something is drawn on the window alone (the outline of a shaped
// button) or before the surface changes outside a redraw. paintEvent only shows the window's
// pixels.

#include "controls/button/ButtonColors.h"
#include "controls/button/face/Face.h"
#include "controls/button/uxButtons_H_p.h"
#include "platform/raster/Bands.h"
#include "platform/raster/Painter.h"

#include <QPaintEngine>
#include <QPainter>
#include <QResizeEvent>

#include <cmath>
#include <cstring>

using namespace ux;

namespace {

struct Offset {
    int dx;
    int dy;
};

// Press offsets of the CustomClick values 1 to 8; the release offset is the negation.
constexpr Offset kClickOffsets[] = {{0, 0}, {0, -1}, {1, -1}, {-1, -1}, {1, 1}, {-1, 1}, {1, 0}, {0, 1}, {-1, 0}};

raster::Rgb toRaster(RgbValue c) { return raster::Rgb::fromRef(std::uint32_t(c)); }

}  // namespace

void uxButtons_HPrivate::DrawButton()
{
    if (delayDrawing)
        return;
    SyncSurfaceSize();
    if (buttonStyle < StyleClassic || buttonStyle > StyleRoundedBlack)
        return;  // no renderer: nothing is shown
    // A press that moves the button shows its face at the new place, drawn by the redraw that
    // the move queues; nothing is drawn now.
    if (MoveOnClick())
        return;
    EnsureKeyedPicture();
    FaceOption option;
    FillFaceOption(option);
    q->DrawFace(option);
}

void uxButtons_H::InitFaceOption(ux::FaceOption& option)
{
    d->SyncSurfaceSize();
    d->EnsureKeyedPicture();
    d->FillFaceOption(option);
}

void uxButtons_H::DrawFace(const ux::FaceOption& option)
{
    if (!d->surfaceDC)
        return;
    FaceCanvas canvas{*d->surfaceDC, d->faceCaches};
    FaceResult result;
    if (!drawFace(option, canvas, result))
        return;  // no renderer: nothing is shown
    d->UpdateSurface(false);

    // Shaped buttons get their outline drawn on the window itself.
    RgbValue colour = 0;
    if (const raster::Region* region = windowOutline(option, result, colour)) {
        d->KeepWindowPixels();
        raster::frameRegion(d->windowDC, *region, raster::Brush::solid(toRaster(colour)), 1, 1);
    }
    ++d->faceDrawCount;
    // A face drawn by a paint of the whole button is shown by that paint: it needs no further one.
    if (d->paintingFace)
        return;
    d->faceAwaitingPaint = isVisible();  // a hidden widget gets no paint from update()
    update();
}

void uxButtons_HPrivate::EnsureKeyedPicture()
{
    // A bitmap is stretched to its place once, when a face first shows it; the face draws that
    // copy. A set picture-cut button shows no picture.
    if (pictureWidth + pictureHeight != 0 && picture && !picture->image.isNull() && imageCache.isNull() &&
        !(value && buttonShape >= ShapeCustom))
        PrepareImage(pictureRect.width(), pictureRect.height());
}

void uxButtons_HPrivate::FillFaceOption(FaceOption& o) const
{
    o.style = buttonStyle;
    o.shape = buttonShape;
    o.mode = mode;
    o.caption = caption;
    o.captionAlign = captionAlign;
    o.captionStyle = captionStyle;
    o.gradientMode = gradientMode;
    o.customClick = customClick;
    o.showFocusRect = showFocusRect;
    o.foreColorSetting = hostForeColor;
    o.gradientColorSetting = gradientColor;
    o.hoverForeColorSetting = hoverForeColor;
    o.hoverBackColorSetting = hoverBackColor;

    o.picture = picture.get();
    o.pictureIsIcon = pictureIsIcon != 0;
    o.pictureWidth = pictureWidth;
    o.pictureHeight = pictureHeight;
    o.keyedPicture = &imageCache;

    o.enabled = q->isEnabled();
    o.value = value;
    o.hovering = isHovering;
    o.pressed = PressedLook();
    o.pressLatched = pressedLook;
    o.designing = !ambientUserMode;
    o.stateFlags = stateFlags;

    o.faceColor = faceColor;
    o.faceShadeColor = faceShadeColor;
    o.hoverFaceColor = hoverFaceColor;
    o.faceLightColor = faceLightColor;
    o.foreColor = TranslateColor(hostForeColor);
    o.backColor = TranslateColor(backColor);
    o.gradientColor = TranslateColor(gradientColor);
    o.hoverForeColor = TranslateColor(hoverForeColor);
    o.containerBackColor = containerBackColor;

    o.width = InnerWidth();
    o.height = InnerHeight();
    o.captionRect = captionRect;
    o.pictureRect = pictureRect;
    o.shapeLeftInset = shapeLeftInset;
    o.shapeRightEdge = shapeRightEdge;
    o.windowRegion = &windowRegion;
    o.outerRegion = outerRegion.get();
    o.innerRegion = innerRegion.get();
    o.screenPixels = screenPixels;
    o.devicePixelRatio = 1;  // the control's own face is drawn at its logical pixels
    o.font = surfaceDC ? &surfaceDC->font() : nullptr;
}

void uxButtons_HPrivate::UpdateSurface(bool create)
{
    if (create) {
        // The window goes on showing the last face while the surface is replaced.
        KeepWindowPixels();
        if (!surfaceDC) {
            surfaceDC = std::make_unique<raster::Surface>();
            surfaceDC->setBackgroundMode(raster::BackgroundMode::NewTransparent);
            surfaceDC->selectBrush(raster::Brush::solid(raster::kBlack));
            surfaceDC->selectPen(raster::Pen{});
        }
        UpdateCache(QStringLiteral("Font"));
        if (!surfaceHasBitmap) {
            surfaceDC->setBitmap(raster::Bitmap(std::max(InnerWidth(), 0), std::max(InnerHeight(), 0)));
            surfaceHasBitmap = true;
        }
        return;
    }
    // The finished face goes to the window without a copy: the window shows the surface's pixels
    // until something has to be drawn on the window alone or the surface changes outside a redraw.
    if (surfaceDC)
        windowShowsSurface = true;
}

void uxButtons_HPrivate::KeepWindowPixels()
{
    if (!windowShowsSurface)
        return;
    windowShowsSurface = false;
    const QImage& face = surfaceDC->bitmap().image();
    QImage& shown = windowDC.bitmap().image();
    if (shown.size() != face.size() || shown.format() != face.format() ||
        windowDC.bitmap().format() != surfaceDC->bitmap().format()) {
        raster::Bitmap copy = surfaceDC->bitmap();
        copy.image().detach();
        windowDC.setBitmap(std::move(copy));
        return;
    }
    if (!face.isNull())
        std::memcpy(shown.bits(), face.constBits(), std::size_t(face.sizeInBytes()));
}

void uxButtons_HPrivate::HandleResize()
{
    if (surfaceDC)
        surfaceHasBitmap = false;
    UpdateSurface(true);
    if (!delayDrawing) {
        BuildShape();
        Relayout(false);
        DrawButton();
    }
}

void uxButtons_HPrivate::SyncSurfaceSize()
{
    if (surfaceDC && surfaceHasBitmap && surfaceDC->width() == InnerWidth() && surfaceDC->height() == InnerHeight())
        return;
    surfaceHasBitmap = false;
    UpdateSurface(true);
    BuildShape();
    Relayout(false);
}

bool uxButtons_HPrivate::MoveOnClick()
{
    if (mode != ModeCommand || customClick <= ClickNormal || customClick > ClickLeft)
        return false;
    const Offset offset = kClickOffsets[customClick];
    const bool pressed = PressedLook();
    if (pressed && !(stateFlags & StateMovedByClick)) {
        q->move(q->pos() + QPoint(offset.dx, offset.dy));
        stateFlags |= StateMovedByClick;
        UpdateSurface(false);
        q->update();
        // The platform repaints a moved window, and that repaint draws the pressed face at the
        // new place; a queued redraw does the same here.
        QMetaObject::invokeMethod(q, [this] { DrawButton(); }, Qt::QueuedConnection);
        return true;
    }
    if ((stateFlags & StateMovedByClick) && !pressed) {
        q->move(q->pos() - QPoint(offset.dx, offset.dy));
        stateFlags &= ~StateMovedByClick;
    }
    return false;
}

void uxButtons_H::paintEvent(QPaintEvent* event)
{
    // A paint that no redraw of ours asked for is the platform's own (the window was exposed,
    // or shown after a delayed batch): it draws the face anew, as the host's paint
    // notification does. When it repaints the whole button it shows that face at once; when it
    // repaints only part of it (a sibling hidden or moved over it, scrolling), the rest of the
    // window still shows the face from before, so the redraw asks for a paint of the whole
    // button, as any redraw does. A paint that a redraw asked for finds the flag set and only
    // shows.
    bool drawnHere = false;
    if (!d->faceAwaitingPaint) {
        const QRegion shape = mask().isEmpty() ? QRegion(rect()) : mask();
        d->paintingFace = shape.subtracted(event->region()).isEmpty();
        NotifyPaint();
        d->paintingFace = false;
        drawnHere = d->faceAwaitingPaint;
    }
    if (!drawnHere)
        d->faceAwaitingPaint = false;
    if (d->ShowFaceWithoutPainter(*event))
        return;
    QPainter painter(this);
    // The face for the pixels painted into: a window's backing store or an image given to
    // render(), whose ratio may differ from the screen's.
    const QPaintDevice* target = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    const QImage& face = DeviceImage(target ? target->devicePixelRatio() : devicePixelRatio());
    if (!face.isNull() && !d->CopyFace(painter, face))
        painter.drawImage(0, 0, face);
}

namespace {

// The image a paint goes to, when the face's words can be copied into it unchanged: one of
// 32-bit pixels at a ratio of 1.
QImage* CopyTarget(QPaintDevice* device)
{
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    auto* image = static_cast<QImage*>(device);
    const QImage::Format format = image->format();
    if (image->devicePixelRatio() != 1.0 ||
        (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 && format != QImage::Format_ARGB32_Premultiplied))
        return nullptr;
    return image;
}

// Copies the face's rows to `offset` in the image, within each rectangle of the clip (in the
// image's pixels; an empty clip is none). The rectangles of a region do not overlap, so each
// is copied on its own.
void CopyRows(QImage& image, const QImage& face, QPoint offset, const QRegion& clip)
{
    const QRect area = QRect(offset, face.size()) & image.rect();
    const qsizetype stride = image.bytesPerLine();
    uchar* const bits = image.bits();
    const qsizetype faceStride = face.bytesPerLine();
    const uchar* const faceBits = face.constBits();
    auto copy = [&](const QRect& r) {
        const std::size_t bytes = std::size_t(r.width()) * 4;
        const uchar* from = faceBits + (r.top() - offset.y()) * faceStride + qsizetype(r.left() - offset.x()) * 4;
        uchar* to = bits + r.top() * stride + qsizetype(r.left()) * 4;
        for (int y = r.top(); y <= r.bottom(); ++y, from += faceStride, to += stride)
            std::memcpy(to, from, bytes);
    };
    if (clip.isEmpty()) {
        if (!area.isEmpty())
            copy(area);
        return;
    }
    for (const QRect& part : clip)
        if (const QRect r = part & area; !r.isEmpty())
            copy(r);
}

}  // namespace

bool uxButtons_HPrivate::CopyFace(QPainter& painter, const QImage& face)
{
    // The face is opaque, so drawing it over an image of 32-bit pixels at a whole-pixel offset
    // puts its words there unchanged: they are copied row by row into each rectangle of the
    // paint's clip, without the raster engine's general path (which for a shaped button's clip
    // of many rectangles costs more than drawing the face). Anything else is left to drawImage.
    QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || face.format() != QImage::Format_RGB32 ||
        face.devicePixelRatio() != 1.0 || painter.hasClipping() || painter.opacity() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    QImage* image = CopyTarget(engine->paintDevice());
    if (!image)
        return false;
    const QTransform transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxTranslate || transform.dx() != std::floor(transform.dx()) ||
        transform.dy() != std::floor(transform.dy()))
        return false;
    CopyRows(*image, face, QPoint(int(transform.dx()), int(transform.dy())), engine->systemClip());
    return true;
}

bool uxButtons_HPrivate::ShowFaceWithoutPainter(const QPaintEvent& event)
{
    // Opening a painter on the widget costs more than copying the face, and two kinds of paint
    // can do without one, where the widget's pixels in the image are known exactly:
    // - the window's own paint, into its backing store: the widget's pixels start at its
    //   offset within the window, and the paint's clip is the engine's, in the image's pixels;
    // - render() through a painter shared with the caller, at the image's origin, when that
    //   painter changes nothing (no transform, clip, opacity or composition of its own) and
    //   the engine's clip is the paint's region itself (no outer clip narrows it).
    // Any other paint opens a painter.
    QPoint redirection;
    QImage* image = CopyTarget(q->redirected(&redirection));
    if (!image)
        return false;
    QPaintEngine* engine = image->paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster)
        return false;
    QRegion clip = engine->systemClip();
    if (QPainter* shared = q->sharedPainter()) {
        if (!shared->isActive() || shared->paintEngine() != engine || shared->worldMatrixEnabled() ||
            shared->viewTransformEnabled() || shared->hasClipping() || shared->opacity() != 1.0 ||
            shared->compositionMode() != QPainter::CompositionMode_SourceOver || !redirection.isNull() ||
            !engine->coordinateOffset().isNull() || clip != event.region())
            return false;
    } else if (engine->isActive()) {
        return false;  // someone else paints into the image
    }
    const QImage& face = q->DeviceImage(1.0);
    if (face.isNull() || face.format() != QImage::Format_RGB32 || face.devicePixelRatio() != 1.0)
        return false;
    CopyRows(*image, face, -redirection, clip);
    return true;
}

void uxButtons_H::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::EnabledChange || d->settingEnabled)
        return;
    if (d->buttonStyle == StyleHighlightFrame && d->mode == ModeCommand && d->buttonShape <= ShapeSlantBoth) {
        d->BuildShape();
        d->Relayout();
    }
    d->DrawButton();
}

void uxButtons_H::resizeEvent(QResizeEvent*)
{
    d->HandleResize();
}
