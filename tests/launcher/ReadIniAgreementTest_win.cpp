// Our configuration parser against the platform's (GetPrivateProfileStringW, which services::ReadIni
// calls on Windows): the same files, the same names asked for, the same answers, except the
// differences we keep on purpose, each listed with its reason.

#include "services/ini/ReadIni.h"
#include "services/ini/IniIndex.h"
#include "support/TempFolder.h"

#include <QDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using testsupport::TempFolder;
using testsupport::writeFile;

// Text without a byte-order mark is the platform's ANSI code page to the platform; we read
// valid UTF-8 as UTF-8, so that a file saved by an editor in UTF-8 reads as its author meant.
constexpr const char* kUtf8WithoutMark = "UTF-8 without a mark: we read it as UTF-8, the platform as ANSI";
// Windows compares profile names with its case-insensitive string comparison, which folds
// accented letters too; Wine's folds only ASCII letters. Our reader folds every letter.
constexpr const char* kCaseBeyondAscii = "names without regard to case beyond ASCII: Wine folds only A-Z";
// Wine returns a quoted value of exactly 254 characters one short, although it returns 254 of a
// quoted value of 255 or more and 254 of an unquoted one: we return all 254, which fit.
constexpr const char* kQuoted254 = "a quoted value of exactly 254 characters: Wine returns 253 of them";

// Each case is one file's bytes and the section and key asked of it; the expected value is not
// stored here, because the platform's answer is the expectation.
struct Case {
    const char* name;
    std::string bytes;
    std::u16string section;
    std::u16string key;
    const char* kept = nullptr;   // why our answer differs from the platform's, when it does
};

