// Entry point of every test binary: a QApplication on the offscreen platform, then GoogleTest.
#include "platform/http/Http.h"
#include "support/BuiltInTrust.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

namespace testsupport {
namespace {
std::string builtIn;
}
const std::string& builtInPinnedAuthorities() { return builtIn; }
}  // namespace testsupport

int main(int argc, char** argv)
{
    // gtest_discover_tests runs the binary at build time, where no platform may be set.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The tests choose whom https trusts themselves, whatever authorities this build pins.
    testsupport::builtIn = platform::http::pinnedAuthorities();
    platform::http::setPinnedAuthorities({});
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
