// The button control in Qt Designer. Inside Designer the control runs in design mode (its
// explanatory messages show); a form loader that uses the plugin gets it in run mode.

#include "uxButtonsPlugin.h"

#include "controls/button/uxButtons_H.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>

uxButtonsPlugin::uxButtonsPlugin(QObject* parent) : QObject(parent) {}

QString uxButtonsPlugin::name() const { return QStringLiteral("uxButtons_H"); }

QString uxButtonsPlugin::group() const { return QStringLiteral("Velmar"); }

QString uxButtonsPlugin::toolTip() const { return QStringLiteral("Owner-drawn button (eight styles, nine shapes)"); }

QString uxButtonsPlugin::whatsThis() const
{
    return QStringLiteral("A command button, check box or option button drawn in one of eight face styles, "
                          "with gradients, hover colours, a picture and slanted, oval or picture-cut shapes.");
}

QString uxButtonsPlugin::includeFile() const { return QStringLiteral("controls/button/uxButtons_H.h"); }

QIcon uxButtonsPlugin::icon() const
{
    // The control draws its own icon: a small blue button with a white caption.
    uxButtons_H button;
    button.DelayDrawing(true);
    button.resize(24, 24);
    button.setButtonStyle(ux::StyleSoftBevel);
    button.setBackColor(ux::rgb(30, 90, 190));
    button.setGradientColor(ux::rgb(90, 160, 240));
    button.setGradientMode(ux::GradientVertical);
    button.setForeColor(ux::rgb(255, 255, 255));
    button.setCaption(QStringLiteral("ux"));
    button.DelayDrawing(false);
    return QIcon(button.grab());
}

bool uxButtonsPlugin::isContainer() const { return false; }

QWidget* uxButtonsPlugin::createWidget(QWidget* parent)
{
    auto* button = new uxButtons_H(parent);
    button->setAmbientUserMode(core == nullptr);
    return button;
}

bool uxButtonsPlugin::isInitialized() const { return initialized; }

void uxButtonsPlugin::initialize(QDesignerFormEditorInterface* formEditor)
{
    if (initialized)
        return;
    core = formEditor;
    initialized = true;
}

QString uxButtonsPlugin::domXml() const
{
    // A new instance: the control's own design size and its class name as caption.
    return QStringLiteral(
        "<ui language=\"c++\">\n"
        " <widget class=\"uxButtons_H\" name=\"uxButtons_H1\">\n"
        "  <property name=\"geometry\"><rect><x>0</x><y>0</y><width>89</width><height>33</height></rect></property>\n"
        "  <property name=\"Caption\"><string>uxButtons_H1</string></property>\n"
        " </widget>\n"
        "</ui>\n");
}
