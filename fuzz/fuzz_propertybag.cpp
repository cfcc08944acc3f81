// Drives a button's stored settings with arbitrary text standing for a property bag's stored
// form. A bag that loads is read into a button, the face is drawn enabled and disabled, and
// the button's settings are written back; the written form must load again and give the
// same bag.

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
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto bag = PropertyBag::fromStoredForm(text);
    if (!bag)
        return 0;

    QWidget window;
    window.resize(200, 100);
    auto* button = new uxButtons_H(&window);
    button->setAmbientUserMode(true);
    button->setGeometry(8, 8, 89, 41);
    const bool loaded = button->ReadProperties(*bag);

    button->setEnabled(true);
    fuzzqt::draw(*button);
    button->setEnabled(false);
    fuzzqt::draw(*button);
    button->setEnabled(true);

    if (!loaded)
        return 0;
    PropertyBag written;
    button->WriteProperties(written);
    const QByteArray stored = written.toStoredForm();
    QString error;
    const auto again = PropertyBag::fromStoredForm(stored, &error);
    if (!again || !(*again == written))
        std::abort();
    return 0;
}
