// File addresses on the site and temporary files beside their destination.

#include "DownloadFixture.h"
#include "services/transfer/Download.h"
#include "services/transfer/SiteUrl.h"
#include "services/transfer/TempFiles.h"
#include "support/FileFacts.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>

using downloadtest::bytes;
using downloadtest::DownloadTest;
using downloadtest::entries;
using services::FileUrl;
using testsupport::readFile;
using testsupport::TempFolder;
using testsupport::writeFile;

namespace {

// Used only to build addresses here; no request is sent to it.
const QString kBase = QStringLiteral("http://www.velmar.it/assistenza/");

// The name becomes one percent-encoded segment after the base. Letters, digits and "-_.~" are
// kept, while slash, backslash, colon, "#", "?", "%" and non-ASCII UTF-8 bytes are encoded. A name
// such as "../x" therefore stays under the base.
TEST(FileUrl, TheNameIsOneEncodedSegmentUnderTheBase)
{
    const struct {
        const char* name;
        const char* segment;
    } cases[] = {
        {"velmarassist.ini", "velmarassist.ini"},
        {"Assistenza_Velmar-2.0~b.exe", "Assistenza_Velmar-2.0~b.exe"},
        {"nome con spazio.exe", "nome%20con%20spazio.exe"},
        {"#x", "%23x"},
        {"a?b=c&d", "a%3Fb%3Dc%26d"},
        {"100%.exe", "100%25.exe"},
        {"aiuto-\xc3\xa8.exe", "aiuto-%C3%A8.exe"},
        {"../velmarassist.ini", "..%2Fvelmarassist.ini"},
        {"//altro.host/x", "%2F%2Faltro.host%2Fx"},
        {"a\\b:c@d", "a%5Cb%3Ac%40d"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileUrl(kBase, QString::fromUtf8(c.name)), kBase + QString::fromLatin1(c.segment)) << c.name;

    // No site, or no file: no address at all.
    for (const char* name : {"", ".", ".."})
        EXPECT_EQ(FileUrl(kBase, QString::fromLatin1(name)), QString()) << name;
    EXPECT_EQ(FileUrl(QString(), QStringLiteral("velmar-help.sh")), QString());
}

TEST_F(DownloadTest, NamesWithAnyCharacterReachExactlyTheirFile)
{
    // The site's index answers the bare base, so a name cut short at "#" or "?" would fetch the
    // index and fail the body comparison.
    server.setFile("", "the site's index");
    int seed = 0;
    for (const char* name : {"nome con spazio.exe", "#x", "a?b.exe", "100%.exe", "aiuto-\xc3\xa8.exe"}) {
        SCOPED_TRACE(name);
        // Each name gets a body with a different seed, so one file's bytes cannot pass for
        // another's.
        const std::string body = bytes(3000, static_cast<char>('a' + seed++));
        server.setFile(name, body);
        // Clearing the log makes the request lines below belong only to this name: its length
        // query and its body request.
        server.clearLog();
        const QString dest = folder.file(QStringLiteral("tool.bin"));

        EXPECT_EQ(services::DownloadFile(FileUrl(server.baseUrl(), QString::fromUtf8(name)), dest, sink, {}),
                  services::TransferResult::Complete);

        EXPECT_EQ(readFile(dest), body);
        EXPECT_EQ(server.requestLines(),
                  (std::vector<std::string>{"GET /assistenza/" + std::string(name), "GET /assistenza/" + std::string(name)}));
    }
}

// Returns the full mode, file type bits included.
unsigned modeOf(const QString& path) { return testsupport::fileMode(path); }

// At the first caption the folder must hold exactly one entry, the temporary file. It must be
// named with the shared prefix, be a regular file with mode 0600, and be gone once the transfer
// ends.
TEST_F(DownloadTest, TheBodyIsWrittenToAnOwnerOnlyFileOfOurOwnName)
{
    server.setFile("tool.exe", bytes(10000));
    QStringList seen;
    unsigned mode = 0;
    sink.onCaption = [&] {
        // Only the first caption is inspected, while the body is still being written.
        if (!seen.isEmpty())
            return;
        seen = entries(folder.path());
        if (seen.size() == 1)
            mode = modeOf(folder.file(seen.front()));
    };

    services::DownloadFile(server.url("tool.exe"), folder.file("tool.exe"), sink);

    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen.front().startsWith(QLatin1String(services::kTemporaryPrefix))) << seen.front().toStdString();
    EXPECT_TRUE(S_ISREG(mode));
    // The 07777 mask drops the file-type bits and keeps the permission and special bits.
    EXPECT_EQ(mode & 07777, 0600u);
    EXPECT_EQ(entries(folder.path()), QStringList{"tool.exe"});
}

// Two calls give two different new files beside the destination, each named with the prefix and
// mode 0600; a missing folder gives an empty string.
TEST(TempFiles, CreatedBesideTheDestinationOwnerOnlyAndNew)
{
    TempFolder folder;
    const QString a = services::CreateTemporaryBeside(folder.file("tool.exe"));
    const QString b = services::CreateTemporaryBeside(folder.file("tool.exe"));
    ASSERT_FALSE(a.isEmpty());
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.startsWith(folder.path() + QLatin1Char('/') + QLatin1String(services::kTemporaryPrefix)));
    EXPECT_EQ(modeOf(a) & 07777, 0600u);
    EXPECT_EQ(services::CreateTemporaryBeside(folder.file("missing/tool.exe")), QString());
}

