// The main window's background picture carries the support telephone number: the build draws
// it from its setting with the picture generator, so another number gives another picture.

#include "launcher/Form1.h"
#include "support/TempFolder.h"
#include "velmar_config.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {

// The generator's main window picture for a number, as the build makes it; empty on failure.
QByteArray DrawMainWindowPicture(const testsupport::TempFolder& folder, const QString& phone)
{
    const QString file = folder.file(QStringLiteral("picture-%1.jpg").arg(qHash(phone)));
    QProcess generator;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    generator.setProcessEnvironment(env);
    generator.start(QStringLiteral(VELMAR_MAKE_PICTURES), {QStringLiteral("main-window"), file, phone});
    if (!generator.waitForFinished(60000) || generator.exitStatus() != QProcess::NormalExit || generator.exitCode() != 0)
        return {};
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

TEST(BackgroundPicture, TheBuildDrawsItWithItsSupportNumber)
{
    Form1 form;  // registers the program's resources
    QFile embedded(QStringLiteral(":/velmar/form1_background.jpg"));
    ASSERT_TRUE(embedded.open(QIODevice::ReadOnly));
    const QByteArray built = embedded.readAll();
    EXPECT_EQ(QImage::fromData(built).size(), QSize(409, 402));

    testsupport::TempFolder folder;
    const QByteArray withSetting = DrawMainWindowPicture(folder, QString::fromUtf8(velmar::config::kSupportPhone));
    ASSERT_FALSE(withSetting.isEmpty());
    EXPECT_TRUE(built == withSetting) << "the embedded picture is not the one drawn for the build's number";

    // Another number changes the welcome text's lines, and nothing else of the picture.
    const QImage mine = QImage::fromData(withSetting).convertToFormat(QImage::Format_RGB32);
    const QByteArray other = DrawMainWindowPicture(folder, QStringLiteral("0123 987654"));
    ASSERT_FALSE(other.isEmpty());
    const QImage theirs = QImage::fromData(other).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(theirs.size(), mine.size());
    const QRect welcome(16, 104, 377, 150);
    // JPEG blocks of 8 x 8 (16 x 16 for colour) may carry a difference a little beyond the text.
    const QRect reach = welcome.adjusted(-16, -16, 16, 16);
    int changedInside = 0;
    int changedOutside = 0;
    for (int y = 0; y < mine.height(); ++y) {
        for (int x = 0; x < mine.width(); ++x) {
            if (mine.pixel(x, y) == theirs.pixel(x, y))
                continue;
            (reach.contains(x, y) ? changedInside : changedOutside) += 1;
        }
    }
    EXPECT_GT(changedInside, 50);
    EXPECT_EQ(changedOutside, 0);
}

}  // namespace
