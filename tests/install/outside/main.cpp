// Places the control in a window, sets properties, draws it and clicks it; exits 0 when all
// of it worked.

#include <controls/button/uxButtons_H.h>

#include <QApplication>
#include <QImage>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    // The button gets the window as its parent, so it is shown along with the window and is not
    // deleted by hand here.
    auto* button = new uxButtons_H(&window);
    button->InitProperties();
    button->setGeometry(10, 10, 120, 40);
    button->setButtonStyle(ux::StyleRoundedBlue);
    button->setCaption(QStringLiteral("&Outside"));
    button->setProperty("BackColor", ux::rgb(0, 128, 0));
    window.show();

    int clicks = 0;
    // The counter is captured by reference so that the exit code can check that exactly one Click
    // signal arrived over the three calls below.
    QObject::connect(button, &uxButtons_H::Click, [&clicks] { ++clicks; });
    button->NotifyMouseDown(1, 0, 5, 5);
    button->NotifyMouseUp(1, 0, 5, 5);
    button->NotifyClick();

    const QImage face = button->grab().toImage();
    // The point (60, 20) is the middle of the 120 by 40 face, so it reads the painted back colour;
    // with rgb(0, 128, 0) its green channel must exceed its red.
    const bool green = face.pixelColor(60, 20).green() > face.pixelColor(60, 20).red();
    std::printf("caption %s, access key %s, clicks %d, green face %d\n", qPrintable(button->Caption()),
                qPrintable(button->AccessKeys()), clicks, green);
    // "O" is the access key that the '&' before "Outside" in the caption should give.
    return clicks == 1 && button->AccessKeys() == QLatin1String("O") && green ? 0 : 1;
}