// Only the stale prefixed regular file is removed. The prefixed link and its outside target, the
// prefixed folder and what it holds, unprefixed names, and a temporary that is still held open all
// stay.
TEST(TempFiles, StaleOnesAreRemovedAndNothingElse)
{
    TempFolder data;
    TempFolder outside;
    const std::string prefix = services::kTemporaryPrefix;
    ASSERT_TRUE(writeFile(data.file(QString::fromStdString(prefix + "a1B2c3")), "left by a killed run"));
    ASSERT_TRUE(writeFile(data.file("tool.exe"), "tool"));
    ASSERT_TRUE(writeFile(data.file("velmar-dl-not-ours"), "x"));
    ASSERT_TRUE(writeFile(outside.file("precious"), "keep"));
    if (!testsupport::makeSymbolicLink(outside.file("precious"), data.file(QString::fromStdString(prefix + "link"))))
        GTEST_SKIP() << testsupport::kNoSymbolicLinks;
    ASSERT_TRUE(QDir(data.path()).mkdir(QString::fromStdString(prefix + "dir")));
    ASSERT_TRUE(writeFile(data.file(QString::fromStdString(prefix + "dir/" + prefix + "inner")), "nested"));
    // One that a transfer running meanwhile (another instance, say) holds open.
    QString inUse;
    // The path of the opened temporary is written to inUse.
    platform::OpenFile held = services::OpenTemporaryBeside(data.file("tool.exe"), &inUse);
    ASSERT_TRUE(held.isOpen());

    services::RemoveStaleTemporaries(data.path());

    QStringList expected{QString::fromStdString(prefix + "dir"), QString::fromStdString(prefix + "link"),
                         QFileInfo(inUse).fileName(), "tool.exe", "velmar-dl-not-ours"};
    expected.sort();
    EXPECT_EQ(entries(data.path()), expected);
    EXPECT_EQ(readFile(outside.file("precious")), "keep");
    EXPECT_TRUE(QFile::exists(data.file(QString::fromStdString(prefix + "dir/" + prefix + "inner"))));

    // Once it is closed, the next sweep removes it.
    held.close();
    services::RemoveStaleTemporaries(data.path());
    EXPECT_FALSE(QFile::exists(inUse));
}

// DownloadToStaging leaves the complete body in an open StagedFile. A sweep made meanwhile leaves
// it alone, and renameTo then moves it into place without leaving another entry.
TEST_F(DownloadTest, AStagedBodyStaysLockedUntilItIsMovedIntoPlace)
{
    const std::string body = bytes(10000);
    server.setFile("tool.exe", body);
    services::StagedFile staged;
    ASSERT_EQ(services::DownloadToStaging(server.url("tool.exe"), folder.file("tool.exe"), sink, {}, staged),
              services::TransferResult::Complete);
    ASSERT_TRUE(staged.isOpen());
    EXPECT_EQ(readFile(staged.path()), body);

    // Another instance starting now (while this one checks the digest) leaves it alone.
    services::RemoveStaleTemporaries(folder.path());
    EXPECT_EQ(readFile(staged.path()), body);

    ASSERT_TRUE(staged.renameTo(folder.file("tool.exe")));
    EXPECT_EQ(readFile(folder.file("tool.exe")), body);
    EXPECT_EQ(entries(folder.path()), QStringList{"tool.exe"});

    // One that is dropped goes, and only if it is still ours: a file put at its name stays.
    services::StagedFile dropped(folder.file("tool.exe"));
    ASSERT_TRUE(dropped.isOpen());
    const QString droppedPath = dropped.path();
    dropped.discard();
    EXPECT_FALSE(QFile::exists(droppedPath));
    services::StagedFile replaced(folder.file("tool.exe"));
    const QString replacedPath = replaced.path();
    // Moved away rather than removed: Windows keeps a removed name taken while the file is open.
    ASSERT_TRUE(QFile::rename(replacedPath, replacedPath + ".moved"));
    ASSERT_TRUE(writeFile(replacedPath, "someone else's"));
    // The file now at the staged name is not the one it created, so discard leaves it as it is.
    replaced.discard();
    EXPECT_EQ(readFile(replacedPath), "someone else's");
}

// The length query reports 10,000 bytes against the 9999 expected, so the result is
// LengthMismatch, nothing is written and the body is never requested; with 10,000 expected the
// transfer completes.
TEST_F(DownloadTest, AnotherLengthThanTheExpectedOneWritesNothing)
{
    server.setFile("tool.exe", bytes(10000));
    ASSERT_TRUE(writeFile(folder.file("tool.exe"), "earlier"));
    services::TransferOptions options;
    options.expectedBytes = 9999;
    EXPECT_EQ(services::DownloadFile(server.url("tool.exe"), folder.file("tool.exe"), sink, options),
              services::TransferResult::LengthMismatch);
    EXPECT_EQ(readFile(folder.file("tool.exe")), "earlier");
    EXPECT_EQ(entries(folder.path()), QStringList{"tool.exe"});
    EXPECT_EQ(server.requestLines(), std::vector<std::string>{"GET /assistenza/tool.exe"}) << "the body is never asked for";

    options.expectedBytes = 10000;
    EXPECT_EQ(services::DownloadFile(server.url("tool.exe"), folder.file("tool.exe"), sink, options),
              services::TransferResult::Complete);
}

}  // namespace
