#pragma once
// Small helpers the two dialogs share: design units and window placement.

#include <QWidget>

namespace dialogs {

// Designs are laid out in twips; at 96 dots per inch 15 twips make one pixel.
constexpr int Twips(int twips) { return (twips + 7) / 15; }

inline QRect TwipsRect(int left, int top, int width, int height)
{
    return QRect(Twips(left), Twips(top), Twips(width), Twips(height));
}

// Gives a top-level window the client size of its design and centres it on the screen
// it will appear on.
void PlaceCentred(QWidget* window, int clientWidthTwips, int clientHeightTwips);

}  // namespace dialogs
