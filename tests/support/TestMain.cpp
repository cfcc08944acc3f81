// Entry point of every test binary: a QApplication on the offscreen platform, then GoogleTest.
#include "platform/http/Http.h"
#include "support/BuiltInTrust.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <gtest/gtest.h>

#include <cstdlib>

namespace testsupport {
namespace {
std::string builtIn;
}
const std::string& builtInPinnedAuthorities() { return builtIn; }

#ifdef VELMAR_TEST_FONT_DIR
// Where the desktop does not already resolve the design's faces to the Liberation files (on
// Windows), the tests load those very files and map the names to them, so that both platforms
// draw glyphs from the same fonts.
void loadDesignFonts()
{
    const QDir folder(QStringLiteral(VELMAR_TEST_FONT_DIR));
    for (const QString& name : folder.entryList({QStringLiteral("*.ttf")}, QDir::Files))
        QFontDatabase::addApplicationFont(folder.filePath(name));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial Narrow"), QStringLiteral("Liberation Sans Narrow"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
}
#else
void loadDesignFonts() {}
#endif
}  // namespace testsupport

int main(int argc, char** argv)
{
    // gtest_discover_tests runs the binary at build time, where no platform may be set.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The tests choose whom https trusts themselves, whatever authorities this build pins.
    testsupport::builtIn = platform::http::pinnedAuthorities();
    platform::http::setPinnedAuthorities({});
    QApplication app(argc, argv);
    testsupport::loadDesignFonts();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
