#include "launcher/Form1.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("assistvelmar"));

    // The start-up sequence runs before the window shows, so its messages come first.
    Form1 form;
    form.Form_Load();
    form.show();
    return app.exec();
}
