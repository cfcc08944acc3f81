#pragma once
// What the transfer tests share: a sink that records what it is shown, sample bodies, the
// folder's listing, and a fixture with a loopback server and a fresh folder.

#include "services/transfer/Download.h"
#include "support/TempFolder.h"
#include "support/TestHttpServer.h"

#include <QDir>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace downloadtest {

struct RecordingSink final : services::ProgressSink {
    std::vector<int> widths;
    QStringList captions;
    std::function<void()> onCaption;

    void setBarWidthTwips(int twips) override { widths.push_back(twips); }
    void setPercentCaption(const QString& caption) override
    {
        captions << caption;
        if (onCaption)
            onCaption();
    }
};

inline std::string bytes(size_t n, char seed = 'a')
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>(seed + i % 23);
    return s;
}

// Nothing but the expected files: no temporary file is left beside the destination.
inline QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

class DownloadTest : public ::testing::Test {
protected:
    testsupport::TestHttpServer server;
    testsupport::TempFolder folder;
    RecordingSink sink;
};

}  // namespace downloadtest
