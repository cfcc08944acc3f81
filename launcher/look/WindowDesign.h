#pragma once
// Window designs: each of the three windows is laid out by a design kept as data in the
// program's resources (":/velmar/<Form>.json"). A window creates its controls under their
// design names; applying the design then gives the window its settings (caption, icon, tool
// window without task-bar entry, fixed or sizable client area, centred start, background
// colour and picture) and every named control its place, size, text, font, colours,
// visibility, tab order and stacking. Each button gets its stored settings through
// ReadProperties from its property bag.
//
// Design units are twips: 15 twips are one pixel.

#include "controls/button/PropertyBag.h"

#include <QJsonObject>
#include <QPalette>
#include <QString>
#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

namespace launcher {

// The palette every designed window starts from: the classic light system colours the designs
// were drawn with, fixed, so that a dark desktop theme leaves the windows' own colours alone.
QPalette DesignPalette();

struct DesignControl {
    QString name;
    QString kind;     // "uxButtons_H", "label", "checkbox", "listbox", "shape"
    QRect twips;      // left, top, width, height in twips
    QJsonObject settings;  // the rest of the control's entry
    int tabIndex = -1;     // -1 for controls that take no focus
    PropertyBag properties;  // buttons only
};

struct WindowDesign {
    QString name;
    QString caption;
    QSize clientTwips;
    bool sizable = false;
    quint32 backColor = 0x8000000F;
    QString picture;  // resource path, empty for none
    QString icon;     // resource path, empty for none
    std::vector<DesignControl> controls;  // in load order
    QStringList stacking;                 // front to back

    const DesignControl* control(const QString& controlName) const;
};

// Makes a control of window under its design name; args come before the parent argument.
template <class Control, class... Args>
Control* MakeNamed(QWidget* window, const QString& name, Args&&... args)
{
    auto* control = new Control(std::forward<Args>(args)..., window);
    control->setObjectName(name);
    return control;
}

// Twips to pixels, to the nearest pixel.
int TwipsToPixels(int twips);

// Reads a design; std::nullopt and a reason in *error when it is missing or malformed.
std::optional<WindowDesign> LoadWindowDesign(const QString& path, QString* error = nullptr);

// Reads a design from its text; std::nullopt and a reason in *error when it is malformed or
// holds a number out of range (a colour beyond 32 bits, a position or size beyond 4096
// pixels, a font size or weight outside what a font can have).
std::optional<WindowDesign> ParseWindowDesign(const QByteArray& text, QString* error = nullptr);

// Applies the design at path to window. Controls of the design that the window lacks are
// reported in *error and skipped; the rest is applied. Answers false on any such problem.
bool ApplyWindowDesign(QWidget* window, const QString& path, QString* error = nullptr);
bool ApplyWindowDesign(QWidget* window, const WindowDesign& design, QString* error = nullptr);

// The program's icon set from the resources.
QIcon ProgramIcon();

}  // namespace launcher
