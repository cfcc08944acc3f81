// The launcher as the accessibility test drives it: the main window against the support site
// given as the only argument (both addresses), started as the program starts it.

#include "launcher/context/LauncherContext.h"
#include "launcher/forms/Form1.h"
#include "launcher/context/Sites.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("assistvelmar"));
    if (argc != 2)
        return 2;
    launcher::LauncherContext context;
    context.sites = launcher::SiteAddresses::at(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[1]));
    Form1 form(context);
    form.Form_Load();
    form.show();
    // A window manager activates a new window; the virtual display of the test has none.
    form.activateWindow();
    return app.exec();
}
