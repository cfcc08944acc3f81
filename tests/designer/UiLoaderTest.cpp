// The button in forms: the Designer plugin's widget-box entry, and a .ui file holding two
// buttons that loads through QUiLoader with every property as the file has it.

#include "support/TempFolder.h"

#include <QDir>
#include <QWidget>
#include <QFile>
#include <QPainter>
#include <QPluginLoader>
#include <QUiLoader>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <gtest/gtest.h>

namespace {

// Builds a 40 x 24 key-coloured image with a blue block at x 4 to 35, y 4 to 19. The corner (1, 1)
// stays key-coloured, and the shaped button's mask check at the end of the form test depends on
// that.
QImage picture()
{
    QImage image(40, 24, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 255));  // the key colour custom shapes are cut along
    QPainter(&image).fillRect(4, 4, 32, 16, QColor(0, 90, 200));
    return image;
}

// Builds a 16 x 16 solid image. It is compared only after conversion to RGB32, so its alpha
// channel never counts.
QImage icon()
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(QColor(20, 160, 20));
    return image;
}

// Converts to RGB32 so that a pixmap read back from a property compares equal to picture(), which
// is already RGB32.
QImage asImage(const QVariant& pixmap) { return pixmap.value<QPixmap>().toImage().convertToFormat(QImage::Format_RGB32); }

TEST(DesignerPlugin, OffersTheButtonInItsOwnGroupWithIcon)
{
    // The plugin's path is set at build time; errorString below reports why loading failed.
    QPluginLoader plugin(QStringLiteral(VELMAR_DESIGNER_PLUGIN));
    auto* entry = qobject_cast<QDesignerCustomWidgetInterface*>(plugin.instance());
    ASSERT_NE(entry, nullptr) << plugin.errorString().toStdString();
    EXPECT_EQ(entry->name(), QStringLiteral("uxButtons_H"));
    EXPECT_EQ(entry->group(), QStringLiteral("Velmar"));
    EXPECT_EQ(entry->includeFile(), QStringLiteral("controls/button/uxButtons_H.h"));
    EXPECT_FALSE(entry->isContainer());
    const QIcon icon = entry->icon();
    ASSERT_FALSE(icon.isNull());
    const QImage drawn = icon.pixmap(24, 24).toImage();
    qint64 blue = 0, red = 0;  // a blue face: the control drew it
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            blue += drawn.pixelColor(x, y).blue();
            red += drawn.pixelColor(x, y).red();
        }
    // Passes only if the blue channels sum to more than one and a half times the red ones.
    EXPECT_GT(2 * blue, 3 * red);
    // The widget-box XML has to name the class, or forms could not refer to the button.
    EXPECT_TRUE(entry->domXml().contains(QStringLiteral("class=\"uxButtons_H\"")));

    // The widget is created without a parent, so the unique_ptr owns it and deletes it at the end
    // of the test.
    std::unique_ptr<QWidget> made(entry->createWidget(nullptr));
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->metaObject()->className(), "uxButtons_H");
}

TEST(DesignerPlugin, AFormLoadsThroughQUiLoaderWithEveryProperty)
{
    testsupport::TempFolder folder;
    ASSERT_TRUE(picture().save(folder.file(QStringLiteral("picture.png"))));
    ASSERT_TRUE(icon().save(folder.file(QStringLiteral("icon.png"))));

    QUiLoader loader;
    // Only the build's own plugin folder is searched, so an installed copy of the plugin cannot
    // answer instead.
    loader.clearPluginPaths();
    loader.addPluginPath(QStringLiteral(VELMAR_PLUGIN_PATH));
    // Checks that the loader found the plugin before it loads the form, so a missing plugin fails
    // here and not later.
    ASSERT_TRUE(loader.availableWidgets().contains(QStringLiteral("uxButtons_H")));
    // The form's picture.png and icon.png are then looked up in the temporary folder, where the
    // two images were just saved.
    loader.setWorkingDirectory(QDir(folder.path()));
    QFile form(QStringLiteral(VELMAR_FORM_FILE));
    ASSERT_TRUE(form.open(QIODevice::ReadOnly));
    std::unique_ptr<QWidget> window(loader.load(&form));
    ASSERT_NE(window, nullptr) << loader.errorString().toStdString();

    QWidget* styled = window->findChild<QWidget*>(QStringLiteral("styled"));
    QWidget* shaped = window->findChild<QWidget*>(QStringLiteral("shaped"));
    ASSERT_NE(styled, nullptr);
    ASSERT_NE(shaped, nullptr);
    ASSERT_STREQ(styled->metaObject()->className(), "uxButtons_H");

    const std::pair<const char*, QVariant> styledValues[] = {
        {"Caption", QStringLiteral("Sa&ve||now")}, {"ButtonStyle", 6}, {"Mode", 2}, {"Value", true},
        {"FontStyle", 2 | 4}, {"ForeColor", 16777215}, {"BackColor", 32768}, {"GradientColor", 51200},
        {"GradientMode", 3}, {"HoverColorLocks", 3}, {"HoverForeColor", 255}, {"HoverBackColor", 8388608},
        {"PictureSize", 2}, {"PictureAlign", 3}, {"ButtonShape", 2}, {"CaptionAlign", 1},
        {"CaptionStyle", 1}, {"Enabled", false}, {"MousePointer", 99}, {"CustomClick", 0}, {"ShowFocusRect", true},
    };
    // Each failure message names its property, so one wrong value does not hide the others.
    for (const auto& [name, value] : styledValues)
        EXPECT_EQ(styled->property(name), value) << name;
    const QFont font = styled->property("Font").value<QFont>();
    EXPECT_EQ(font.family(), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(font.pointSize(), 11);
    EXPECT_EQ(asImage(styled->property("Picture")), picture());
    EXPECT_EQ(asImage(styled->property("MouseIcon")), icon().convertToFormat(QImage::Format_RGB32));

    // A custom shape needs its picture first and fits it; the file's order gives both.
    const std::pair<const char*, QVariant> shapedValues[] = {
        {"Caption", QStringLiteral("Shaped")}, {"ButtonStyle", 5}, {"BackColor", -2147483643},
        {"PictureSize", 4}, {"ButtonShape", 8}, {"CaptionStyle", 2}, {"CustomClick", 4},
        {"ShowFocusRect", false}, {"CaptionAlign", 2}, {"Mode", 0},
    };
    for (const auto& [name, value] : shapedValues)
        EXPECT_EQ(shaped->property(name), value) << name;
    EXPECT_EQ(asImage(shaped->property("Picture")), picture());
    // The shape is cut from the picture: the key-coloured corner is outside the window's mask.
    EXPECT_FALSE(shaped->mask().isEmpty());
    // (1, 1) is key-coloured in picture(), so it lies outside the shape cut from it.
    EXPECT_FALSE(shaped->mask().contains(QPoint(1, 1)));
}

}  // namespace
