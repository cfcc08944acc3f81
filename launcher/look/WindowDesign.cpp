#include "launcher/look/WindowDesign.h"

#include "controls/button/uxButtons_H.h"
#include "launcher/look/BackgroundPicture.h"
#include "launcher/look/DeferredIcon.h"
#include "launcher/look/ShapeWidget.h"
#include "launcher/look/WindowAccessible.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QScreen>

#include <algorithm>
#include <cmath>

// The resources live in a static library: make sure they are linked in and registered.
static void initVelmarResources()
{
    Q_INIT_RESOURCE(velmar);
}

namespace launcher {
namespace {

void ensureResources()
{
    static const bool done = [] {
        initVelmarResources();
        return true;
    }();
    (void)done;
}

// A colour is a text such as "0x8000000F" or a whole number, either its unsigned 32-bit
// pattern or the same value signed. Anything else, 1e300 or 0.5 included, is no colour.
std::optional<quint32> colourOf(const QJsonValue& v)
{
    if (v.isString()) {
        bool ok = false;
        const qulonglong n = v.toString().toULongLong(&ok, 0);
        if (ok && n <= 0xFFFFFFFFull)
            return static_cast<quint32>(n);
        return std::nullopt;
    }
    if (v.isDouble()) {
        const double d = v.toDouble();
        if (!(d >= -2147483648.0 && d <= 4294967295.0) || d != std::trunc(d))
            return std::nullopt;
        return static_cast<quint32>(static_cast<qint64>(d));
    }
    return std::nullopt;
}

// Positions and sizes of a design, in twips. Designs lay out windows a few thousand twips
// wide; anything beyond kMaxDesignTwips (4096 pixels) on either side is a broken design, and
// refusing it keeps every sum and conversion below far inside the integer range.
constexpr int kMaxDesignTwips = 4096 * 15;

std::optional<int> twipsOf(const QJsonValue& v, bool isSize)
{
    if (v.isUndefined() || v.isNull())
        return 0;
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    if (!(d >= (isSize ? 0.0 : -double(kMaxDesignTwips)) && d <= double(kMaxDesignTwips)) || d != std::trunc(d))
        return std::nullopt;
    return static_cast<int>(d);
}

}  // namespace

QPalette DesignPalette()
{
    // The classic light system colours the designs were drawn with, whatever the desktop's
    // theme: a dark theme must not turn the tool list's ground dark under its green text, nor
    // the acceptance box into a dark square on the white picture.
    const QColor face(0xF0, 0xF0, 0xF0), shadow(0xA0, 0xA0, 0xA0);
    QPalette pal(Qt::black, face, Qt::white, shadow, shadow, Qt::black, Qt::white, Qt::white, face);
    pal.setColor(QPalette::Midlight, QColor(0xE3, 0xE3, 0xE3));
    pal.setColor(QPalette::Shadow, QColor(0x69, 0x69, 0x69));
    pal.setColor(QPalette::Highlight, QColor(0x00, 0x78, 0xD7));
    pal.setColor(QPalette::HighlightedText, Qt::white);
    pal.setColor(QPalette::AlternateBase, QColor(0xF7, 0xF7, 0xF7));
    pal.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xDC));
    pal.setColor(QPalette::ToolTipText, Qt::black);
    pal.setColor(QPalette::PlaceholderText, QColor(0x78, 0x78, 0x78));
    pal.setColor(QPalette::Link, QColor(0x00, 0x66, 0xCC));
    const QColor greyed(0x6D, 0x6D, 0x6D);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(QPalette::Disabled, role, greyed);
    pal.setColor(QPalette::Disabled, QPalette::Base, face);
    return pal;
}

