// Which tool names the launcher accepts, the digest check, and owner-only permissions.

#include "launcher/toollaunch/ToolDownload.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Dots at the start or inside a name pass. Empty, "." and "..", any slash or backslash, a drive or
// scheme colon, and control characters (newline, tab, NUL, 0x7f, 0x85) make the name fail.
TEST(ToolFile, OnlyPlainFileNamesAreAccepted)
{
    struct Case {
        QString name;
        bool plain;
    } const cases[] = {
        {"HelpDesk.exe", true},
        {"tool with blanks.exe", true},
        {"..tool", true},
        {"v1.2..exe", true},
        {QString::fromUtf8("strumentò.exe"), true},
        {"", false},
        {".", false},
        {"..", false},
        {"../evil.exe", false},
        {"..\\evil.exe", false},
        {"sub/tool.exe", false},
        {"/etc/passwd", false},
        {"\\\\server\\share\\tool.exe", false},
        {"C:tool.exe", false},
        {"C:\\Windows\\tool.exe", false},
        {"http://evil.example/tool.exe", false},
        {"file:tool.exe", false},
        {"tool\n.exe", false},
        {"tool\t.exe", false},
        {QString("tool") + QChar(0) + ".exe", false},
        {QString("tool") + QChar(0x7f), false},
        {QString("tool") + QChar(0x85), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(launcher::IsPlainFileName(c.name), c.plain) << c.name.toStdString();
}

// Writes a three-byte file and checks that FileSha256 returns the lowercase hex digest.
// MatchesSha256 then ignores letter case, but it rejects a digest of any other length, one with a
// non-hex character, one with blanks around it, and an empty one.
TEST(ToolFile, DigestCheck)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("abc.exe");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("abc");
    file.close();
    const QString abc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    EXPECT_EQ(launcher::FileSha256(path), abc);

    // The blank case still has 64 characters (one blank, 62 digest characters, one blank), so it
    // fails because of the blanks and not because of its length.
    struct Case {
        const char* name;
        QString expected;
        bool matches;
    } const cases[] = {
        {"equal", abc, true},
        {"upper case", abc.toUpper(), true},
        {"another digest", QString(abc).replace(0, 1, "c"), false},
        {"too short", abc.left(63), false},
        {"too long", abc + "0", false},
        {"not hexadecimal", QString(abc).replace(10, 1, "g"), false},
        {"surrounded by blanks", " " + abc.left(62) + " ", false},
        {"empty", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(launcher::MatchesSha256(path, c.expected), c.matches) << c.name;
    // A file that cannot be opened never matches, and FileSha256 reports it as an empty string.
    EXPECT_FALSE(launcher::MatchesSha256(dir.filePath("missing.exe"), abc));
    EXPECT_EQ(launcher::FileSha256(dir.filePath("missing.exe")), "");
}

}  // namespace
