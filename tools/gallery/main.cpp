// Renders the button control in every style and state into one PNG sheet:
//   button_gallery [output.png]      (default docs/gallery.png)
// Rows are styles, columns states; the faces are the control's own off-screen renderings, drawn
// from its face value with the state of the column put into it.

#include "controls/button/face/FaceOption.h"
#include "controls/button/uxButtons_H.h"
#include "launcher/look/LauncherLook.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>

#include <cstdio>
#include <cstdlib>
#include <functional>

using namespace ux;

namespace {

// A column: what is set on the control (mode, value, enabled), then what of the state is put
// into the face's value (hover, pressed, default look) that the control cannot be set to alone.
struct State {
    const char* name;
    std::function<void(uxButtons_H&)> apply = {};
    std::function<void(FaceOption&)> look = {};
};

struct Row {
    QString name;
    int style;
    bool launcherLook;
    // Shape and picture settings made before the state (none for the plain style rows).
    std::function<void(uxButtons_H&)> setup = {};
};

const QColor kSheetColour(236, 236, 236);

QImage render(const Row& row, const State& state)
{
    uxButtons_H button;
    button.resize(89, 41);
    if (row.launcherLook) {
        launcher::ApplyLauncherButtonLook(button, row.style, true);
    } else {
        button.setButtonStyle(row.style);
    }
    button.setCaption(QStringLiteral("HELP"));
    if (row.setup)
        row.setup(button);
    if (state.apply)
        state.apply(button);
    FaceOption option;
    button.InitFaceOption(option);
    if (state.look)
        state.look(option);
    button.DrawFace(option);
    // Shown through the window's shape, as on screen: pixels the shape trims (corner pixels of
    // some styles) show the sheet behind the button.
    QImage shown(button.size(), QImage::Format_RGB32);
    shown.fill(kSheetColour);
    QPainter painter(&shown);
    if (!button.mask().isEmpty())
        painter.setClipRegion(button.mask());
    painter.drawImage(0, 0, button.WindowImage());
    return shown;
}

// A 24 x 24 tool symbol on a magenta key: a green disc with a dark outline and a white spark;
// the magenta and its near shades are transparent.
Picture toolPicture()
{
    QImage image(24, 24, QImage::Format_RGB32);
    image.fill(qRgb(255, 0, 255));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(20, 60, 20), 2));
    painter.setBrush(QColor(40, 170, 60));
    painter.drawEllipse(QRect(2, 2, 19, 19));
    painter.fillRect(QRect(10, 6, 4, 12), Qt::white);
    painter.fillRect(QRect(6, 10, 12, 4), Qt::white);
    painter.end();
    return makePicture(image);
}

// An 89 x 41 picture whose white surround is cut away: a blue lozenge with a darker core.
Picture blobPicture()
{
    QImage image(89, 41, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(70, 110, 200));
    const QPoint lozenge[] = {{2, 20}, {44, 1}, {86, 20}, {44, 39}};
    painter.drawPolygon(lozenge, 4);
    painter.setBrush(QColor(30, 60, 140));
    painter.drawEllipse(QRect(30, 12, 28, 16));
    painter.end();
    return makePicture(image);
}

}  // namespace

