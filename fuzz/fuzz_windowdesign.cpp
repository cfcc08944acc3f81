// Drives the window-design loader with arbitrary text standing for a design. A design that
// loads is applied to a window holding every named control of the program's three windows,
// and the window is drawn with all its controls.

#include "FuzzQt.h"

#include "controls/button/uxButtons_H.h"
#include "launcher/look/ShapeWidget.h"
#include "launcher/look/WindowDesign.h"

#include <QByteArray>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzqt::makeApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto design = launcher::ParseWindowDesign(text);
    if (!design)
        return 0;

    // The union of the three windows' named controls; every name has one kind in all of them.
    QWidget window;
    launcher::MakeNamed<QCheckBox>(&window, QStringLiteral("Check1"));
    for (const char* name : {"uxButtons_H1", "uxButtons_H2", "uxButtons_H3", "uxButtons_H4"})
        launcher::MakeNamed<uxButtons_H>(&window, QString::fromLatin1(name));
    for (const char* name : {"Label1", "Label2", "Label3", "Label4"})
        launcher::MakeNamed<QLabel>(&window, QString::fromLatin1(name));
    for (const char* name : {"Shape1", "Shape2"})
        launcher::MakeNamed<ShapeWidget>(&window, QString::fromLatin1(name));
    for (const char* name : {"List1", "List2"})
        launcher::MakeNamed<QListWidget>(&window, QString::fromLatin1(name));

    launcher::ApplyWindowDesign(&window, *design);
    fuzzqt::draw(window);
    for (auto* button : window.findChildren<uxButtons_H*>()) {
        const bool enabled = button->Enabled();
        button->setEnabled(!enabled);
        fuzzqt::draw(*button);
        button->setEnabled(enabled);
    }
    return 0;
}
