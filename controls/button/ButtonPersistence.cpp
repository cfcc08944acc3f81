// Persistence: a new instance on a design (InitProperties), loading a saved one
// (ReadProperties) and saving (WriteProperties). Loading stores the saved values straight into
// the members, without the setters' checks and couplings, and draws once at the end.

#include "controls/button/uxButtons_H_p.h"
#include "controls/button/OptionGroups.h"

#include "controls/button/ArrowNavigation.h"
#include "controls/button/WindowHandles.h"

#include <QBuffer>
#include <QScopeGuard>

#include <array>
#include <span>

using namespace ux;

namespace {

StoredPicture toStored(const ux::Picture& picture)
{
    StoredPicture stored;
    if (picture) {
        stored.image = picture->image;
        stored.isIcon = picture->isIcon;
    }
    return stored;
}

ux::Picture fromStored(const StoredPicture& stored)
{
    if (stored.isNull())
        return nullptr;
    return ux::makePicture(stored.image, stored.isIcon);
}

// A key is readable when it is absent (its default applies) or holds a value of a kind that
// converts to the one asked for.
bool readable(const PropertyBag& bag, const QString& key, std::initializer_list<BagKind> kinds)
{
    const BagEntry* entry = bag.find(key);
    if (!entry)
        return true;
    for (BagKind k : kinds)
        if (entry->kind == k)
            return true;
    return false;
}

const std::initializer_list<BagKind> kNumber = {BagKind::Integer, BagKind::Short, BagKind::Boolean, BagKind::Colour};

}  // namespace

void uxButtons_HPrivate::RecordContainer()
{
    containerWindow = WindowHandle(q->parentWidget());
    tag = QString::number(containerWindow);
    InstallArrowNavigation(q->parentWidget());
}

void uxButtons_HPrivate::ContainerChanged()
{
    QWidget* container = q->parentWidget();
    const qint32 handle = WindowHandle(container);
    if (handle == containerWindow)
        return;
    const bool inGroup = mode == ModeOption;
    if (inGroup)
        OptionToggle(optiongroups::Action::Unregister);  // out of the old container's group
    // The tag follows when it holds the recorded container, as loading leaves it.
    if (tag == QString::number(containerWindow))
        tag = QString::number(handle);
    containerWindow = handle;
    InstallArrowNavigation(container);
    if (inGroup)
        OptionToggle(optiongroups::Action::Register);  // into the new one; a selected button clears the others there
}

void uxButtons_H::InitProperties()
{
    d->EnsureInputSetUp();
    d->RecordContainer();
    d->caption = AmbientDisplayName();
    d->captionAlign = AlignCenter;
    d->showFocusRect = true;
    d->hoverForeColor = kSysButtonText;
    d->hoverBackColor = kSysButtonFace;
    // A multiple-document frame has no font of its own: the design font stays.
    if (QWidget* container = parentWidget(); container && !container->inherits("QMdiArea"))
        d->hostFont = container->font();
    d->containerBackColor = d->TranslateColor(d->ambientBackColor);
    d->backColor = kSysButtonFace;
    d->UpdateCache(QStringLiteral("BackColor"));
    for (const char* key : {"Caption", "CapAlign", "Focus", "cFHover", "cBHover", "Font"})
        d->ReportChange(QString::fromLatin1(key));
}

// The persisted keys, in the order loading reads them: the first one that cannot be read ends
// loading, and a key's default may be a value read before it (cBHover defaults to cBack). Each
// entry reads a value (its default when absent) and writes it (left out when it is the default);
// `saved` is the key's place when saving, the order saved designs have always had.
struct uxButtons_HPrivate::PersistedKey {
    const char* key;
    std::initializer_list<BagKind> kinds;
    int saved;
    void (*read)(uxButtons_HPrivate&, const PropertyBag&, const QString&);
    void (*write)(const uxButtons_HPrivate&, PropertyBag&, const QString&);
};

