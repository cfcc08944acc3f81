/*
 * Shows either a resource picture file or a picture the program draws itself. setPicture chooses
 * the kind and drops the image held for the old picture. paintEvent asks imageFor, which reuses
 * image_ while the ratio stays the same and otherwise takes an image from a small cache shared by
 * every instance.
 */
#include "launcher/look/BackgroundPicture.h"

#include "velmar_config.h"

#include <QPainter>

#include <vector>

namespace {

QString supportPhone() { return QString::fromUtf8(velmar::config::kSupportPhone); }

// The acceptance dialog is made anew for every showing: its picture is drawn once per ratio and
// kept. At most kKept pictures are kept (two pictures on up to two screens), the oldest going first.
struct KeptPicture {
    launcher::WindowPicture picture;
    QImage image;
};
constexpr std::size_t kKept = 4;

// A hit needs both the same picture and the same ratio; on a miss with four kept, the first and
// oldest entry is dropped before the new one is drawn.
QImage keptPicture(launcher::WindowPicture picture, qreal ratio)
{
    static std::vector<KeptPicture> kept;
    for (const KeptPicture& entry : kept)
        if (entry.picture == picture && entry.image.devicePixelRatio() == ratio)
            return entry.image;
    if (kept.size() == kKept)
        kept.erase(kept.begin());
    kept.push_back({picture, launcher::DrawWindowPicture(picture, ratio, supportPhone())});
    return kept.back().image;
}

}  // namespace

BackgroundPicture::BackgroundPicture(QWidget* parent) : QWidget(parent)
{
    // Clicks pass through to the window, and Qt does not clear the background before painting.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void BackgroundPicture::setPicture(const QString& nameOrPath)
{
    launcher::WindowPicture picture;
    // Cleared so that the next paint cannot show the previous picture's image.
    image_ = QImage();
    if (launcher::WindowPictureNamed(nameOrPath, &picture)) {
        drawn_ = picture;
        file_ = QPixmap();
    } else {
        drawn_.reset();
        file_ = QPixmap(nameOrPath);
    }
    update();
}

QSize BackgroundPicture::pictureSize() const
{
    if (drawn_)
        return launcher::WindowPictureSize(*drawn_);
    return file_.deviceIndependentSize().toSize();
}

QString BackgroundPicture::text() const
{
    return drawn_ ? launcher::WindowPictureText(*drawn_, supportPhone()) : QString();
}

QImage BackgroundPicture::imageFor(qreal devicePixelRatio) const
{
    if (!drawn_)
        return file_.toImage();
    if (image_.isNull() || image_.devicePixelRatio() != devicePixelRatio)
        image_ = keptPicture(*drawn_, devicePixelRatio);
    return image_;
}

void BackgroundPicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (drawn_)
        p.drawImage(QPoint(0, 0), imageFor(devicePixelRatio()));
    else
        p.drawPixmap(QPoint(0, 0), file_);
}