int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const QString output = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/gallery.png");

    const State states[] = {
        {"normal"},
        {"hover", {},
         [](FaceOption& o) {
             o.hovering = true;
             o.stateFlags |= StateHoverLook;
         }},
        {"pressed", {},
         [](FaceOption& o) {
             o.hovering = true;
             o.pressed = true;
             o.stateFlags |= StateButtonDown | StateHoverLook;
         }},
        {"default", {}, [](FaceOption& o) { o.stateFlags |= StateDefaultLook; }},
        {"disabled", [](uxButtons_H& b) { b.setEnabled(false); }},
        {"check on",
         [](uxButtons_H& b) {
             b.setMode(ModeCheck);
             b.setValue(true);
         }},
        {"check off", [](uxButtons_H& b) { b.setMode(ModeCheck); }},
    };
    // Shaped and picture buttons.
    const Picture tool = toolPicture();
    const Picture blob = blobPicture();
    auto shape = [](int s) { return [s](uxButtons_H& b) { b.setButtonShape(s); }; };
    auto withPicture = [tool](uxButtons_H& b) {
        b.setPicture(tool);
        b.setPictureSize(Size24);
        b.setPictureAlign(PictureLeftOfCaption);
    };
    auto cutFrom = [blob](int s) {
        return [blob, s](uxButtons_H& b) {
            b.setPicture(blob);
            b.setButtonShape(s);
        };
    };

    const Row rows[] = {
        {QStringLiteral("3 highlight frame (windows' look)"), StyleHighlightFrame, true},
        {QStringLiteral("3 highlight frame (system colours)"), StyleHighlightFrame, false},
        {QStringLiteral("4 thin edge (windows' look)"), StyleThinEdge, true},
        {QStringLiteral("4 thin edge (system colours)"), StyleThinEdge, false},
        {QStringLiteral("0 classic"), StyleClassic, false},
        {QStringLiteral("1 framed bevel"), StyleFramedBevel, false},
        {QStringLiteral("2 rounded blue"), StyleRoundedBlue, false},
        {QStringLiteral("5 flat"), StyleFlat, false},
        {QStringLiteral("6 soft bevel"), StyleSoftBevel, false},
        {QStringLiteral("7 rounded black"), StyleRoundedBlack, false},
        {QStringLiteral("classic, keyed picture"), StyleClassic, false, withPicture},
        {QStringLiteral("rounded blue, keyed picture"), StyleRoundedBlue, false, withPicture},
        {QStringLiteral("classic, slanted left"), StyleClassic, false, shape(ShapeSlantLeft)},
        {QStringLiteral("rounded black, slanted right"), StyleRoundedBlack, false, shape(ShapeSlantRight)},
        {QStringLiteral("soft bevel, slanted both"), StyleSoftBevel, false, shape(ShapeSlantBoth)},
        {QStringLiteral("classic, oval shaded"), StyleClassic, false, shape(ShapeOvalShaded)},
        {QStringLiteral("flat, oval outlined"), StyleFlat, false, shape(ShapeOvalOutlined)},
        {QStringLiteral("classic, cut from picture"), StyleClassic, false, cutFrom(ShapeCustom)},
        {QStringLiteral("flat, cut from picture, shaded"), StyleFlat, false, cutFrom(ShapeCustomShaded)},
    };

    constexpr int labelWidth = 230, cellWidth = 105, cellHeight = 55, header = 24;
    const int columns = int(std::size(states));
    QImage sheet(labelWidth + columns * cellWidth, header + int(std::size(rows)) * cellHeight, QImage::Format_RGB32);
    sheet.fill(kSheetColour);
    QPainter painter(&sheet);
    painter.setPen(Qt::black);
    for (int c = 0; c < columns; ++c)
        painter.drawText(QRect(labelWidth + c * cellWidth, 0, cellWidth, header), Qt::AlignCenter,
                         QString::fromLatin1(states[c].name));
    for (int r = 0; r < int(std::size(rows)); ++r) {
        const int y = header + r * cellHeight;
        painter.drawText(QRect(8, y, labelWidth - 8, cellHeight), Qt::AlignVCenter | Qt::AlignLeft, rows[r].name);
        for (int c = 0; c < columns; ++c)
            painter.drawImage(labelWidth + c * cellWidth + 8, y + 7, render(rows[r], states[c]));
    }
    painter.end();

    QDir().mkpath(QFileInfo(output).absolutePath());
    if (!sheet.save(output)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(output));
        return 1;
    }
    std::printf("wrote %s\n", qPrintable(output));
    return 0;
}
