// What a container and a property editor see of the button: the keys changed since the last
// save, and every property through Qt's meta-object with its notify signal.

#include "controls/button/PropertyBag.h"
#include "controls/button/uxButtons_H.h"

#include <QImage>
#include <QMetaProperty>
#include <QPixmap>
#include <QSignalSpy>
#include <QVariant>

#include <gtest/gtest.h>

using namespace ux;

namespace {

TEST(ChangedKeys, StayOneEntryPerKeyOverAMillionChangesAndEmptyOnSaving)
{
    uxButtons_H button;
    button.DelayDrawing(true);  // the setters' bookkeeping is under test, not their drawing
    int reports = 0;
    QObject::connect(&button, &uxButtons_H::propertyChanged, [&reports](const QString&) { ++reports; });
    for (int i = 0; i < 250'000; ++i) {
        button.setCustomClick(i % 9);
        button.setCaptionStyle(i % 3);
        button.setHoverForeColor(i % 2 ? rgb(255, 0, 0) : rgb(0, 0, 255));
        button.setShowFocusRect(i % 2 == 0);
    }
    EXPECT_GE(reports, 1'000'000);  // a hover fore colour reports its key twice
    EXPECT_EQ(button.ChangedKeys(), (QSet<QString>{"CustomClick", "CapStyle", "cFHover", "Focus"}));

    PropertyBag bag;
    button.WriteProperties(bag);
    EXPECT_TRUE(button.ChangedKeys().isEmpty());
    button.setCaption(QStringLiteral("after"));
    EXPECT_EQ(button.ChangedKeys(), (QSet<QString>{"Caption"}));
}

// Every property of the control, as a property editor or a form loader sees it: a new value
// set through the meta-object reads back and emits the property's notify signal.
TEST(PropertyMetaObject, EveryPropertyReadsBackWhatWasSetAndNotifies)
{
    QImage bitmap(24, 16, QImage::Format_RGB32);
    bitmap.fill(Qt::blue);
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::green);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(13);

    const std::pair<const char*, QVariant> changes[] = {
        {"Caption", QStringLiteral("Caption &X")},
        {"ButtonStyle", StyleSoftBevel},
        {"Mode", ModeCheck},
        {"Value", true},
        {"Font", font},
        {"FontStyle", FontItalic},
        {"ForeColor", rgb(10, 20, 30)},
        {"BackColor", rgb(200, 100, 50)},
        {"GradientColor", rgb(1, 2, 3)},
        {"GradientMode", GradientVertical},
        {"HoverColorLocks", LockBoth},
        {"HoverForeColor", rgb(9, 9, 9)},
        {"HoverBackColor", rgb(8, 8, 8)},
        {"Picture", QPixmap::fromImage(bitmap)},
        {"PictureSize", Size32},
        {"PictureAlign", PictureRightOfCaption},
        {"ButtonShape", ShapeSlantBoth},
        {"CaptionAlign", AlignRight},
        {"CaptionStyle", CaptionRaised},
        {"CustomClick", ClickDown},
        {"Enabled", false},
        {"ShowFocusRect", false},
        {"MouseIcon", QPixmap::fromImage(icon)},
        {"MousePointer", 11},
    };

    uxButtons_H button;
    button.resize(120, 40);
    const QMetaObject* meta = &uxButtons_H::staticMetaObject;
    QStringList covered;
    for (const auto& [name, value] : changes) {
        const QMetaProperty property = meta->property(meta->indexOfProperty(name));
        ASSERT_TRUE(property.isValid()) << name;
        ASSERT_TRUE(property.hasNotifySignal()) << name;
        QSignalSpy notified(&button, property.notifySignal());
        ASSERT_TRUE(button.setProperty(name, value)) << name;
        EXPECT_GE(notified.count(), 1) << name;
        const QVariant back = button.property(name);
        if (value.typeId() == QMetaType::QPixmap)
            EXPECT_EQ(back.value<QPixmap>().toImage(), value.value<QPixmap>().toImage().convertToFormat(
                                                           back.value<QPixmap>().toImage().format()))
                << name;
        else
            EXPECT_EQ(back, value) << name;
        covered << QString::fromLatin1(name);
    }

    // The table covers every writable property the control adds to QWidget's; only the
    // ResetDefaultColors action has nothing to notify.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        const QString name = QString::fromLatin1(property.name());
        if (!property.isWritable() || name == QLatin1String("ResetDefaultColors"))
            continue;
        EXPECT_TRUE(covered.contains(name)) << name.toStdString();
    }
}

// Setting a property to the value it already has changes nothing: no report to the container
// (nothing to save) and no notify signal. Some cases need another property set first (a Value
// of True needs a check box); a picture is the same when its image is.
TEST(PropertyMetaObject, SettingTheSameValueAgainReportsNothing)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(13);
    QImage image(12, 10, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 90));
    const QPixmap picture = QPixmap::fromImage(image);
    struct Case {
        const char* name;
        QVariant value;
        const char* firstName = nullptr;  // set before, when the case needs it
        QVariant firstValue = {};
    };
    const Case cases[] = {
        {"Caption", QStringLiteral("Same")},  {"ButtonStyle", StyleSoftBevel},  {"Mode", ModeCheck},
        {"CaptionAlign", AlignLeft},          {"CaptionStyle", CaptionRaised},  {"CustomClick", ClickDown},
        {"PictureSize", SizeStretch},         {"Font", font},                   {"ForeColor", rgb(10, 20, 30)},
        {"HoverForeColor", rgb(1, 2, 3)},     {"HoverBackColor", rgb(4, 5, 6)}, {"Enabled", false},
        {"ShowFocusRect", false},             {"ShowFocusRect", true},          {"PictureAlign", PictureRightEdge},
        {"MousePointer", 11},                 {"MousePointer", 0},              {"Picture", picture},
        {"Value", true, "Mode", ModeCheck},   {"Value", false, "Mode", ModeCheck},
        {"Value", false, "Mode", ModeOption},
    };
    const QMetaObject* meta = &uxButtons_H::staticMetaObject;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.value.toString().toStdString());
        uxButtons_H button;
        button.resize(89, 41);
        if (c.firstName) {
            ASSERT_TRUE(button.setProperty(c.firstName, c.firstValue));
        }
        ASSERT_TRUE(button.setProperty(c.name, c.value));
        const QMetaProperty property = meta->property(meta->indexOfProperty(c.name));
        QSignalSpy notified(&button, property.notifySignal());
        QSignalSpy reported(&button, &uxButtons_H::propertyChanged);
        const int faces = button.FaceDrawCount();
        ASSERT_TRUE(button.setProperty(c.name, c.value));
        EXPECT_EQ(reported.count(), 0);
        EXPECT_EQ(notified.count(), 0);
        EXPECT_EQ(button.FaceDrawCount(), faces);
        if (c.value.typeId() == QMetaType::QPixmap)
            EXPECT_EQ(button.property(c.name).value<QPixmap>().toImage(), picture.toImage());
        else
            EXPECT_EQ(button.property(c.name), c.value);
    }
}

}  // namespace
