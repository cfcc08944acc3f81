#include "launcher/forms/Form1.h"

#include "controls/button/uxButtons_H.h"
#include "launcher/context/LauncherContext.h"
#include "launcher/look/ClickLabel.h"
#include "launcher/look/ShapeWidget.h"
#include "launcher/look/WindowDesign.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QLabel>

Form1::Form1(launcher::LauncherContext& context, QWidget* parent) : QWidget(parent), context_(context)
{
    // The controls are made under their design names; the window's design (":/velmar/Form1.json")
    // gives the window and every control its settings: place, size, text, font, colours,
    // visibility, tab order, the stacking of the busy display and the buttons' stored settings.
    Check1 = launcher::MakeNamed<QCheckBox>(this, QStringLiteral("Check1"));

    uxButtons_H4 = launcher::MakeNamed<uxButtons_H>(this, QStringLiteral("uxButtons_H4"));
    uxButtons_H1 = launcher::MakeNamed<uxButtons_H>(this, QStringLiteral("uxButtons_H1"));
    uxButtons_H3 = launcher::MakeNamed<uxButtons_H>(this, QStringLiteral("uxButtons_H3"));

    Label1 = launcher::MakeNamed<QLabel>(this, QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Label2 = launcher::MakeNamed<ClickLabel>(this, QStringLiteral("Label2"), context_.sites.primaryHost);
    Label2->setCursor(Qt::PointingHandCursor);

    Label3 = launcher::MakeNamed<QLabel>(this, QStringLiteral("Label3"));
    Shape2 = launcher::MakeNamed<ShapeWidget>(this, QStringLiteral("Shape2"));
    Shape1 = launcher::MakeNamed<ShapeWidget>(this, QStringLiteral("Shape1"));
    Label4 = launcher::MakeNamed<QLabel>(this, QStringLiteral("Label4"));

    launcher::ApplyWindowDesign(this, QStringLiteral(":/velmar/Form1.json"));
    // The program's main window is an ordinary one, with a task-bar entry and a minimise box,
    // where the design has a tool window; the window system places it by these flags alone.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // Messages that name no window of their own appear over this one.
    platform::setDefaultMessageOwner(this);

    progressSink_ = std::make_unique<WidgetProgressSink>(Shape1, Label4);
    ConnectLaunchHandlers();
}

Form1::~Form1() = default;

void Form1::Form_Load()
{
    const launcher::StartupWindow window{this, Label1, Label2, Label3, uxButtons_H4, uxButtons_H1, uxButtons_H3,
                                         progressSink_.get()};
    launcher::StartupSequence(context_, window, [this] { return closed_; }).Run();
}
