// Transfers against a real server on 127.0.0.1: progress per block, what is left at the
// destination after each kind of failure, and the requests that reach the server.

#include "DownloadFixture.h"
#include "support/FileFacts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <optional>


using testsupport::HttpOverride;
using testsupport::readFile;
using testsupport::TestHttpServer;
using testsupport::writeFile;

namespace {

using downloadtest::bytes;
using downloadtest::DownloadTest;
using downloadtest::entries;
using downloadtest::RecordingSink;

// The body arrives in 4096-byte blocks: 4096 of 10,000 bytes is 40.96% and shows 41, 8192 is
// 81.92% and shows 82, and the last block reaches 100. One more "100%" follows when the transfer
// completes, which makes four captions.
TEST_F(DownloadTest, TenThousandBytesShowFourSteps)
{
    const std::string body = bytes(10000);
    server.setFile("tool.exe", body);
    const QString dest = folder.file("tool.exe");

    services::DownloadFile(server.url("tool.exe"), dest, sink);

    EXPECT_EQ(sink.captions, (QStringList{"41%", "82%", "100%", "100%"}));
    // The bar width is the percent times 56 twips, so a full bar is 5600.
    EXPECT_EQ(sink.widths, (std::vector<int>{41 * 56, 82 * 56, 5600, 5600}));
    EXPECT_EQ(readFile(dest), body);
    EXPECT_EQ(entries(folder.path()), QStringList{"tool.exe"});

    // The length query and the transfer; the transfer asks past any cache.
    const auto requests = server.requests();
    // Exactly two requests: the length query first, then the body. Only the second is checked for
    // the no-cache header.
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& r : requests)
        EXPECT_EQ(r.method + " " + r.path, "GET /assistenza/tool.exe");
    EXPECT_EQ(requests[1].headers.count("Cache-Control"), 1u);
    EXPECT_EQ(requests[1].headers.find("Cache-Control")->second, "no-cache");
}

TEST_F(DownloadTest, HalfPercentsRoundToTheEvenNumber)
{
    // 32,768 bytes in eighths: 12.5, 37.5, 62.5 and 87.5 are exact ties. Rounding halves up
    // would show 13% and 63%, cutting the fraction off 37% and 87%.
    server.setFile("tool.exe", bytes(32768));

    services::DownloadFile(server.url("tool.exe"), folder.file("tool.exe"), sink);

    // Each 4096-byte block is one eighth of the body, so there are eight block captions and then
    // the closing repeated "100%".
    EXPECT_EQ(sink.captions, (QStringList{"12%", "25%", "38%", "50%", "62%", "75%", "88%", "100%", "100%"}));
    EXPECT_EQ(sink.widths, (std::vector<int>{12 * 56, 25 * 56, 38 * 56, 50 * 56, 62 * 56, 75 * 56, 88 * 56, 5600, 5600}));
}

// The old file is longer than the new body, so any leftover tail would show that it was
// overwritten in place instead of replaced whole.
TEST_F(DownloadTest, ReplacesAnExistingFileWhenComplete)
{
    const QString dest = folder.file("velmarassist.ini");
    ASSERT_TRUE(writeFile(dest, "old content that is longer than the new one"));
    server.setFile("velmarassist.ini", "[1]\nnome=X\n");

    services::DownloadFile(server.url("velmarassist.ini"), dest, sink);

    EXPECT_EQ(readFile(dest), "[1]\nnome=X\n");
    EXPECT_EQ(entries(folder.path()), QStringList{"velmarassist.ini"});
}

