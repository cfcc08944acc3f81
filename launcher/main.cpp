#include "launcher/Form1.h"

#include <QApplication>

#ifdef VELMAR_STARTUP_PROBE
#include "StartupProbe.h"  // only in the start-up benchmark's copy of the launcher
#endif

int main(int argc, char** argv)
{
    // Qt's own event dispatcher instead of the GLib-based one: a transfer lets pending events
    // run after every 4096-byte block, and a pass costs about half as much with it. Nothing in
    // the launcher needs GLib's main loop.
    if (qEnvironmentVariableIsEmpty("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("assistvelmar"));
    // The installed menu entry's name: Wayland desktops match the windows to it by this name.
    QApplication::setDesktopFileName(QStringLiteral("it.velmar.Assistenza"));
#ifdef VELMAR_STARTUP_PROBE
    startupprobe::UseSitesFromArguments(argc, argv);
#endif

    // The start-up sequence runs before the window shows, so its messages come first.
    Form1 form;
    form.Form_Load();
    form.show();
#ifdef VELMAR_STARTUP_PROBE
    startupprobe::ExitAtFirstExpose(form);
#endif
    return app.exec();
}