std::span<const uxButtons_HPrivate::PersistedKey> uxButtons_HPrivate::PersistedKeys()
{
    using B = uxButtons_HPrivate;
    using Bag = PropertyBag;
    using K = const QString&;
    static const std::initializer_list<BagKind> kString = {BagKind::String};
    static const std::initializer_list<BagKind> kFont = {BagKind::Font};
    static const std::initializer_list<BagKind> kPicture = {BagKind::Picture};
    static const PersistedKey keys[] = {
        {"Caption", kString, 0, [](B& b, const Bag& bag, K k) { b.caption = bag.ReadString(k, QString()); },
         [](const B& b, Bag& bag, K k) { bag.WriteString(k, b.caption, QString()); }},
        {"CapAlign", kNumber, 1, [](B& b, const Bag& bag, K k) { b.captionAlign = bag.ReadInteger(k, AlignCenter); },
         [](const B& b, Bag& bag, K k) { bag.WriteInteger(k, b.captionAlign, AlignCenter); }},
        {"BackStyle", kNumber, 2, [](B& b, const Bag& bag, K k) { b.buttonStyle = bag.ReadInteger(k, StyleClassic); },
         [](const B& b, Bag& bag, K k) { bag.WriteInteger(k, b.buttonStyle, StyleClassic); }},
        {"Shape", kNumber, 3, [](B& b, const Bag& bag, K k) { b.buttonShape = bag.ReadInteger(k, ShapeRectangle); },
         [](const B& b, Bag& bag, K k) { bag.WriteInteger(k, b.buttonShape, ShapeRectangle); }},
        {"Gradient", kNumber, 11, [](B& b, const Bag& bag, K k) { b.gradientMode = bag.ReadInteger(k, GradientNone); },
         [](const B& b, Bag& bag, K k) { bag.WriteInteger(k, b.gradientMode, GradientNone); }},
        {"cGradient", kNumber, 10,
         [](B& b, const Bag& bag, K k) { b.gradientColor = OleColor(bag.ReadColour(k, quint32(kSysButtonFace))); },
         [](const B& b, Bag& bag, K k) { bag.WriteColour(k, quint32(b.gradientColor), quint32(kSysButtonFace)); }},
        {"cFore", kNumber, 5,
         [](B& b, const Bag& bag, K k) { b.hostForeColor = OleColor(bag.ReadColour(k, quint32(kSysButtonText))); },
         [](const B& b, Bag& bag, K k) { bag.WriteColour(k, quint32(b.hostForeColor), quint32(kSysButtonText)); }},
        // A design without a font keeps the font the control has; a font is always saved.
        {"Font", kFont, 4,
         [](B& b, const Bag& bag, K k) {
             if (const auto font = bag.ReadFont(k))
                 b.hostFont = *font;
         },
         [](const B& b, Bag& bag, K k) { bag.WriteFont(k, b.hostFont); }},
        {"Focus", kNumber, 8, [](B& b, const Bag& bag, K k) { b.showFocusRect = bag.ReadBoolean(k, true); },
         [](const B& b, Bag& bag, K k) { bag.WriteBoolean(k, b.showFocusRect, true); }},
        // Mode and Value are always saved.
        {"Mode", kNumber, 13, [](B& b, const Bag& bag, K k) { b.mode = bag.ReadInteger(k, ModeCommand); },
         [](const B& b, Bag& bag, K k) { bag.WriteInteger(k, b.mode, std::nullopt); }},
        {"Value", kNumber, 14, [](B& b, const Bag& bag, K k) { b.value = bag.ReadBoolean(k, false); },
         [](const B& b, Bag& bag, K k) { bag.WriteBoolean(k, b.value, std::nullopt); }},
        {"CustomClick", kNumber, 15, [](B& b, const Bag& bag, K k) { b.customClick = bag.ReadInteger(k, ClickNormal); },
         [](const B& b, Bag& bag, K k) { bag.WriteInteger(k, b.customClick, ClickNormal); }},
        {"Image", kPicture, 17, [](B& b, const Bag& bag, K k) { b.picture = fromStored(bag.ReadPicture(k)); },
         [](const B& b, Bag& bag, K k) { bag.WritePicture(k, toStored(b.picture)); }},
        {"ImgSize", kNumber, 18, [](B& b, const Bag& bag, K k) { b.pictureSizePixels = bag.ReadShort(k, 16); },
         [](const B& b, Bag& bag, K k) { bag.WriteShort(k, b.pictureSizePixels, 16); }},
        {"ImgAlign", kNumber, 16, [](B& b, const Bag& bag, K k) { b.pictureAlign = bag.ReadInteger(k, PictureLeftEdge); },
         [](const B& b, Bag& bag, K k) { bag.WriteInteger(k, b.pictureAlign, PictureLeftEdge); }},
        {"cFHover", kNumber, 6,
         [](B& b, const Bag& bag, K k) { b.hoverForeColor = OleColor(bag.ReadColour(k, quint32(kSysButtonText))); },
         [](const B& b, Bag& bag, K k) { bag.WriteColour(k, quint32(b.hoverForeColor), quint32(kSysButtonText)); }},
        {"Enabled", kNumber, 19, [](B& b, const Bag& bag, K k) { b.q->QWidget::setEnabled(bag.ReadBoolean(k, true)); },
         [](const B& b, Bag& bag, K k) { bag.WriteBoolean(k, b.q->Enabled(), true); }},
        // The back colour defaults to the container's when loaded, and is always saved.
        {"cBack", kNumber, 20,
         [](B& b, const Bag& bag, K k) { b.backColor = OleColor(bag.ReadColour(k, quint32(b.ambientBackColor))); },
         [](const B& b, Bag& bag, K k) { bag.WriteColour(k, quint32(b.backColor), std::nullopt); }},
        {"cBHover", kNumber, 7,
         [](B& b, const Bag& bag, K k) { b.hoverBackColor = OleColor(bag.ReadColour(k, quint32(b.backColor))); },
         [](const B& b, Bag& bag, K k) { bag.WriteColour(k, quint32(b.hoverBackColor), quint32(b.backColor)); }},
        {"LockHover", kNumber, 9, [](B& b, const Bag& bag, K k) { b.hoverColorLocks = bag.ReadInteger(k, LockNone); },
         [](const B& b, Bag& bag, K k) { bag.WriteInteger(k, b.hoverColorLocks, LockNone); }},
        {"CapStyle", kNumber, 12, [](B& b, const Bag& bag, K k) { b.captionStyle = bag.ReadInteger(k, CaptionFlat); },
         [](const B& b, Bag& bag, K k) { bag.WriteInteger(k, b.captionStyle, CaptionFlat); }},
        // The pointer and its icon go through their setters, which apply them.
        {"mIcon", kPicture, 22, [](B& b, const Bag& bag, K k) { b.q->setMouseIcon(fromStored(bag.ReadPicture(k))); },
         [](const B& b, Bag& bag, K k) { bag.WritePicture(k, toStored(b.hostMouseIcon)); }},
        {"mPointer", kNumber, 21, [](B& b, const Bag& bag, K k) { b.q->setMousePointer(bag.ReadShort(k, 0)); },
         [](const B& b, Bag& bag, K k) { bag.WriteShort(k, b.hostMousePointer, 0); }},
    };
    return keys;
}

