// Drives the button's picture path with arbitrary bytes standing for a picture file. The
// leading bytes choose the format hint, the button's size, style, shape, mode, picture size
// and alignment; the rest is the file. A file that decodes becomes the button's picture, and
// the face is drawn enabled and disabled, released and (for two-state buttons) pressed.

#include "FuzzQt.h"

#include "controls/button/PropertyBag.h"
#include "controls/button/uxButtons_H.h"

#include <QByteArray>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzqt::makeApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const char* const kFormats[] = {"", "png", "jpeg", "bmp", "ico", "cur", "gif", "ppm", "xpm", "xbm"};
    fuzzqt::Choices choose(data, size);
    const QByteArray format(kFormats[choose.take(std::size(kFormats))]);
    const int width = 1 + choose.take(160);
    const int height = 1 + choose.take(120);
    const int style = choose.take(8);
    const int shape = choose.take(9);
    const int mode = choose.take(3);
    const int pictureSize = choose.take(5);
    const int pictureAlign = choose.take(6);
    const bool withCaption = choose.take(2) == 1;

    const QByteArray file(reinterpret_cast<const char*>(choose.rest()), qsizetype(choose.restSize()));
    const StoredPicture stored = StoredPicture::fromFileData(file, format);
    if (stored.isNull())
        return 0;

    QWidget window;
    window.resize(200, 160);
    auto* button = new uxButtons_H(&window);
    button->setAmbientUserMode(true);
    button->setGeometry(4, 4, width, height);
    button->DelayDrawing(true);
    button->setCaption(withCaption ? QStringLiteral("&Altro") : QString());
    button->setButtonStyle(style);
    button->setMode(mode);
    button->setPictureSize(pictureSize);  // before the shape: shaped buttons keep their size
    button->setPictureAlign(pictureAlign);
    button->setButtonShape(shape);
    button->setPicture(ux::makePicture(stored.image, stored.isIcon));
    button->DelayDrawing(false);

    for (const bool enabled : {true, false}) {
        button->setEnabled(enabled);
        fuzzqt::draw(*button);
        if (mode != ux::ModeCommand) {
            button->setValue(true);
            fuzzqt::draw(*button);
            button->setValue(false);
        }
    }
    return 0;
}