namespace {

// An OLE colour as the designs show it: system colours from the design palette.
QColor qtColour(quint32 ole)
{
    if (ole & 0x80000000u) {
        const QPalette pal = DesignPalette();
        switch (ole & 0xFF) {
        case 5: return pal.color(QPalette::Base);         // window background
        case 8: return pal.color(QPalette::Text);         // window text
        case 15: return pal.color(QPalette::Button);      // button face
        case 18: return pal.color(QPalette::ButtonText);  // button text
        default: return pal.color(QPalette::Window);
        }
    }
    return QColor(int(ole & 0xFF), int((ole >> 8) & 0xFF), int((ole >> 16) & 0xFF));
}

// A design font; an absent size or weight takes 8.25 points and regular weight. A size
// outside (0, 1000) points or a weight outside 1 to 1000 is no font.
bool fontValid(const QJsonObject& o)
{
    const double size = o["size"].toDouble(8.25);
    const int weight = o["weight"].toInt(400);
    return size > 0 && size < 1000 && weight >= 1 && weight <= 1000;
}

std::optional<QFont> fontOf(const QJsonValue& v)
{
    if (!v.isObject() || !fontValid(v.toObject()))
        return std::nullopt;
    const QJsonObject o = v.toObject();
    QFont font(o["family"].toString(QStringLiteral("Arial")));
    font.setPointSizeF(o["size"].toDouble(8.25));
    font.setWeight(static_cast<QFont::Weight>(o["weight"].toInt(400)));
    font.setItalic(o["italic"].toBool());
    font.setUnderline(o["underline"].toBool());
    font.setStrikeOut(o["strikeout"].toBool());
    return font;
}

QRect pixels(const QRect& twips)
{
    return QRect(TwipsToPixels(twips.x()), TwipsToPixels(twips.y()), TwipsToPixels(twips.width()),
                 TwipsToPixels(twips.height()));
}

void setColour(QWidget* widget, QPalette::ColorRole role, const QJsonValue& v)
{
    if (const auto c = colourOf(v)) {
        QPalette pal = widget->palette();
        pal.setColor(role, qtColour(*c));
        widget->setPalette(pal);
    }
}

void applyWindow(QWidget* window, const WindowDesign& design)
{
    window->setWindowTitle(design.caption);
    if (!design.icon.isEmpty())
        window->setWindowIcon(DeferredFileIcon(design.icon));
    // A tool window: small caption with a close box, no minimize or maximize box, and no
    // task-bar entry.
    window->setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Qt leaves tool windows out of "the last window closed ends the program"; these windows
    // are the program's only windows, so each of them counts.
    window->setAttribute(Qt::WA_QuitOnClose, true);
    if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->setSizeGripEnabled(false);
    const QSize client(TwipsToPixels(design.clientTwips.width()), TwipsToPixels(design.clientTwips.height()));
    if (design.sizable) {
        window->setMinimumSize(0, 0);
        window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        window->resize(client);
    } else {
        window->setFixedSize(client);
    }
    QPalette pal = DesignPalette();
    pal.setColor(QPalette::Window, qtColour(design.backColor));
    window->setPalette(pal);
    window->setAutoFillBackground(true);

    // The picture lies at the top-left corner at its own size, behind every control.
    auto* picture = window->findChild<BackgroundPicture*>(QStringLiteral("ux_BackgroundPicture"),
                                                          Qt::FindDirectChildrenOnly);
    if (!design.picture.isEmpty()) {
        if (!picture) {
            picture = new BackgroundPicture(window);
            picture->setObjectName(QStringLiteral("ux_BackgroundPicture"));
        }
        picture->setPicture(design.picture);
        picture->setGeometry(QRect(QPoint(0, 0), picture->pictureSize()));
        picture->lower();
        picture->show();
    } else if (picture) {
        picture->hide();
    }

    // Centred on the screen the window will appear on.
    if (QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        window->move(area.center() - QPoint(client.width() / 2, client.height() / 2));
    }
}

bool applyControl(QWidget* widget, const DesignControl& control, const WindowDesign& design)
{
    const QJsonObject& s = control.settings;
    const QRect geometry = pixels(control.twips);
    if (auto* button = qobject_cast<uxButtons_H*>(widget)) {
        button->setAmbientUserMode(true);
        button->setAmbientDisplayName(control.name);
        button->setAmbientBackColor(static_cast<ux::OleColor>(design.backColor));
        button->setGeometry(geometry);
        if (!button->ReadProperties(control.properties))
            return false;
    } else {
        widget->setGeometry(geometry);
        if (const auto font = fontOf(s["font"]))
            widget->setFont(*font);
        setColour(widget, QPalette::WindowText, s["foreColor"]);
        setColour(widget, QPalette::Text, s["foreColor"]);
        if (s.contains("backColor"))
            setColour(widget, QPalette::Base, s["backColor"]);
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            if (s.contains("text"))
                label->setText(s["text"].toString());
            label->setAutoFillBackground(!s["transparent"].toBool(true));
        } else if (auto* check = qobject_cast<QCheckBox*>(widget)) {
            if (s.contains("text"))
                check->setText(s["text"].toString());
            check->setChecked(s["value"].toInt() != 0);
        } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
            list->setSortingEnabled(s["sorted"].toBool(false));
        } else if (auto* shape = qobject_cast<ShapeWidget*>(widget)) {
            if (const auto fill = colourOf(s["fillColor"]))
                shape->setFillColor(qtColour(*fill));
        }
    }
    widget->setVisible(s["visible"].toBool(true));
    if (!s["visible"].toBool(true))
        SetHiddenByDesign(widget);
    return true;
}

}  // namespace

int TwipsToPixels(int twips)
{
    // Computed in 64 bits so that every int converts; design values are far smaller.
    return static_cast<int>((static_cast<qint64>(twips) + 7) / 15);
}

const DesignControl* WindowDesign::control(const QString& controlName) const
{
    for (const auto& c : controls)
        if (c.name == controlName)
            return &c;
    return nullptr;
}

std::optional<WindowDesign> LoadWindowDesign(const QString& path, QString* error)
{
    ensureResources();
    QFile file(path);
    QString why = QStringLiteral("cannot be opened");
    std::optional<WindowDesign> design;
    if (file.open(QIODevice::ReadOnly))
        design = ParseWindowDesign(file.readAll(), &why);
    if (!design && error)
        *error = path + QStringLiteral(": ") + why;
    return design;
}

