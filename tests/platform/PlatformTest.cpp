// The platform layer's own rules: environment fall-backs, the product name, folders, the
// shell recorder and the HTTP layer's answers.

#include "support/FileFacts.h"
#include "platform/Environment.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/OpenedFile.h"
#include "platform/Shell.h"
#include "platform/http/Http.h"
#include "support/TempFolder.h"
#include "support/TestHttpServer.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>

using testsupport::HttpOverride;
using testsupport::TempFolder;
using testsupport::TestHttpServer;

namespace {

// Sets or unsets a variable for one test and puts the old value back.
class ScopedEnv {
public:
    // Keeps the current value before changing it; an unset variable leaves old_ empty, so the
    // destructor unsets it rather than setting it to an empty string.
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~ScopedEnv()
    {
        if (old_)
            qputenv(name_, QByteArray::fromStdString(*old_));
        else
            qunsetenv(name_);
    }

private:
    // Keeps the caller's pointer, not a copy, so the name must outlive this object; every use here
    // passes a string literal.
    const char* name_;
    // An empty optional tells "was unset" apart from "was set to an empty value".
    std::optional<std::string> old_;
};

TEST(Environment, AppDataFoldersFallBackToTheXdgDataHome)
{
    // Both spellings of the roaming name are cleared, because the upper-case one also answers for
    // "Appdata", so only the XDG fall-back is left to answer.
    ScopedEnv local("LOCALAPPDATA", nullptr);
    ScopedEnv app("Appdata", nullptr);
    ScopedEnv appUpper("APPDATA", nullptr);
    ScopedEnv xdg("XDG_DATA_HOME", "/srv/dati");
    auto& env = platform::environment();

    EXPECT_EQ(env.variable("LOCALAPPDATA"), "/srv/dati");
    EXPECT_EQ(env.variable("Appdata"), "/srv/dati");
    // A variable with no fall-back and no value reads as an empty string.
    EXPECT_EQ(env.variable("VELMAR_NOT_SET"), "");
    {
        // A relative XDG_DATA_HOME is passed over, and the answer falls back to HOME followed by
        // "/.local/share"; leaving the block restores "/srv/dati".
        ScopedEnv relative("XDG_DATA_HOME", "relativa");  // not absolute: ignored
        ScopedEnv home("HOME", "/home/cliente");
        EXPECT_EQ(env.variable("LOCALAPPDATA"), "/home/cliente/.local/share");
    }
    {
        ScopedEnv set("LOCALAPPDATA", "/scelta");
        ScopedEnv upper("APPDATA", "/maiuscolo");
        EXPECT_EQ(env.variable("LOCALAPPDATA"), "/scelta");
        // "Appdata" itself is unset here, so this value can only come from the upper-case
        // variable.
        EXPECT_EQ(env.variable("Appdata"), "/maiuscolo");  // the upper-case name also counts
    }
}

TEST(Environment, OverrideReplacesAndRestores)
{
    {
        // While the override lives, environment() answers from its fields alone: the product from
        // product and variables only from its map, so "Appdata", absent from the map, reads empty.
        platform::EnvironmentOverride fake;
        fake.product = "Windows XP";
        fake.variables["LOCALAPPDATA"] = "/x";
        EXPECT_EQ(platform::environment().productName(), "Windows XP");
        EXPECT_EQ(platform::environment().variable("LOCALAPPDATA"), "/x");
        EXPECT_EQ(platform::environment().variable("Appdata"), "");
    }
    // Once the override is gone, environment() no longer returns one, which shows that its
    // destructor put the real environment back.
    EXPECT_EQ(dynamic_cast<platform::EnvironmentOverride*>(&platform::environment()), nullptr);
}

// The cases cover double quotes, no quotes, single quotes and escaped quotes inside double quotes;
// text with no PRETTY_NAME line, and empty text, give an empty name.
TEST(Environment, PrettyNameFromOsRelease)
{
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n", "Debian GNU/Linux 12 (bookworm)"},
        {"PRETTY_NAME=Plain\n", "Plain"},
        {"PRETTY_NAME='Single quoted'\n", "Single quoted"},
        {"PRETTY_NAME=\"Say \\\"XP\\\"\"\n", "Say \"XP\""},
        {"ID=debian\n", ""},
        {"", ""},
    };
    // The input text is streamed with each failure, so the failing case is named.
    for (const auto& c : cases)
        EXPECT_EQ(platform::prettyNameFromOsRelease(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
}

TEST(Files, CreateFolderIsOneLevelAndOwnerOnly)
{
    TempFolder folder;
    EXPECT_TRUE(platform::createFolder(folder.file("Velmarassist")));
    // Masking with 0777 keeps only the permission bits, so 0700 means read, write and search for
    // the owner and nothing for anyone else.
    EXPECT_EQ(testsupport::fileMode(folder.file("Velmarassist")) & 0777, 0700u);
    EXPECT_FALSE(platform::createFolder(folder.file("Velmarassist")));   // already there
    EXPECT_FALSE(platform::createFolder(folder.file("a/b")));            // parent missing
    EXPECT_FALSE(platform::createFolder(""));
    ASSERT_TRUE(testsupport::writeFile(folder.file("tool.sh"), "x"));
    EXPECT_TRUE(platform::regularFileExists(folder.file("tool.sh")));
    // A folder is not a regular file, although it exists.
    EXPECT_FALSE(platform::regularFileExists(folder.path()));
}

TEST(Shell, RecorderKeepsCallsInOrder)
{
    // While the recorder lives, calls made through shell() are collected in calls, in the order
    // they were made.
    platform::ShellRecorder recorder;
    platform::shell().startProgram("/data/tool", {"-x"});
    platform::shell().open(7, "open", "http://www.velmar.it", platform::SwShowNormal);
    ASSERT_EQ(recorder.calls.size(), 2u);
    EXPECT_EQ(recorder.calls[0].kind, platform::ShellCall::Start);
    EXPECT_EQ(recorder.calls[0].target, "/data/tool");
    EXPECT_EQ(recorder.calls[0].arguments, QStringList{"-x"});
    EXPECT_EQ(recorder.calls[1].kind, platform::ShellCall::Open);
    EXPECT_EQ(recorder.calls[1].verb, "open");
    EXPECT_EQ(recorder.calls[1].owner, 7u);
    // SwShowNormal is recorded as show command 1.
    EXPECT_EQ(recorder.calls[1].showCommand, 1);
}

TEST(Shell, AnOpenedProgramStartsAsItWasWhenOpened)
{
    // A script is opened (and would be checked), then another file is put at its name: what
    // starts is the file that was opened.
    TempFolder folder;
    const QString tool = folder.file("tool.sh");
    const QString marker = folder.file("marker");
    // The script writes "checked" into the file named by its first argument; the replacement
    // writes "swapped", so the marker tells which file actually ran.
    ASSERT_TRUE(testsupport::writeFile(tool, "#!/bin/sh\necho checked > \"$1\"\n"));
    ASSERT_TRUE(QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // The file is opened before the swap; the test expects what starts to be this opened file, not
    // whatever is at the path later.
    const platform::OpenedFile opened = platform::OpenedFile::open(tool);
    ASSERT_TRUE(opened.isOpen());
    EXPECT_TRUE(opened.isNativeProgram());
    ASSERT_TRUE(testsupport::writeFile(folder.file("other.sh"), "#!/bin/sh\necho swapped > \"$1\"\n"));
    ASSERT_TRUE(QFile::setPermissions(folder.file("other.sh"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // Renaming the other script over tool.sh replaces the file at that path after it was opened.
    ASSERT_EQ(::rename(QFile::encodeName(folder.file("other.sh")).constData(), QFile::encodeName(tool).constData()), 0);

    EXPECT_TRUE(platform::shell().startOpenedProgram(opened, {marker}));
    // The program runs on its own, so this polls every 50 ms, up to 200 times (10 seconds), until
    // the marker has content.
    for (int i = 0; i < 200 && testsupport::readFile(marker).empty(); ++i)
        QThread::msleep(50);
    // One more pause gives the script time to finish a marker that was seen while still being
    // written.
    QThread::msleep(50);
    EXPECT_EQ(testsupport::readFile(marker), "checked\n");

    // A file that may not be run is reported, not started.
    ASSERT_TRUE(testsupport::writeFile(folder.file("plain.sh"), "#!/bin/sh\necho no > \"$1\"\n"));
    const platform::OpenedFile plain = platform::OpenedFile::open(folder.file("plain.sh"));
    ASSERT_TRUE(plain.setOwnerOnlyMode(false));
    // Starting is refused, so the script never writes the "never" file its argument names.
    EXPECT_FALSE(platform::shell().startOpenedProgram(plain, {folder.file("never")}));

    // Links and folders are never opened.
    if (!testsupport::makeSymbolicLink(tool, folder.file("link")))
        GTEST_SKIP() << testsupport::kNoSymbolicLinks;
    // A symbolic link is not opened even though its target, tool.sh, is a regular executable file.
    EXPECT_FALSE(platform::OpenedFile::open(folder.file("link")).isOpen());
    EXPECT_FALSE(platform::OpenedFile::open(folder.path()).isOpen());
}

TEST(Http, StatusAndLength)
{
    TestHttpServer server;
    server.setFile("a.bin", std::string(1234, 'a'));
    HttpOverride chunked;
    chunked.chunked = true;
    server.setFile("c.bin", "chunked body");
    // A chunked answer announces no length, so contentLength cannot give one for this file.
    server.setOverride("c.bin", chunked);
    HttpOverride forbidden;
    forbidden.status = 403;
    server.setFile("f.bin", "secret");
    server.setOverride("f.bin", forbidden);

    using platform::http::contentLength;
    using platform::http::headStatus;
    EXPECT_EQ(headStatus(server.url("a.bin").toStdString()), 200);
    EXPECT_EQ(headStatus(server.url("zzz").toStdString()), 404);
    // The dead base address answers nothing, and "no answer" is status 0.
    EXPECT_EQ(headStatus((TestHttpServer::deadBaseUrl() + "a.bin").toStdString()), 0);
    EXPECT_EQ(headStatus("ftp://127.0.0.1/a.bin"), 0);  // only http and https are spoken
    EXPECT_EQ(contentLength(server.url("a.bin").toStdString()), 1234);
    EXPECT_EQ(contentLength(server.url("c.bin").toStdString()), -1);   // no length announced
    EXPECT_EQ(contentLength(server.url("f.bin").toStdString()), -1);   // an error page is not the file
    EXPECT_EQ(contentLength(server.url("zzz").toStdString()), -1);
}

TEST(Http, BodyStreamFillsBlocksAndReportsTheEnd)
{
    TestHttpServer server;
    HttpOverride big;
    // A generated body's byte at each offset is given by generatedByte, so its content can be
    // checked without keeping a copy.
    big.generatedSize = 1'000'000;
    server.setOverride("big.bin", big);

    platform::http::BodyStream body;
    ASSERT_TRUE(body.open(server.url("big.bin").toStdString()));
    std::vector<char> block(4096);
    uint64_t total = 0;
    std::ptrdiff_t n = 0;
    while ((n = body.read(block.data(), block.size())) > 0) {
        // Only blocks that end within the body must be full: 244 blocks of 4096 reach 999,424, and
        // the last block holds the remaining 576 bytes.
        if (total + 4096 <= 1'000'000) {
            ASSERT_EQ(n, 4096) << "a short block before the end, at " << total;
        }
        for (std::ptrdiff_t i = 0; i < n; ++i)
            ASSERT_EQ(block[i], TestHttpServer::generatedByte(total + i));
        total += n;
    }
    // The loop ends on 0, the end of the body; a failure would give -1, as the missing file shows
    // below.
    EXPECT_EQ(n, 0);
    EXPECT_EQ(total, 1'000'000u);

    platform::http::BodyStream missing;
    EXPECT_FALSE(missing.open(server.url("none.bin").toStdString()));
    // A stream whose open failed answers -1 to reads.
    EXPECT_EQ(missing.read(block.data(), block.size()), -1);
}

TEST(Http, BodyStreamWithAWriterHandsTheBodyOverBeforeItsBlocks)
{
    TestHttpServer server;
    HttpOverride big;
    big.generatedSize = 1'000'000;
    server.setOverride("big.bin", big);

    // Every byte reaches the writer once, in order, before the block that counts it.
    std::string taken;
    platform::http::BodyStream body;
    ASSERT_TRUE(body.open(server.url("big.bin").toStdString(), 1'000'000, {}, [&](const char* data, size_t size) {
        taken.append(data, size);
        return true;
    }));
    uint64_t total = 0;
    std::ptrdiff_t n = 0;
    // skip counts the next bytes without copying them into a buffer; the writer has already
    // received them.
    while ((n = body.skip(4096)) > 0) {
        if (total + 4096 <= 1'000'000) {
            ASSERT_EQ(n, 4096) << "a short block before the end, at " << total;
        }
        total += n;
        // The writer has every byte before skip returns the block that counts it.
        ASSERT_GE(taken.size(), total);
    }
    EXPECT_EQ(n, 0);
    EXPECT_EQ(total, 1'000'000u);
    ASSERT_EQ(taken.size(), 1'000'000u);
    for (size_t i = 0; i < taken.size(); ++i)
        ASSERT_EQ(taken[i], TestHttpServer::generatedByte(i)) << "first wrong byte at " << i;

    // A writer that refuses fails the stream: no block counts what it did not take.
    size_t accepted = 0;
    platform::http::BodyStream refused;
    ASSERT_TRUE(refused.open(server.url("big.bin").toStdString(), 1'000'000, {}, [&](const char*, size_t size) {
        // The refusal comes at the first hand-over that would pass 300,000 bytes, so where the
        // stream stops depends on the sizes handed over.
        if (accepted + size > 300'000)
            return false;
        accepted += size;
        return true;
    }));
    total = 0;
    while ((n = refused.skip(4096)) > 0)
        total += n;
    EXPECT_EQ(n, -1);
    // The blocks counted before the failure add up to exactly what the writer accepted.
    EXPECT_EQ(total, accepted);
}

}  // namespace

// A message box is a child of the window that shows it and opens centred on it; a message
// that names no window goes over the default owner when no window is active.
TEST(Messages, BoxBelongsToItsWindowAndIsCentredOnIt)
{
    // Both windows get fixed geometry and are shown, so the centres of the box and its parent can
    // be compared.
    QWidget named;
    named.setGeometry(300, 200, 420, 320);
    named.show();
    QWidget fallback;
    fallback.setGeometry(40, 60, 300, 260);
    fallback.show();
    // Used as the owner when a message names no window and none is active.
    platform::setDefaultMessageOwner(&fallback);
    // Runs once with a named window and once with none, which falls back to the default owner.
    for (QWidget* owner : {&named, static_cast<QWidget*>(nullptr)}) {
        QWidget* parentSeen = nullptr;
        // Starts far from any centre, so a box that never appears fails the distance check.
        QPoint offset(1000, 1000);
        // showMessage waits in its own modal loop; this zero timer runs inside that loop, records
        // the box's parent and offset, then accepts the box so showMessage returns.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            parentSeen = box->parentWidget();
            if (parentSeen)
                offset = box->geometry().center() - parentSeen->geometry().center();
            box->accept();
        });
        platform::showMessage(QStringLiteral("Prova"), owner);
        QWidget* expected = owner ? owner : &fallback;
        EXPECT_EQ(parentSeen, expected);
        // Allows a few pixels of rounding between the box's centre and its owner's centre.
        EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << "," << offset.y();
    }
    // Clears the default owner before the fallback window is destroyed at the end of the test.
    platform::setDefaultMessageOwner(nullptr);
}
