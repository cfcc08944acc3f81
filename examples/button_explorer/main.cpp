// button_explorer: every face style and shape of uxButtons_H, and live property editing.
// "--screenshot FILE" saves the window to FILE and quits (used by the tests).

#include "ButtonExplorer.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser options;
    options.addHelpOption();
    const QCommandLineOption screenshot(QStringLiteral("screenshot"), QStringLiteral("Save the window and quit."),
                                        QStringLiteral("file"));
    options.addOption(screenshot);
    options.process(app);

    ButtonExplorer explorer;
    explorer.show();
    if (options.isSet(screenshot)) {
        QTimer::singleShot(0, &explorer, [&] {
            const bool saved = explorer.grab().save(options.value(screenshot));
            QApplication::exit(saved ? 0 : 1);
        });
    }
    return app.exec();
}
