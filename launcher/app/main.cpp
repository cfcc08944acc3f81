#include "launcher/app/CommandLine.h"
#include "launcher/app/FirstExpose.h"
#include "launcher/context/LauncherContext.h"
#include "launcher/forms/Form1.h"
#include "platform/SingleInstance.h"
#include "platform/SupportLog.h"
#include "velmar_config.h"

#include <QApplication>

#ifdef VELMAR_SITES_FROM_ARGUMENTS
#include "StartupProbe.h"  // only in the test and benchmark copies of the launcher
#endif

int main(int argc, char** argv)
{
    // --help and --version answer on the terminal, without a window or a display.
    if (const std::optional<int> answered = launcher::AnswerCommandLine(argc, argv))
        return *answered;

    // Qt's own event dispatcher instead of the GLib-based one: a transfer lets pending events
    // run after every 4096-byte block, and a pass costs about half as much with it. Nothing in
    // the launcher needs GLib's main loop.
    if (qEnvironmentVariableIsEmpty("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("assistvelmar"));
    // The installed menu entry's name: Wayland desktops match the windows to it by this name.
    QApplication::setDesktopFileName(QStringLiteral("it.velmar.Assistenza"));
    platform::supportLog(QStringLiteral("avvio di VelmarAssistenza4 ") + QString::fromUtf8(velmar::config::kPackageVersion));
    // One launcher at a time: a second start brings the running one to the front and ends.
    platform::SingleInstance instance(platform::SingleInstance::serverName());
    if (!instance.becomePrimary())
        return 0;

    // What the run learns (site, data folder, tool) lives here, lent to the windows.
    launcher::LauncherContext context;
#ifdef VELMAR_SITES_FROM_ARGUMENTS
    startupprobe::UseSitesFromArguments(argc, argv, context);
#endif
    // The window first, then the start-up sequence over it: its messages show on the window.
    Form1 form(context);
    QObject::connect(&instance, &platform::SingleInstance::activationRequested, &form, [&form] {
        platform::supportLog(QStringLiteral("un secondo avvio porta in primo piano questa finestra"));
        form.BringToFront();
    });
    form.show();
    launcher::RunOnceExposed(form, [&form] { form.Form_Load(); });
#ifdef VELMAR_STARTUP_PROBE
    startupprobe::ExitAtFirstExpose(form);
#endif
    return app.exec();
}