std::optional<WindowDesign> ParseWindowDesign(const QByteArray& text, QString* error)
{
    ensureResources();  // the design names its pictures in the resources
    auto fail = [&](const QString& why) -> std::optional<WindowDesign> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject())
        return fail(parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                 : QStringLiteral("not a design object"));
    const QJsonObject root = doc.object();
    const QJsonObject w = root["window"].toObject();

    WindowDesign design;
    design.name = w["name"].toString();
    design.caption = w["caption"].toString();
    const auto clientWidth = twipsOf(w["clientWidth"], true);
    const auto clientHeight = twipsOf(w["clientHeight"], true);
    if (!clientWidth || !clientHeight)
        return fail(QStringLiteral("client size out of range"));
    design.clientTwips = QSize(*clientWidth, *clientHeight);
    if (design.clientTwips.isEmpty())
        return fail(QStringLiteral("no client size"));
    design.sizable = w["border"].toString() == QLatin1String("sizableToolWindow");
    if (w.contains("backColor") && !colourOf(w["backColor"]))
        return fail(QStringLiteral("backColor: not a 32-bit colour"));
    design.backColor = colourOf(w["backColor"]).value_or(0x8000000F);
    design.picture = w["picture"].toString();
    design.icon = w["icon"].toString();
    for (const QJsonValue& v : root["stacking"].toArray())
        design.stacking << v.toString();

    for (const QJsonValue& v : root["controls"].toArray()) {
        const QJsonObject o = v.toObject();
        DesignControl control;
        control.name = o["name"].toString();
        control.kind = o["kind"].toString();
        if (control.name.isEmpty() || control.kind.isEmpty())
            return fail(QStringLiteral("a control without name or kind"));
        const auto left = twipsOf(o["left"], false);
        const auto top = twipsOf(o["top"], false);
        const auto width = twipsOf(o["width"], true);
        const auto height = twipsOf(o["height"], true);
        if (!left || !top || !width || !height)
            return fail(control.name + QStringLiteral(": position or size out of range"));
        control.twips = QRect(*left, *top, *width, *height);
        for (const char* key : {"foreColor", "backColor", "fillColor", "borderColor"})
            if (o.contains(QLatin1String(key)) && !colourOf(o[QLatin1String(key)]))
                return fail(control.name + QStringLiteral(": %1: not a 32-bit colour").arg(QLatin1String(key)));
        if (o.contains("font") && !fontOf(o["font"]))
            return fail(control.name + QStringLiteral(": not a font"));
        control.tabIndex = o["tabIndex"].toInt(-1);
        control.settings = o;
        if (o.contains("properties")) {
            QString bagError;
            auto bag = PropertyBag::fromJson(o["properties"].toArray(), &bagError);
            if (!bag)
                return fail(control.name + QStringLiteral(": ") + bagError);
            control.properties = std::move(*bag);
        }
        design.controls.push_back(std::move(control));
    }
    return design;
}

bool ApplyWindowDesign(QWidget* window, const QString& path, QString* error)
{
    const auto design = LoadWindowDesign(path, error);
    if (!design || !window)
        return false;
    return ApplyWindowDesign(window, *design, error);
}

bool ApplyWindowDesign(QWidget* window, const WindowDesign& design, QString* error)
{
    if (!window)
        return false;
    QStringList problems;
    InstallWindowAccessibility();
    applyWindow(window, design);

    std::vector<std::pair<int, QWidget*>> tabOrder;
    for (const DesignControl& control : design.controls) {
        QWidget* widget = window->findChild<QWidget*>(control.name);
        if (!widget) {
            problems << control.name + QStringLiteral(": not in the window");
            continue;
        }
        if (!applyControl(widget, control, design))
            problems << control.name + QStringLiteral(": its settings could not be read");
        // Creation order is the stacking order: later controls lie in front.
        widget->raise();
        if (control.tabIndex >= 0 && widget->focusPolicy() != Qt::NoFocus)
            tabOrder.emplace_back(control.tabIndex, widget);
    }
    // The busy display and similar groups: the named stacking, front to back.
    for (auto it = design.stacking.crbegin(); it != design.stacking.crend(); ++it)
        if (QWidget* widget = window->findChild<QWidget*>(*it))
            widget->raise();

    std::stable_sort(tabOrder.begin(), tabOrder.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder[i - 1].second, tabOrder[i].second);
    // The first visible control in tab order has the focus when the window opens.
    for (const auto& [index, widget] : tabOrder) {
        if (!widget->isHidden() && widget->isEnabled()) {
            widget->setFocus();
            break;
        }
    }
    if (error && !problems.isEmpty())
        *error = problems.join(QStringLiteral("; "));
    return problems.isEmpty();
}

QIcon ProgramIcon()
{
    ensureResources();
    return QIcon(QStringLiteral(":/velmar/velmar.ico"));
}

}  // namespace launcher
