#pragma once
// The two windows' background pictures, drawn by the program itself at the device pixel ratio of
// the screen they show on, so that their text stays sharp at 100 %, 150 % or 200 %:
//   welcome  409 x 402  main window: logo and name over a green band, the welcome text in green
//                       ending with the support telephone number, three white panels for the
//                       tool buttons
//   clause   313 x 386  acceptance dialog: the red heading, the billing clause, and the words
//                       beside the check box
// Sizes are in pixels at 100 %. Each picture's text is also given as it is read out, so that a
// screen reader hears exactly what the picture shows.

#include <QImage>
#include <QSize>
#include <QString>

class QPainter;
class QRectF;

namespace launcher {

enum class WindowPicture { Welcome, Clause };

// The picture's size at 100 %.
QSize WindowPictureSize(WindowPicture picture);

// Draws the picture for a device pixel ratio: an image of the 100 % size times the ratio
// (rounded up), carrying that ratio. supportPhone ends the welcome text.
QImage DrawWindowPicture(WindowPicture picture, qreal devicePixelRatio, const QString& supportPhone);

// Everything the picture writes, in reading order, one line per block of text.
QString WindowPictureText(WindowPicture picture, const QString& supportPhone);

// The design's name of a drawn picture ("drawn:welcome", "drawn:clause"); false when the name
// names none.
bool WindowPictureNamed(const QString& name, WindowPicture* picture);

// The maker's mark, a green disc with a white "V", filling box: on the welcome picture and in
// the program's icons.
void DrawLogo(QPainter& p, const QRectF& box);

}  // namespace launcher