// Builds the bytes of a UTF-16 file with a byte-order mark; characters beyond U+FFFF are already
// two units in the u16string, so they become a surrogate pair in the file.
std::string utf16(std::u16string_view text, bool bigEndian = false)
{
    // The mark is FF FE for little-endian and FE FF for big-endian; callers that want no mark drop
    // its two bytes with substr(2).
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t c : text) {
        // Each unit is split into two bytes, high and low; for U+20AC, high is 0x20 and low is
        // 0xAC, so little-endian appends AC 20 and big-endian appends 20 AC.
        const char high = char(c >> 8);
        const char low = char(c & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

std::vector<Case> cases()
{
    // These three bytes are the UTF-8 byte-order mark; rows add it to test the reading with a
    // mark, with two marks and with a mark before a key line.
    const std::string utf8Mark = "\xEF\xBB\xBF";
    // The rows are grouped by the rule they probe. A name starting with "..." continues the row
    // before it, with the same bytes but another question. The rows include cases where a line or
    // value is cut: at a NUL, at 254 characters, or at a surrogate pair that crosses the cut.
    return {
        // encodings
        {"ANSI", "[1]\r\nnome=Qualit\xE0 \x80\r\n", u"1", u"nome"},
        {"UTF-8 without a mark", "[1]\nnome=Qualit\xC3\xA0\n", u"1", u"nome", kUtf8WithoutMark},
        {"UTF-8 with its mark", utf8Mark + "[1]\nnome=Qualit\xC3\xA0 \xE2\x82\xAC\n", u"1", u"nome"},
        {"UTF-8 mark before a key line", utf8Mark + "k=x\n[1]\nk=y\n", u"", u"k"},
        {"UTF-8 mark, bad bytes", utf8Mark + "[1]\nk=a\xC3z\xC3\xA8 \x80\xC0\xAF\n", u"1", u"k"},
        {"UTF-8 mark, encoded surrogate", utf8Mark + "[1]\nk=\xED\xA0\x80z\xF4\x90\x80\x80\n", u"1", u"k"},
        {"UTF-8 mark, cut sequences", utf8Mark + "[1]\nk=\xE2\x82z\xF0\x9F\x98", u"1", u"k"},
        {"UTF-8 mark, four bytes", utf8Mark + "[1]\nk=\xF0\x9F\x98\x80\n", u"1", u"k"},
        {"two UTF-8 marks", utf8Mark + utf8Mark + "[1]\nk=x\n", u"1", u"k"},
        {"UTF-16LE", utf16(u"[1]\r\nnome=Qualit\u00E0 \u20AC\r\n"), u"1", u"nome"},
        {"UTF-16BE", utf16(u"[1]\r\nnome=Qualit\u00E0\r\n", true), u"1", u"nome"},
        {"UTF-16 surrogate pair", utf16(u"[1]\nk=\U0001F600"), u"1", u"k"},
        {"UTF-16 odd last byte", utf16(u"[1]\nk=ab") + "\xE8", u"1", u"k"},
        {"UTF-16 odd last byte, big-endian", utf16(u"[1]\nk=ab", true) + "c", u"1", u"k"},
        {"UTF-16 without a mark", utf16(u"[1]\nk=ab\n").substr(2), u"1", u"k"},
        // line ends
        {"CR LF", "[1]\r\nk=a\r\nj=b\r\n", u"1", u"j"},
        {"LF", "[1]\nk=a\nj=b\n", u"1", u"j"},
        {"lone CR", "[1]\rk=a\rj=b\r", u"1", u"k"},
        {"lone CR at the end", "[1]\rk=a\rj=b", u"1", u"j"},
        {"CR CR LF", "[1]\r\r\nk=a\r\r\n", u"1", u"k"},
        {"LF CR", "[1]\n\rk=a\n\r", u"1", u"k"},
        {"mixed", "[1]\rk=a\nj=b\r\ni=c", u"1", u"i"},
        {"lone CR, UTF-16", utf16(u"[1]\rk=a\rj=b\r"), u"1", u"j"},
        // blanks
        {"blanks", "  [ 1 ]  \n  k  =  v w  \n", u"1", u"k"},
        {"tabs", "[1]\n\tk\t=\tv\t\n", u"1", u"k"},
        {"VT and FF", "[1]\nk=\v\fx\f\v\n", u"1", u"k"},
        {"0x1A around", "[1]\n\x1Ak\x1A=\x1A x\x1A\n", u"1", u"k"},
        {"0x1A inside", "[1]\nk=a\x1A" "b\n", u"1", u"k"},
        {"no-break spaces kept", "[1]\nk=\xA0x\xA0\n", u"1", u"k"},
        {"names asked with blanks", "[1]\nnome=x\n", u" \t1 ", u" nome\t"},
        {"inner blank", "[1]\nno me=x\n", u"1", u"no me"},
        // quotes
        {"double quotes", "[1]\nk=\"v\"\n", u"1", u"k"},
        {"single quotes", "[1]\nk='v'\n", u"1", u"k"},
        {"unlike quotes", "[1]\nk=\"v'\n", u"1", u"k"},
        {"open quote", "[1]\nk=\"v\n", u"1", u"k"},
        {"blanks inside quotes", "[1]\nk= \" v \" \n", u"1", u"k"},
        {"empty quotes", "[1]\nk=\"\"\n", u"1", u"k"},
        {"one quote", "[1]\nk=\"\n", u"1", u"k"},
        {"three quotes", "[1]\nk=\"\"\"\n", u"1", u"k"},
        {"quotes inside", "[1]\nk=a\"b\"\n", u"1", u"k"},
        {"quoted key", "[1]\n\"k\"=v\n", u"1", u"k"},
        // long values and names
        {"253 characters", "[1]\nk=" + std::string(253, 'v') + "\n", u"1", u"k"},
        {"254 characters", "[1]\nk=" + std::string(254, 'v') + "\n", u"1", u"k"},
        {"255 characters", "[1]\nk=" + std::string(255, 'v') + "\n", u"1", u"k"},
        {"300 characters", "[1]\nk=" + std::string(300, 'v') + "\n", u"1", u"k"},
        {"253 in quotes", "[1]\nk=\"" + std::string(253, 'q') + "\"\n", u"1", u"k"},
        {"254 in quotes", "[1]\nk=\"" + std::string(254, 'q') + "\"\n", u"1", u"k", kQuoted254},
        {"255 in quotes", "[1]\nk=\"" + std::string(255, 'q') + "\"\n", u"1", u"k"},
        {"300 in quotes", "[1]\nk='" + std::string(300, 'q') + "'\n", u"1", u"k"},
        {"a surrogate pair across the cut", utf16(u"[1]\nk=" + std::u16string(253, u'v') + u"\U0001F600w"), u"1", u"k"},
        {"a line of 5000", "[1]\nk=" + std::string(5000, 'x') + "\nj=y\n", u"1", u"j"},
        {"a key of 300", "[1]\n" + std::string(300, 'k') + "=v\n", u"1", std::u16string(300, u'k')},
        {"a section of 300", "[" + std::string(300, 's') + "]\nk=v\n", std::u16string(300, u's'), u"k"},
        // sections
        {"name to the last ]", "[a]b]\nk=x\n", u"a]b", u"k"},
        {"text after ]", "[a] c\nk=x\n", u"a", u"k"},
        {"blanks inside the brackets", "[ a ] b ]\nk=x\n", u"a ] b", u"k"},
        {"no ]", "[1]\n[2\nk=x\n", u"1", u"k"},
        {"no ], a key", "[1]\n[2=x\n", u"1", u"[2"},
        {"nested brackets", "[[1]]\nk=x\n", u"[1]", u"k"},
        {"blank before [", " [1]\nk=x\n", u"1", u"k"},
        {"lines before the first header", "k=x\n[1]\nk=y\n", u"", u"k"},
        {"...after a comment", ";c\n\nk=x\n", u"", u"k"},
        {"...are not in the first section", "k=x\n[1]\n", u"1", u"k"},
        {"[]", "[]\nk=x\n", u"", u"k"},
        {"[ ]", "[ ]\nk=x\n", u"", u"k"},
        {"[] asked as []", "[]\nk=x\n", u"[]", u"k"},
        {"[] after the lines before any header", "k=x\n[]\nk=y\nj=z\n", u"", u"k"},
        {"...its own keys", "k=x\n[]\nk=y\nj=z\n", u"", u"j"},
        {"[] after a section", "[1]\nk=x\n[]\nk=y\n", u"", u"k"},
        {"[] ends the section before", "[1]\n[]\nk=x\n", u"1", u"k"},
        {"[]x", "[]x\nk=x\n", u"", u"k"},
        {"[]]", "[]]\nk=x\n", u"]", u"k"},
        // duplicates and case
        {"a repeated section", "[1]\nk=x\n[1]\nk=y\nj=z\n", u"1", u"j"},
        {"a repeated empty section", "[1]\n[1]\nk=x\n", u"1", u"k"},
        {"a repeated key", "[1]\nK=x\nk=y\n", u"1", u"k"},
        {"a repeated section in other case", "[a]\n[A]\nk=x\n", u"a", u"k"},
        {"01 is not 1", "[01]\nk=x\n", u"1", u"k"},
        {"ASCII without regard to case", "[ABC]\nKEY=x\n", u"abc", u"key"},
        {"accented name, same case", "[1]\n\xE8=x\n", u"1", u"\u00E8"},
        {"accented name, other case", "[Societ\xE0]\nk=x\n", u"SOCIET\u00C0", u"k", kCaseBeyondAscii},
        {"accented key, other case, UTF-16", utf16(u"[1]\n\u00C8=x\n"), u"1", u"\u00E8", kCaseBeyondAscii},
        // control bytes
        {"NUL in a value", "[1]\nk=ab\0cd\n"s, u"1", u"k"},
        {"a key on the line after a NUL", "[1]\nk=a\0\nj=b\n"s, u"1", u"j"},
        {"...after text after a NUL", "[1]\nk=a\0b\nj=c\n"s, u"1", u"j"},
        {"...after a NUL and a lone CR", "[1]\nk=a\0\rj=b\r"s, u"1", u"j"},
        {"...after a line of NULs", "[1]\nj=b\0\0\0\0\0\0\0\0\nk=c\n"s, u"1", u"k"},
        {"NUL before the equals sign", "[1]\nk\0=x\n"s, u"1", u"k"},
        {"NUL, text, equals sign", "[1]\nk\0z=x\n"s, u"1", u"k"},
        {"blank, NUL, equals sign", "[1]\nk \0=x\n"s, u"1", u"k"},
        {"blank, NUL in a value", "[1]\nk= a \0b\n"s, u"1", u"k"},
        {"NUL inside quotes", "[1]\nk=\"a\0\"\n"s, u"1", u"k"},
        {"NUL after quotes", "[1]\nk=\"a\"\0\n"s, u"1", u"k"},
        {"NUL, then an equals sign", "[1]\nk=a\0j=b\n"s, u"1", u"j"},
        {"NUL first in a line", "[1]\n\0k=x\n"s, u"1", u"k"},
        {"NUL first in the file", "\0[1]\nk=x\n"s, u"1", u"k"},
        {"NUL in a header, asked before", "[1]\n[2\0]\nk=x\n"s, u"1", u"k"},
        {"NUL in a header", "[1]\n[ 2\0x ]\nk=x\n"s, u"2", u"k"},
        {"NUL after a header", "[1]\0k=x\nj=y\n"s, u"1", u"j"},
        {"a header of a NUL", "[\0a]\nk=x\n"s, u"", u"k"},
        {"NUL in UTF-16", utf16(u"[1]\nk=ab\0cd\nj=e"s), u"1", u"j"},
        {"other control bytes kept", "[1]\nk=\x01x\x7F\n", u"1", u"k"},
        {"a control byte in a key", "[1]\nk\x02=x\n", u"1", u"k\x02"},
        // keys
        {"no equals sign", "[1]\nk\nj=x\n", u"1", u"k"},
        {"empty key", "[1]\n=v\n", u"1", u""},
        {"equals sign in the value", "[1]\nk=a=b\n", u"1", u"k"},
        {"comment-like key", "[1]\n;k=x\n", u"1", u";k"},
        {"missing key", "[1]\nk=x\n", u"1", u"z"},
        {"missing section", "[1]\nk=x\n", u"2", u"k"},
        {"empty file", "", u"1", u"k"},
    };
}

// For each case the bytes go to a file for the platform, and the same bytes go straight from
// memory to our reader, so both read identical input.
TEST(ReadIniAgreement, OurReaderAndThePlatformsGiveTheSameValues)
{
    TempFolder folder;
    // The running index gives each case its own file name, so no case reads a file written by an
    // earlier one.
    int index = 0;
    for (const Case& c : cases()) {
        // The case name is attached to any failure in this pass of the loop, since a single test
        // runs every case.
        SCOPED_TRACE(c.name);
        const QString path = folder.file(QStringLiteral("case%1.ini").arg(index++));
        ASSERT_TRUE(writeFile(path, c.bytes));
        const QString section = QString::fromStdU16String(c.section);
        const QString key = QString::fromStdU16String(c.key);
        // ReadIniText reads the bytes themselves, with no file or cache involved.
        const QString ours = services::ReadIniText(QByteArrayView(c.bytes.data(), qsizetype(c.bytes.size())), section, key);
        const QString platform = services::ReadIni(path, section, key);
        // For a listed difference the answers must differ. If they agree, the message prints the
        // shared answer and the recorded reason, so a difference that has vanished is reported
        // instead of staying listed.
        if (c.kept)
            EXPECT_NE(ours, platform) << "listed as a kept difference, yet both read " << ours.toStdString() << ": "
                                      << c.kept;
        else
            EXPECT_EQ(ours, platform);
    }
}

// A missing file, a folder and an empty path all read as empty, with no error reported to the
// caller.
TEST(ReadIniAgreement, MissingFilesAndRelativePaths)
{
    TempFolder folder;
    EXPECT_EQ(services::ReadIni(folder.file("missing/velmarassist.ini"), "1", "nome"), "");
    EXPECT_EQ(services::ReadIni(folder.path(), "1", "nome"), "");   // a folder
    EXPECT_EQ(services::ReadIni("", "1", "nome"), "");

    // A bare file name is the file in the current folder, as everywhere else (the platform
    // alone would look for it in the Windows folder).
    ASSERT_TRUE(writeFile(folder.file("relative.ini"), "[1]\nnome=qui\n"));
    // The current folder is saved so that it can be put back; later tests in the same process
    // depend on it.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    // EXPECT rather than ASSERT is used here, so the current folder is put back even when this
    // read is wrong.
    EXPECT_EQ(services::ReadIni("relative.ini", "1", "nome"), "qui");
    QDir::setCurrent(before);
}

}  // namespace