bool uxButtons_H::ReadProperties(const PropertyBag& bag)
{
    d->EnsureInputSetUp();
    d->RecordContainer();
    d->containerBackColor = d->TranslateColor(d->ambientBackColor);
    DelayDrawing(true);
    // Values are stored without their setters: tell property watchers, however loading ends.
    const auto notifyWatchers = qScopeGuard([this] { d->NotifyAllProperties(); });

    for (const uxButtons_HPrivate::PersistedKey& entry : uxButtons_HPrivate::PersistedKeys()) {
        const QString key = QString::fromLatin1(entry.key);
        if (!readable(bag, key, entry.kinds))
            return false;
        entry.read(*d, bag, key);
    }

    // Each of these steps stands on its own.
    d->UpdateCache(QStringLiteral("Picture"));
    d->UpdateCache(QStringLiteral("BackColor"));
    d->ApplyCaption(d->caption);
    if (d->mode == ModeOption)
        d->OptionToggle(optiongroups::Action::Register);
    d->delayDrawing = false;
    d->HandleResize();
    return true;
}

void uxButtons_H::WriteProperties(PropertyBag& bag) const
{
    using PersistedKey = uxButtons_HPrivate::PersistedKey;
    const std::span<const PersistedKey> keys = uxButtons_HPrivate::PersistedKeys();
    std::array<const PersistedKey*, uxButtons_HPrivate::kPersistedKeyCount> bySaved{};
    for (const PersistedKey& entry : keys)
        bySaved[std::size_t(entry.saved)] = &entry;
    for (const PersistedKey* entry : bySaved)
        entry->write(*d, bag, QString::fromLatin1(entry->key));
    // Everything is saved: nothing has changed since.
    d->changedKeys.clear();
}
