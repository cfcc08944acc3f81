/*
 * Builds a showcase window: uxButtons_H buttons in each face style, each shape and each mode,
 * beside a scrollable PropertyEditor. addButton creates every button and connects its MouseDown to
 * select, which hands that button to the editor. At start a button found among the children is
 * selected, so the editor begins with one.
 */
#include "ButtonExplorer.h"

#include "PropertyEditor.h"

#include <controls/button/uxButtons_H.h>

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Index is the style number passed to setButtonStyle: two rows of four cover 0 to 7.
const char* const kStyleNames[] = {"Classic", "Framed bevel", "Rounded blue", "Highlight frame",
                                   "Thin edge", "Flat", "Soft bevel", "Rounded black"};
// Index is the shape number passed to setButtonShape: three rows of three cover 0 to 8.
const char* const kShapeNames[] = {"Rectangle", "Slant left", "Slant right", "Slant both", "Oval shaded",
                                   "Oval bare", "Oval outlined", "Custom", "Custom shaded"};

// The picture custom shapes are cut from: its top-left colour is the transparent key.
QImage shapePicture()
{
    // The rounded rectangle leaves the corners in the top-left colour, so a cut shape takes the
    // rounded outline.
    QImage image(96, 40, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 255));
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(40, 120, 200));
    painter.drawRoundedRect(QRectF(2, 2, 92, 36), 18, 18);
    return image;
}

}  // namespace

ButtonExplorer::ButtonExplorer(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("uxButtons_H explorer"));
    auto* buttons = new QVBoxLayout;

    auto* styles = new QGroupBox(QStringLiteral("Face styles (ButtonStyle)"));
    auto* styleRows = new QVBoxLayout(styles);
    for (int row = 0; row < 2; ++row) {
        auto* line = new QWidget;
        line->setLayout(new QHBoxLayout);
        // Row 0 makes styles 0 to 3, row 1 styles 4 to 7.
        for (int style = row * 4; style < row * 4 + 4; ++style) {
            uxButtons_H* button = addButton(line, QString::fromLatin1(kStyleNames[style]));
            button->setButtonStyle(style);
        }
        styleRows->addWidget(line);
    }
    buttons->addWidget(styles);

    auto* shapes = new QGroupBox(QStringLiteral("Shapes (ButtonShape)"));
    auto* shapeRows = new QVBoxLayout(shapes);
    // One picture is made and given to every custom-shaped button.
    const ux::Picture cutFrom = ux::makePicture(shapePicture());
    for (int row = 0; row < 3; ++row) {
        auto* line = new QWidget;
        line->setLayout(new QHBoxLayout);
        for (int shape = row * 3; shape < row * 3 + 3; ++shape) {
            uxButtons_H* button = addButton(line, QString::fromLatin1(kShapeNames[shape]));
            button->DelayDrawing(true);
            button->setButtonStyle(ux::StyleSoftBevel);
            // The picture is set before the shape, so a shape from ShapeCustom on already has a
            // picture to be cut from when it is chosen.
            if (shape >= ux::ShapeCustom)
                button->setPicture(cutFrom);
            button->setButtonShape(shape);
            button->DelayDrawing(false);
        }
        shapeRows->addWidget(line);
    }
    buttons->addWidget(shapes);

    auto* modes = new QGroupBox(QStringLiteral("Modes (Mode): command, check box, option buttons"));
    auto* modeLine = new QHBoxLayout(modes);
    auto* modeHolder = new QWidget;
    modeHolder->setLayout(new QHBoxLayout);
    const char* const modeCaptions[] = {"Command", "Check", "Option 1", "Option 2"};
    for (int i = 0; i < 4; ++i) {
        uxButtons_H* button = addButton(modeHolder, QString::fromLatin1(modeCaptions[i]));
        button->setButtonStyle(ux::StyleRoundedBlue);
        // Button 0 is a command, button 1 a check box, buttons 2 and 3 are option buttons.
        button->setMode(i == 0 ? ux::ModeCommand : i == 1 ? ux::ModeCheck : ux::ModeOption);
    }
    modeLine->addWidget(modeHolder);
    buttons->addWidget(modes);
    buttons->addWidget(new QLabel(QStringLiteral("Click a button to edit its properties.")));
    buttons->addStretch();

    editor = new PropertyEditor;
    auto* scroll = new QScrollArea;
    scroll->setWidget(editor);
    scroll->setWidgetResizable(true);
    scroll->setMinimumWidth(340);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(buttons, 1);
    layout->addWidget(scroll);
    // findChild returns a uxButtons_H among the children, so one button is in the editor before
    // any click.
    select(findChild<uxButtons_H*>());
}

uxButtons_H* ButtonExplorer::addButton(QWidget* row, const QString& caption)
{
    auto* button = new uxButtons_H(row);
    button->InitProperties();
    button->setFixedSize(110, 40);
    button->setCaption(caption);
    row->layout()->addWidget(button);
    // Selection happens on press; the mouse arguments are ignored, and the lambda's button is the
    // one that was pressed.
    connect(button, &uxButtons_H::MouseDown, this, [this, button](qint16&, qint16&, float&, float&) { select(button); });
    return button;
}

void ButtonExplorer::select(uxButtons_H* button)
{
    editor->setButton(button);
}
