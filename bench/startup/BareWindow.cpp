// The baseline of the start-up benchmark: a bare Qt program that shows a window of the given
// size holding one label of text, and ends at its first expose. It selects the same event
// dispatcher as the launcher, so that the two differ only in what the launcher does.
//   startup_bare WIDTH HEIGHT

#include "StartupProbe.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstdlib>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");
    QApplication app(argc, argv);
    const int width = argc > 2 ? std::atoi(argv[1]) : 400;
    const int height = argc > 2 ? std::atoi(argv[2]) : 300;

    QWidget window;
    window.resize(width, height);
    QLabel label(QStringLiteral("Benvenuti nel software di Assistenza Remota."), &window);
    label.move(20, 20);
    window.show();
    startupprobe::ExitAtFirstExpose(window);
    return app.exec();
}
