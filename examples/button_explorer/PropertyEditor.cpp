/*
 * Builds one form row per designable, writable property that uxButtons_H or a subclass declares,
 * each row holding an editor that pushes changes into the button and a refresher that pulls the
 * current value back. setButton tears down the old rows and the old button's connections, then
 * builds the new rows through makeEditor. Property notify signals are routed to refresh, which
 * runs every refresher with the refreshing flag raised so that the write lambdas stay silent while
 * widgets are being set. The refreshers vector and the form rows must stay in step.
 */
#include "PropertyEditor.h"

#include <controls/button/uxButtons_H.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>

#include <map>

namespace {

// Names of the values of the enumerated properties, in the order of their numbers.
const std::map<QString, QStringList>& enumNames()
{
    // Built once on first use and keyed by the exact property name; a property's integer value is
    // the index into its list, so the combo box index and the stored value are the same number.
    static const std::map<QString, QStringList> names{
        {"ButtonStyle", {"Classic", "FramedBevel", "RoundedBlue", "HighlightFrame", "ThinEdge", "Flat", "SoftBevel",
                         "RoundedBlack"}},
        {"Mode", {"Command", "Check", "Option"}},
        {"ButtonShape", {"Rectangle", "SlantLeft", "SlantRight", "SlantBoth", "OvalShaded", "OvalShadedBare",
                         "OvalOutlined", "Custom", "CustomShaded"}},
        {"CaptionAlign", {"Left", "Right", "Center"}},
        {"CaptionStyle", {"Flat", "Sunken", "Raised"}},
        {"PictureAlign", {"LeftEdge", "LeftOfCaption", "RightEdge", "RightOfCaption", "TopCenter", "BottomCenter"}},
        {"PictureSize", {"16", "24", "32", "Stretch", "Fit"}},
        {"GradientMode", {"None", "Horizontal", "HorizontalReverse", "Vertical", "VerticalReverse"}},
        {"HoverColorLocks", {"None", "HoverBack", "HoverFore", "Both"}},
        {"CustomClick", {"Normal", "Up", "UpRight", "UpLeft", "DownRight", "DownLeft", "Right", "Down", "Left"}},
    };
    return names;
}

// A sample picture for the Picture property: a small sun on the key colour.
QPixmap samplePicture()
{
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 255));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(250, 190, 0));
    painter.setPen(QPen(QColor(200, 90, 0), 2));
    painter.drawEllipse(QRectF(5, 5, 22, 22));
    return QPixmap::fromImage(image);
}

QString colourText(int colour)
{
    // A negative value is shown by its low byte alone; any other value as two lowercase hex digits
    // per channel, so red 10, green 0, blue 255 reads "#0a00ff".
    if (colour < 0)
        return QStringLiteral("system colour %1").arg(colour & 0xFF);
    return QStringLiteral("#%1%2%3")
        .arg(ux::redOf(colour), 2, 16, QLatin1Char('0'))
        .arg(ux::greenOf(colour), 2, 16, QLatin1Char('0'))
        .arg(ux::blueOf(colour), 2, 16, QLatin1Char('0'));
}

}  // namespace

PropertyEditor::PropertyEditor(QWidget* parent) : QWidget(parent)
{
    form = new QFormLayout(this);
}

void PropertyEditor::setButton(uxButtons_H* newButton)
{
    // Dropping the old button's connections first keeps its notify signals from calling refresh
    // with refreshers that belong to rows about to go.
    if (button)
        disconnect(button, nullptr, this, nullptr);
    // removeRow deletes the row's widgets, and the refreshers that point at them are cleared next,
    // before any refresh can run.
    while (form->rowCount() > 0)
        form->removeRow(0);
    refreshers.clear();
    button = newButton;
    if (!button)
        return;

    const QMetaObject* meta = button->metaObject();
    const QMetaMethod refreshSlot = metaObject()->method(metaObject()->indexOfSlot("refresh()"));
    // Starting at uxButtons_H's own offset skips the properties inherited from QWidget and its
    // bases.
    for (int i = uxButtons_H::staticMetaObject.propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (!property.isDesignable() || !property.isWritable())
            continue;
        form->addRow(QString::fromLatin1(property.name()), makeEditor(property.name(), property.typeId()));
        if (property.hasNotifySignal())
            connect(button, property.notifySignal(), this, refreshSlot);
    }
    // The editors are created empty; this first refresh fills every one from the button.
    refresh();
}