// An unchanged file is left in place (same inode, nothing written); a file of the same size
// with other bytes, or a link in the destination's place, is replaced by a regular file.
TEST_F(DownloadTest, AFileThatHoldsTheSameBytesIsLeftInPlace)
{
    const std::string body = "[1]\nnome=X\n";
    server.setFile("velmarassist.ini", body);
    const QString dest = folder.file("velmarassist.ini");
    // The file identity changes only when the destination is replaced by a new file, not when it
    // is rewritten.
    const auto inodeOf = testsupport::fileIdentity;

    ASSERT_TRUE(writeFile(dest, body));
    const auto kept = inodeOf(dest);
    // Passing {} gives the default options and returns the result, which must be Complete even
    // though nothing was written.
    EXPECT_EQ(services::DownloadFile(server.url("velmarassist.ini"), dest, sink, {}), services::TransferResult::Complete);
    EXPECT_EQ(inodeOf(dest), kept);
    EXPECT_EQ(readFile(dest), body);
    EXPECT_EQ(entries(folder.path()), QStringList{"velmarassist.ini"});

    // The same length with one byte changed, so a size comparison alone cannot mistake this file
    // for the served one.
    ASSERT_TRUE(writeFile(dest, "[1]\nnome=Y\n"));
    const auto other = inodeOf(dest);
    services::DownloadFile(server.url("velmarassist.ini"), dest, sink);
    EXPECT_NE(inodeOf(dest), other);
    EXPECT_EQ(readFile(dest), body);

    // A link to a file with the same bytes elsewhere: the link goes, its target stays.
    const QString target = folder.file("elsewhere.ini");
    ASSERT_TRUE(writeFile(target, body));
    ASSERT_TRUE(QFile::remove(dest));
    // Platforms that cannot make symbolic links skip the rest of the test.
    if (!testsupport::makeSymbolicLink(target, dest))
        GTEST_SKIP() << testsupport::kNoSymbolicLinks;
    services::DownloadFile(server.url("velmarassist.ini"), dest, sink);
    EXPECT_FALSE(QFileInfo(dest).isSymLink());
    EXPECT_EQ(readFile(dest), body);
    // An identity different from the target's shows that the link was replaced by a separate
    // regular file, not written through.
    EXPECT_NE(inodeOf(dest), inodeOf(target));
}

// Failures before or during the body: the previous file stays, no temporary file remains.
struct FailureCase {
    const char* name;
    // The answer the server gives for tool.exe in place of its normal one.
    HttpOverride answer;
    size_t expectedGets;  // requests that reach the server
};

// The plain transfer fixture, run once per FailureCase listed below.
class DownloadFailureTest : public DownloadTest, public ::testing::WithParamInterface<FailureCase> {};

// The server holds 50,000 bytes and the destination holds "previous". Every case must fail, leave
// "previous" untouched and leave no temporary file.
TEST_P(DownloadFailureTest, KeepsThePreviousFile)
{
    const FailureCase& c = GetParam();
    server.setFile("tool.exe", bytes(50000, 'k'));
    server.setOverride("tool.exe", c.answer);
    const QString dest = folder.file("tool.exe");
    ASSERT_TRUE(writeFile(dest, "previous"));

    EXPECT_EQ(services::DownloadFile(server.url("tool.exe"), dest, sink, {}), services::TransferResult::Failed);

    EXPECT_EQ(readFile(dest), "previous");
    EXPECT_EQ(entries(folder.path()), QStringList{"tool.exe"});
    // A count of 1 means the transfer stopped at the length query and never asked for the body.
    EXPECT_EQ(server.count("GET", "tool.exe"), c.expectedGets);
}

// Without a Content-Length header the length query gives no size, so the body is never requested.
HttpOverride chunked()
{
    HttpOverride o;
    o.chunked = true;
    return o;
}
// The server closes the connection after 20,000 of the 50,000 bytes.
HttpOverride dropped()
{
    HttpOverride o;
    o.dropAfter = 20000;
    return o;
}
HttpOverride shortBody()
{
    HttpOverride o;
    o.announcedLength = 60000;  // 50,000 bytes sent, then the connection closes
    return o;
}
HttpOverride status(int code)
{
    HttpOverride o;
    o.status = code;
    return o;
}
// Only a GET is answered with 404; this case expects one request to reach the server.
HttpOverride notFoundOnGetOnly()
{
    HttpOverride o;
    o.getStatus = 404;
    return o;
}
HttpOverride longerThanAnnounced()
{
    HttpOverride o;
    o.announcedLength = 8192;  // 50,000 bytes follow
    return o;
}
// The length query is answered as asked; the body request differently.
HttpOverride bodyAnswersWith(const HttpOverride& body, std::optional<std::string> queryBody = {})
{
    // The first answer, to the length query, carries queryBody when one is given; `later` holds
    // the override used for the request after it.
    HttpOverride o;
    o.body = std::move(queryBody);
    o.later = std::make_shared<const HttpOverride>(body);
    return o;
}
// The length query sees 5 bytes, while the body request gets a chunked stream of 2^32 bytes. The
// transfer must fail instead of reading past the 5 it was told to expect.
HttpOverride endlessChunksAfterFiveBytes()
{
    HttpOverride endless;
    endless.chunked = true;
    endless.generatedSize = uint64_t(1) << 32;
    return bodyAnswersWith(endless, "12345");
}
// The body request gets 50,001 bytes, one more than the 50,000 the length query reported.
HttpOverride anotherLengthForTheBody()
{
    HttpOverride body;
    body.body = std::string(50001, 'k');
    return bodyAnswersWith(body);
}

