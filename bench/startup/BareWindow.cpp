// The baseline of the start-up benchmark: a bare Qt program that shows a window of the given
// size holding one label of text, and ends at its first expose. It selects the same event
// dispatcher as the launcher, so that the two differ only in what the launcher does.
//   startup_bare WIDTH HEIGHT
// Built as startup_bare_curl it is also linked with libcurl and initialises it: what the HTTP
// library would add to a start-up that loaded it before the window (the launcher loads it at
// its first request, after the window is on screen).

#include "StartupProbe.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstdlib>

#ifdef VELMAR_BARE_WITH_CURL
#include <curl/curl.h>
#endif

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");
    QApplication app(argc, argv);
#ifdef VELMAR_BARE_WITH_CURL
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        return 1;
#endif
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