void PropertyEditor::refresh()
{
    if (!button)
        return;
    // Setting a widget fires its change signal; with the flag up, the write lambda skips
    // setProperty, so no value loops back into the button.
    refreshing = true;
    for (const auto& show : refreshers)
        show();
    refreshing = false;
}

QWidget* PropertyEditor::makeEditor(const char* name, int type)
{
    const QString property = QString::fromLatin1(name);
    // Writes a value unless the editor is only being brought up to date.
    auto write = [this, name](const QVariant& value) {
        if (!refreshing && button)
            button->setProperty(name, value);
    };
    auto read = [this, name] { return button->property(name); };

    // The order of these tests matters: enumerated names win first, then any name ending in
    // "Color", and only then the value type. Colour properties are plain integers and would
    // otherwise fall through to a spin box.
    if (const auto names = enumNames().find(property); names != enumNames().end()) {
        auto* box = new QComboBox;
        box->addItems(names->second);
        // Connected after addItems, so the initial index set by filling the box writes nothing.
        connect(box, &QComboBox::currentIndexChanged, this, [write](int index) { write(index); });
        refreshers.push_back([box, read] { box->setCurrentIndex(read().toInt()); });
        return box;
    }
    if (property.endsWith(QLatin1String("Color"))) {
        auto* pick = new QPushButton;
        connect(pick, &QPushButton::clicked, this, [this, write, read] {
            const int current = read().toInt();
            // A negative (system) colour has no RGB of its own, so the dialog starts from the
            // palette's button colour. A cancelled dialog returns an invalid colour and writes
            // nothing.
            const QColor start = current < 0 ? palette().button().color()
                                             : QColor(ux::redOf(current), ux::greenOf(current), ux::blueOf(current));
            const QColor chosen = QColorDialog::getColor(start, this);
            if (chosen.isValid())
                write(ux::rgb(chosen.red(), chosen.green(), chosen.blue()));
        });
        refreshers.push_back([pick, read] { pick->setText(colourText(read().toInt())); });
        return pick;
    }
    switch (type) {
    case QMetaType::Bool: {
        auto* check = new QCheckBox;
        connect(check, &QCheckBox::toggled, this, [write](bool on) { write(on); });
        refreshers.push_back([check, read] { check->setChecked(read().toBool()); });
        return check;
    }
    case QMetaType::QString: {
        auto* line = new QLineEdit;
        // textEdited fires only on user typing, not on the refresher's setText.
        connect(line, &QLineEdit::textEdited, this, [write](const QString& text) { write(text); });
        refreshers.push_back([line, read] {
            // Comparing first avoids setText on every refresh, which would move the cursor while
            // the user types.
            if (line->text() != read().toString())
                line->setText(read().toString());
        });
        return line;
    }
    case QMetaType::QFont: {
        auto* pick = new QPushButton;
        connect(pick, &QPushButton::clicked, this, [this, write, read] {
            bool ok = false;
            const QFont chosen = QFontDialog::getFont(&ok, read().value<QFont>(), this);
            if (ok)
                write(chosen);
        });
        refreshers.push_back([pick, read] {
            const QFont font = read().value<QFont>();
            pick->setText(QStringLiteral("%1, %2 pt").arg(font.family()).arg(font.pointSizeF()));
        });
        return pick;
    }
    case QMetaType::QPixmap: {
        auto* box = new QComboBox;
        box->addItems({QStringLiteral("none"), QStringLiteral("sample picture")});
        // activated fires only on a user choice: index 0 writes a null pixmap, index 1 writes the
        // sample picture.
        connect(box, &QComboBox::activated, this,
                [write](int index) { write(index == 0 ? QPixmap() : samplePicture()); });
        refreshers.push_back([box, read] { box->setCurrentIndex(read().value<QPixmap>().isNull() ? 0 : 1); });
        return box;
    }
    default: {  // FontStyle bits, MousePointer
        auto* spin = new QSpinBox;
        // FontStyle is limited to 0..14; every other integer property falls here with 0..99.
        spin->setRange(0, property == QLatin1String("FontStyle") ? 14 : 99);
        connect(spin, &QSpinBox::valueChanged, this, [write](int value) { write(value); });
        refreshers.push_back([spin, read] { spin->setValue(read().toInt()); });
        return spin;
    }
    }
}