// The test names come from each case's name field, so a failure names its case.
INSTANTIATE_TEST_SUITE_P(, DownloadFailureTest,
                         ::testing::Values(FailureCase{"NoContentLength", chunked(), 1},
                                           FailureCase{"DroppedMidBody", dropped(), 2},
                                           FailureCase{"ShorterThanAnnounced", shortBody(), 2},
                                           FailureCase{"LongerThanAnnounced", longerThanAnnounced(), 2},
                                           FailureCase{"EndlessChunksAfterALength", endlessChunksAfterFiveBytes(), 2},
                                           FailureCase{"BodyAnnouncesAnotherLength", anotherLengthForTheBody(), 2},
                                           FailureCase{"NotFound", status(404), 1},
                                           FailureCase{"NotFoundOnGetOnly", notFoundOnGetOnly(), 1},
                                           FailureCase{"ServerError", status(500), 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DownloadTest, DroppedConnectionStillShowedProgressBeforeFailing)
{
    server.setFile("tool.exe", bytes(50000));
    HttpOverride o;
    o.dropAfter = 20000;
    server.setOverride("tool.exe", o);

    services::DownloadFile(server.url("tool.exe"), folder.file("tool.exe"), sink);

    ASSERT_FALSE(sink.captions.isEmpty());
    EXPECT_EQ(sink.captions.back(), "40%");  // 20,000 of 50,000 bytes, then the read failed
    // The destination did not exist before, and the failed transfer leaves no file at all.
    EXPECT_FALSE(QFile::exists(folder.file("tool.exe")));
}

// Nothing answers at the dead address: no caption is shown, the old file stays and
// QueryContentLength returns -1.
TEST_F(DownloadTest, UnreachableServerTouchesNothing)
{
    const QString dest = folder.file("tool.exe");
    ASSERT_TRUE(writeFile(dest, "previous"));

    services::DownloadFile(TestHttpServer::deadBaseUrl() + "tool.exe", dest, sink);

    EXPECT_EQ(readFile(dest), "previous");
    EXPECT_TRUE(sink.captions.isEmpty());
    EXPECT_EQ(services::QueryContentLength(TestHttpServer::deadBaseUrl() + "tool.exe"), -1);
}

// A zero-length body gives a single "100%" with no repeat, and the old content is replaced by an
// empty file.
TEST_F(DownloadTest, EmptyBodyShowsOneHundredPercent)
{
    server.setFile("empty.ini", "");
    const QString dest = folder.file("empty.ini");
    ASSERT_TRUE(writeFile(dest, "previous"));

    services::DownloadFile(server.url("empty.ini"), dest, sink);

    EXPECT_EQ(sink.captions, QStringList{"100%"});
    EXPECT_EQ(sink.widths, std::vector<int>{5600});
    EXPECT_TRUE(QFile::exists(dest));
    EXPECT_EQ(readFile(dest), "");
}

TEST_F(DownloadTest, LargeBodyArrivesByteForByte)
{
    // 3 MiB + 123 bytes is 3,145,851 bytes: 768 full blocks plus one of 123 bytes makes 769
    // blocks, and the closing caption brings the count to 770.
    const uint64_t size = 3 * 1024 * 1024 + 123;
    HttpOverride o;
    o.generatedSize = size;
    server.setOverride("big.bin", o);
    const QString dest = folder.file("big.bin");

    services::DownloadFile(server.url("big.bin"), dest, sink);

    const std::string got = readFile(dest);
    ASSERT_EQ(got.size(), size);
    // ASSERT stops at the first wrong byte instead of reporting millions of failures.
    for (uint64_t i = 0; i < size; ++i)
        ASSERT_EQ(got[i], TestHttpServer::generatedByte(i)) << "first wrong byte at " << i;
    EXPECT_EQ(sink.captions.size(), static_cast<qsizetype>((size + 4095) / 4096 + 1));
}

// Segments are appended until the folder path has at least 300 characters, so the destination
// exceeds the 260-character Windows path limit.
TEST_F(DownloadTest, DestinationPathLongerThan260Characters)
{
    QString dir = folder.path();
    while (dir.size() < 300)
        dir += QStringLiteral("/cartella-con-un-nome-piuttosto-lungo-per-la-prova");
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString dest = dir + QStringLiteral("/strumento-di-assistenza-remota.exe");
    ASSERT_GT(dest.size(), 260);
    server.setFile("tool.exe", bytes(9000));

    services::DownloadFile(server.url("tool.exe"), dest, sink);

    EXPECT_EQ(readFile(dest), bytes(9000));
}

// The transfer does not create a missing parent folder; it leaves neither a file nor the folder.
TEST_F(DownloadTest, MissingDestinationFolderIsNotCreated)
{
    server.setFile("tool.exe", bytes(100));
    const QString dest = folder.file("missing/tool.exe");

    services::DownloadFile(server.url("tool.exe"), dest, sink);

    EXPECT_FALSE(QFile::exists(dest));
    EXPECT_FALSE(QDir(folder.file("missing")).exists());
}

// The first caption starts a zero-delay timer. It has run by the second caption, so `seen` becomes
// {false, true, true, true} only if pending events are processed between blocks.
TEST_F(DownloadTest, PendingEventsRunBetweenBlocks)
{
    server.setFile("tool.exe", bytes(10000));
    bool timerRan = false;
    std::vector<bool> seen;
    sink.onCaption = [&] {
        seen.push_back(timerRan);
        if (seen.size() == 1)
            QTimer::singleShot(0, [&] { timerRan = true; });
    };

    services::DownloadFile(server.url("tool.exe"), folder.file("tool.exe"), sink);

    EXPECT_EQ(seen, (std::vector<bool>{false, true, true, true}));
}

// Inside the first transfer's first caption, a second transfer to the same destination starts. It
// makes its length query but is refused before the body and shows no caption, so the destination
// ends with the first body.
TEST_F(DownloadTest, SecondTransferToTheSameDestinationDuringTheFirstIsRefused)
{
    server.setFile("a.exe", bytes(10000, 'a'));
    server.setFile("b.exe", bytes(5000, 'b'));
    const QString dest = folder.file("tool.exe");
    RecordingSink inner;
    sink.onCaption = [&] {
        if (sink.captions.size() == 1)
            services::DownloadFile(server.url("b.exe"), dest, inner);
    };

    services::DownloadFile(server.url("a.exe"), dest, sink);

    EXPECT_EQ(readFile(dest), bytes(10000, 'a'));
    EXPECT_TRUE(inner.captions.isEmpty());
    EXPECT_EQ(server.count("GET", "b.exe"), 1u);  // its length query only
}

// Both the length query and the download follow the 301 to the other path and get its 7000 bytes.
TEST_F(DownloadTest, RedirectIsFollowed)
{
    server.setFile("/altrove/tool.exe", bytes(7000));
    HttpOverride o;
    o.status = 301;
    o.location = "/altrove/tool.exe";
    server.setOverride("tool.exe", o);

    EXPECT_EQ(services::QueryContentLength(server.url("tool.exe")), 7000);
    services::DownloadFile(server.url("tool.exe"), folder.file("tool.exe"), sink);
    EXPECT_EQ(readFile(folder.file("tool.exe")), bytes(7000));
}

}  // namespace
