/*
 * Sizes a window to its design's client size and centres it in its screen's free area (or the
 * primary screen's); with no screen it is only resized.
 */
#include "dialogs/DialogSupport.h"

#include <QGuiApplication>
#include <QScreen>

namespace dialogs {

void PlaceCentred(QWidget* window, int clientWidthTwips, int clientHeightTwips)
{
    const QSize size(Twips(clientWidthTwips), Twips(clientHeightTwips));
    window->resize(size);
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect area = screen->availableGeometry();
    window->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
}

}  // namespace dialogs
