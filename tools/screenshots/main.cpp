// Opens the main window, the acceptance dialog and the alternative-assistance dialog as their
// designs lay them out (without the start-up sequence, which needs the support site), and
// saves each window's client area as a PNG: form1.png, form2.png, form3.png, or with a suffix
// before ".png" (form1@2x.png for a run at QT_SCALE_FACTOR=2).
// Usage: window_screenshots <output folder> [suffix]
#include "dialogs/Form2.h"
#include "dialogs/Form3.h"
#include "launcher/forms/Form1.h"
#include "launcher/context/LauncherContext.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstdlib>

namespace {

bool save(QWidget* window, const QDir& dir, const QString& name)
{
    window->show();
    window->raise();
    window->activateWindow();
    // Let the window map and paint before taking its picture.
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
    const bool ok = window->grab().save(dir.filePath(name), "png");
    std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(dir.filePath(name)));
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs"));
    const QString suffix = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    QDir().mkpath(dir.path());
    // The alternative dialog reads its (here empty) data folder when it loads.
    const QTemporaryDir data;
    launcher::LauncherContext context;
    context.dataFolder = data.path() + QStringLiteral("/Velmarassist");
    bool ok = true;
    {
        Form1 main(context);
        ok = save(&main, dir, QStringLiteral("form1%1.png").arg(suffix)) && ok;
        main.hide();
    }
    {
        QCheckBox acceptance;
        Form2 dialog(&acceptance);
        ok = save(&dialog, dir, QStringLiteral("form2%1.png").arg(suffix)) && ok;
        dialog.hide();
    }
    if (Form3* list = Form3::ShowModeless(context)) {
        ok = save(list, dir, QStringLiteral("form3%1.png").arg(suffix)) && ok;
        list->close();
    }
    return ok ? EXIT_SUCCESS : EXIT_FAILURE;
}
