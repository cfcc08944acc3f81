// Each window drawn at the scale of the process (QT_SCALE_FACTOR: ctest runs it at 1, 1.5 and
// 2): a background picture is drawn for the device pixel ratio, pixel for pixel, and never an
// enlarged copy of the picture at 100 %, whose text would come out blurred or blocky.

#include "dialogs/Form2.h"
#include "dialogs/Form3.h"
#include "launcher/forms/Form1.h"
#include "launcher/context/LauncherContext.h"
#include "launcher/look/WindowPictures.h"
#include "controls/button/uxButtons_H.h"
#include "platform/Messages.h"
#include "support/TempFolder.h"
#include "velmar_config.h"

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QPixmap>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace {

using launcher::WindowPicture;

QRect devicePixels(const QRect& logical, qreal ratio)
{
    const int left = int(std::ceil(logical.left() * ratio));
    const int top = int(std::ceil(logical.top() * ratio));
    return QRect(left, top, int(std::floor(logical.width() * ratio)) - 1, int(std::floor(logical.height() * ratio)) - 1);
}

// Pixels of area (device pixels) that differ between two images.
int differences(const QImage& a, const QImage& b, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                ++count;
    return count;
}

QImage shotOf(QWidget& window)
{
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(WindowScale, PicturesAreDrawnAtTheDevicePixelRatio)
{
    const qreal ratio = qApp->devicePixelRatio();
    std::printf("device pixel ratio %.2f\n", ratio);
    const QString phone = QString::fromUtf8(velmar::config::kSupportPhone);
    QCheckBox acceptance;
    struct Row {
        const char* name;
        std::function<std::unique_ptr<QWidget>()> make;
        WindowPicture picture;
        QRect text;  // where the picture's text lies and no control does, at 100 %
    };
    launcher::LauncherContext context;
    const Row rows[] = {
        {"main window", [&] { return std::make_unique<Form1>(context); }, WindowPicture::Welcome, QRect(16, 104, 377, 150)},
        {"acceptance dialog", [&] { return std::make_unique<Form2>(&acceptance); }, WindowPicture::Clause,
         QRect(16, 14, 281, 280)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::unique_ptr<QWidget> window = row.make();
        const QImage shot = shotOf(*window);
        const QSize logical = launcher::WindowPictureSize(row.picture);
        EXPECT_EQ(window->size(), logical);
        EXPECT_EQ(shot.size(), QSize(int(std::ceil(logical.width() * ratio)), int(std::ceil(logical.height() * ratio))));

        // The text shows exactly as drawn for this ratio ...
        const QRect text = devicePixels(row.text, ratio);
        const QImage native = launcher::DrawWindowPicture(row.picture, ratio, phone).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(differences(shot, native, text), 0);
        if (ratio == 1.0)
            continue;
        // ... which is not the picture at 100 % enlarged: its text would differ on many pixels.
        const QImage enlarged = launcher::DrawWindowPicture(row.picture, 1.0, phone)
                                    .scaled(shot.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                    .convertToFormat(QImage::Format_RGB32);
        EXPECT_GT(differences(shot, enlarged, text), text.width() * text.height() / 50);
        if (ratio == 2.0) {
            // A picture enlarged from 100 % is made of 2 x 2 blocks of one colour; where a picture
            // drawn at 200 % has ink, most blocks are not (strokes end on any device pixel).
            const QRgb ground = native.pixel(text.topLeft());
            int inked = 0;
            int uniform = 0;
            for (int y = text.top() & ~1; y + 1 <= text.bottom(); y += 2) {
                for (int x = text.left() & ~1; x + 1 <= text.right(); x += 2) {
                    const QRgb block[4] = {shot.pixel(x, y), shot.pixel(x + 1, y), shot.pixel(x, y + 1), shot.pixel(x + 1, y + 1)};
                    if (std::all_of(std::begin(block), std::end(block), [&](QRgb c) { return c == ground; }))
                        continue;
                    ++inked;
                    uniform += std::all_of(std::begin(block), std::end(block), [&](QRgb c) { return c == block[0]; });
                }
            }
            ASSERT_GT(inked, 500);
            EXPECT_LT(uniform, inked / 2) << uniform << " of " << inked << " inked blocks are one colour";
        }
    }
}

// The main window's buttons show their faces drawn for the device pixel ratio, exactly as the
// control makes them, never the face at 100 % enlarged: at 200 % their captions are not made of
// 2 x 2 blocks of one colour.
TEST(WindowScale, ButtonsAreDrawnAtTheDevicePixelRatio)
{
    const qreal ratio = qApp->devicePixelRatio();
    launcher::LauncherContext context;
    Form1 window(context);
    const QImage shot = shotOf(window);
    for (uxButtons_H* button : {window.uxButtons_H4, window.uxButtons_H1, window.uxButtons_H3}) {
        SCOPED_TRACE(button->Caption().toStdString());
        ASSERT_TRUE(button->isVisible());
        const QImage face = button->DeviceImage(ratio).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(face.size(), QSize(int(std::ceil(button->width() * ratio)), int(std::ceil(button->height() * ratio))));
        // Where the button's shape covers whole device pixels, the window shows the face's pixels.
        const QRect place = devicePixels(button->geometry(), ratio);
        const QPoint origin(int(std::round(button->x() * ratio)), int(std::round(button->y() * ratio)));
        const QRegion shape = button->mask().isEmpty() ? QRegion(button->rect()) : button->mask();
        int compared = 0, differing = 0;
        for (int y = place.top(); y <= place.bottom(); ++y) {
            for (int x = place.left(); x <= place.right(); ++x) {
                const QPoint at = QPoint(x, y) - origin;
                const QPoint logical(int(at.x() / ratio), int(at.y() / ratio));
                if (!shape.contains(logical) || !shape.contains(logical + QPoint(1, 1)) ||
                    !shape.contains(logical - QPoint(1, 1)))
                    continue;
                ++compared;
                differing += shot.pixel(x, y) != face.pixel(at);
            }
        }
        EXPECT_GT(compared, place.width() * place.height() / 2);
        EXPECT_EQ(differing, 0);
        if (ratio != 2.0)
            continue;
        // An enlarged face is made of 2 x 2 blocks of one colour only; the caption's edges drawn
        // at 200 % fall on any device pixel.
        int mixed = 0;
        for (int y = 0; y + 1 < face.height(); y += 2) {
            for (int x = 0; x + 1 < face.width(); x += 2) {
                const QRgb block[4] = {face.pixel(x, y), face.pixel(x + 1, y), face.pixel(x, y + 1), face.pixel(x + 1, y + 1)};
                mixed += !std::all_of(std::begin(block), std::end(block), [&](QRgb c) { return c == block[0]; });
            }
        }
        EXPECT_GT(mixed, 40);
    }
}

// The window without a picture is laid out in the same pixels at 100 %: only its drawing scales.
TEST(WindowScale, WindowsKeepTheirLayoutAtEveryScale)
{
    const qreal ratio = qApp->devicePixelRatio();
    testsupport::TempFolder data;
    platform::MessageRecorder messages;
    launcher::LauncherContext context;
    context.dataFolder = data.path() + QStringLiteral("/Velmarassist");
    Form3* tools = Form3::ShowModeless(context);
    const QImage shot = shotOf(*tools);
    EXPECT_EQ(tools->size(), QSize(409, 314));
    EXPECT_EQ(shot.size(), QSize(int(std::ceil(409 * ratio)), int(std::ceil(314 * ratio))));
    EXPECT_EQ(tools->List1->geometry(), QRect(72, 24, 257, 130));
    delete tools;
}

}  // namespace
