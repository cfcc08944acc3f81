// The configuration reader: one table per rule of the file's layout and encodings, then the
// large files and the re-reading of a changed file.

#include "services/ini/IniIndex.h"
#include "services/ini/IniText.h"
#include "services/ini/ReadIni.h"
#include "support/FileFacts.h"
#include "support/TempFolder.h"

#include <QFile>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

// Values print with their code points, so that "€" and U+0080 or a lone surrogate differ.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"';
    for (QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F) {
            *out << char(c.unicode());
        } else {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04X", unsigned(c.unicode()));
            *out << code;
        }
    }
    *out << '"';
}

namespace {

using namespace std::string_literals;
using testsupport::TempFolder;
using testsupport::writeFile;

// A file's bytes, the names asked for and the value expected.
struct Row {
    // The name identifies the row in failure messages; the section, key and expected value are
    // UTF-16, so rows can carry NULs, surrogates and characters beyond Latin-1.
    const char* name;
    std::string bytes;
    std::u16string section;
    std::u16string key;
    std::u16string expected;
};

// The value our reader finds in a file of these bytes. On Windows services::ReadIni is the
// platform's own reader (compared with ours in the platform-agreement test), so the rules are
// checked on our reader of the same bytes there.
QString readOne(const std::string& bytes, const std::u16string& section, const std::u16string& key)
{
#ifdef _WIN32
    // On Windows the bytes go straight to our reader, because ReadIni there would answer with the
    // platform's rules.
    return services::ReadIniText(QByteArrayView(bytes.data(), qsizetype(bytes.size())),
                                 QString::fromStdU16String(section), QString::fromStdU16String(key));
#else
    // Elsewhere each row is written to a file in a new temporary folder, so ReadIni reads it
    // through the file path, just as it does in use.
    TempFolder folder;
    const QString path = folder.file("velmarassist.ini");
    // A write failure is reported as a non-fatal failure and gives an empty answer, so the
    // remaining rows still run.
    if (!writeFile(path, bytes)) {
        ADD_FAILURE() << "cannot write " << path.toStdString();
        return {};
    }
    return services::ReadIni(path, QString::fromStdU16String(section), QString::fromStdU16String(key));
#endif
}

// Each row is checked with EXPECT, so one wrong row does not hide the others; the row's name is
// added to its message.
void checkRows(const std::vector<Row>& rows)
{
    for (const Row& row : rows)
        EXPECT_EQ(readOne(row.bytes, row.section, row.key), QString::fromStdU16String(row.expected)) << row.name;
}

// The same encoding as the agreement test's helper, but with the mark optional, so that a file
// with no mark can be built directly.
std::string utf16(std::u16string_view text, bool bigEndian, bool mark = true)
{
    std::string bytes = mark ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
    for (char16_t c : text) {
        const char high = char(c >> 8);
        const char low = char(c & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

// ---- names, values and quotes ---------------------------------------------------------

const std::string kIni =
    "; sample\r\n"
    "[velmarassist]\r\n"
    "versione=4.0.0\r\n"
    "\r\n"
    "  [ 1 ]  \r\n"
    "Nome = Assistenza Velmar \r\n"
    "eseguibile=\"helpdesk.exe\"\r\n"
    "versione=\r\n"
    "apice='x'\r\n"
    "mezzo=\"aperto\r\n"
    "uguale=a=b\r\n"
    "nome=secondo valore ignorato\r\n"
    "[01]\r\n"
    "nome=zero uno\r\n"
    "[2]\n"
    "\tnome\t=\tSOS\t\n"
    "[1]\n"
    "eseguibile=sezione ripetuta ignorata\n"
    "altro=solo nella seconda\n";

// One question asked of the shared sample file, with the value expected for it.
struct IniCase {
    const char* section;
    const char* key;
    const char* expected;
};

// The sample file is written once for the whole parameterized suite, and every case reads the same
// file.
class ReadIniTest : public ::testing::TestWithParam<IniCase> {
protected:
    static void SetUpTestSuite()
    {
        // The folder is static and on the heap, because SetUpTestSuite and TearDownTestSuite are
        // static and bound the suite's lifetime; TearDownTestSuite deletes it.
        folder = new TempFolder;
        ASSERT_TRUE(writeFile(folder->file("velmarassist.ini"), kIni));
    }
    static void TearDownTestSuite() { delete folder; }
    static TempFolder* folder;
};
// The static member is defined outside the class; it stays null until the suite starts.
TempFolder* ReadIniTest::folder = nullptr;

TEST_P(ReadIniTest, Value)
{
    const IniCase& c = GetParam();
    EXPECT_EQ(services::ReadIni(folder->file("velmarassist.ini"), c.section, c.key), QString::fromUtf8(c.expected))
        << "[" << c.section << "] " << c.key;
}

// The empty prefix gives the instances no prefix in their names. Worked case: asking [1] "nome"
// matches the line "Nome = Assistenza Velmar ", because names ignore case. The blanks around the
// value are dropped, and the later "nome=secondo valore ignorato" is never reached.
INSTANTIATE_TEST_SUITE_P(
    , ReadIniTest,
    ::testing::Values(IniCase{"velmarassist", "versione", "4.0.0"},
                      IniCase{"VELMARASSIST", "VERSIONE", "4.0.0"},          // names without regard to case
                      IniCase{"1", "nome", "Assistenza Velmar"},             // blanks around removed
                      IniCase{"1", "eseguibile", "helpdesk.exe"},            // one pair of quotes removed
                      IniCase{"1", "apice", "x"},
                      IniCase{"1", "mezzo", "\"aperto"},                     // unmatched quote kept
                      IniCase{"1", "uguale", "a=b"},                         // after the first "="
                      IniCase{"1", "versione", ""},                          // present but empty
                      IniCase{"1", "assente", ""},                           // absent key
                      IniCase{"1", "altro", ""},                             // only the first [1] counts
                      IniCase{"01", "nome", "zero uno"},                     // "01" is not "1"
                      IniCase{"2", "nome", "SOS"},                           // tabs are blanks
                      IniCase{"3", "nome", ""}));                            // absent section

TEST(ReadIni, NamesMatchWithoutRegardToCaseBeyondAscii)
{
    // Folding covers accented letters and also characters beyond the first plane, which are
    // surrogate pairs in UTF-16. "Societa" still finds nothing, because a plain a is not an
    // accented one.
    checkRows({
        {"accented capital", "[Societ\xC3\xA0]\nNom\xC3\xA8=x\n", u"SOCIET\u00C0", u"NOM\u00C8", u"x"},
        {"outside the first plane", "[\xF0\x90\x90\x80]\nk=x\n", u"\U00010428", u"K", u"x"},
        {"different letters", "[Societ\xC3\xA0]\nk=x\n", u"Societa", u"k", u""},
    });
}

TEST(ReadIni, LongValueIsCutTo254Characters)
{
    TempFolder folder;
    const std::string value(300, 'v');
    ASSERT_TRUE(writeFile(folder.file("a.ini"), "[1]\nnome=" + value + "\n"));
    // 300 characters are written and the first 254 come back.
    EXPECT_EQ(services::ReadIni(folder.file("a.ini"), "1", "nome"), QString(254, QLatin1Char('v')));
}

TEST(ReadIni, CutNeverSplitsASurrogatePair)
{
    const std::string smile = "\xF0\x9F\x98\x80";   // U+1F600, two UTF-16 units
    const std::u16string v252(252, u'v');
    const std::u16string v253(253, u'v');
    // The limit counts UTF-16 units: 253 v's plus a two-unit pair make 255, which is over 254, so
    // the whole pair is dropped and 253 remain; 252 plus 2 make exactly 254, so the pair stays.
    // The 300 two-byte UTF-8 characters give 254 characters, not 127. The 254 quoted q's are 256
    // units with their quotes, yet all 254 survive, because the quotes go before the cut.
    checkRows({
        {"pair across the cut", "[1]\nk=" + std::string(253, 'v') + smile + "w\n", u"1", u"k", v253},
        {"pair just inside", "[1]\nk=" + std::string(252, 'v') + smile + "w\n", u"1", u"k", v252 + u"\U0001F600"},
        {"pair across the cut, UTF-16 file", utf16(u"[1]\nk=" + v253 + u"\U0001F600w", false), u"1", u"k", v253},
        {"characters, not bytes", "[1]\nk=" + [] { std::string s; for (int i = 0; i < 300; ++i) s += "\xC3\xA8"; return s; }(),
         u"1", u"k", std::u16string(254, u'\u00E8')},
        {"quotes removed before the cut", "[1]\nk=\"" + std::string(254, 'q') + "\"\n", u"1", u"k", std::u16string(254, u'q')},
    });
}

TEST(ReadIni, MissingFileAndFolderReadEmpty)
{
    TempFolder folder;
    EXPECT_EQ(services::ReadIni(folder.file("velmarassist.ini"), "1", "nome"), "");
    // A folder path opens nothing readable and gives the same empty answer as a missing file.
    EXPECT_EQ(services::ReadIni(folder.path(), "1", "nome"), "");  // a folder, not a file
}

TEST(ReadIni, APipeReadsEmptyWithoutWaitingForAWriter)
{
    TempFolder folder;
    // Opening a named pipe for reading normally blocks until a writer opens it, so this read must
    // finish with an empty answer and not hang.
    ASSERT_TRUE(testsupport::makeNamedPipe(folder.file("velmarassist.ini")));
    EXPECT_EQ(services::ReadIni(folder.file("velmarassist.ini"), "1", "nome"), "");
}

// ---- encodings ------------------------------------------------------------------------

TEST(ReadIni, SingleByteAndUtf8TextBothRead)
{
    // The file with no mark and a byte that is not valid UTF-8 is read as single-byte text; the
    // file with the mark is read as UTF-8; both give the same value.
    TempFolder folder;
    ASSERT_TRUE(writeFile(folder.file("latin1.ini"), "[1]\nnome=Qualit\xe0\n"));
    ASSERT_TRUE(writeFile(folder.file("utf8.ini"), "\xEF\xBB\xBF[1]\nnome=Qualit\xC3\xA0\n"));
    EXPECT_EQ(services::ReadIni(folder.file("latin1.ini"), "1", "nome"), QString::fromUtf8("Qualità"));
    EXPECT_EQ(services::ReadIni(folder.file("utf8.ini"), "1", "nome"), QString::fromUtf8("Qualità"));
}

TEST(ReadIni, FilesWithAUtf16MarkAreReadAsUtf16)
{
    const std::u16string text = u"[velmarassist]\r\nversione=4.0.0\r\n[1]\r\nnome=Qualit\u00E0 \u20AC\r\n";
    // With no mark the file is read as bytes. Every ASCII character is then followed by a zero
    // byte, which cuts names and values, so "nome" is never found.
    checkRows({
        {"little-endian", utf16(text, false), u"1", u"nome", u"Qualit\u00E0 \u20AC"},
        {"big-endian", utf16(text, true), u"velmarassist", u"versione", u"4.0.0"},
        {"surrogate pair", utf16(u"[1]\nk=\U0001F600", false), u"1", u"k", u"\U0001F600"},
        {"lone surrogate kept", utf16(u"[1]\nk=a\xD800z", true), u"1", u"k", u"a\xD800z"},
        {"lone last byte is the character of its number", utf16(u"[1]\nk=ab", false) + "c", u"1", u"k", u"abc"},
        {"lone last byte, big-endian", utf16(u"[1]\nk=ab", true) + "\xE8", u"1", u"k", u"ab\u00E8"},
        {"no mark: bytes, NUL ends every line", utf16(text, false, false), u"1", u"nome", u""},
    });
}

TEST(ReadIni, TextThatIsNotUtf8IsReadAsCodePage1252)
{
    // The choice of encoding is made for the whole file: the \xE8 in [2] is not valid UTF-8, so
    // the valid pair in [1] reads as the two characters U+00C3 U+00A8. The same holds for the
    // overlong and surrogate forms.
    checkRows({
        {"euro", "[1]\nk=\x80\n", u"1", u"k", u"\u20AC"},
        {"right single quote", "[1]\nk=l\x92" "aiuto\n", u"1", u"k", u"l\u2019aiuto"},
        {"0x9F", "[1]\nk=\x9F\n", u"1", u"k", u"\u0178"},
        {"undefined bytes keep their number", "[1]\nk=\x81\x8D\x8F\x90\x9D\n", u"1", u"k", u"\u0081\u008D\u008F\u0090\u009D"},
        {"upper half is Latin-1", "[1]\nk=\xA0\xE0\xFF\n", u"1", u"k", u"\u00A0\u00E0\u00FF"},
        {"one bad byte decides for the whole file", "[1]\nk=\xC3\xA8\n[2]\nk=\xE8\n", u"1", u"k", u"\u00C3\u00A8"},
        {"overlong form", "[1]\nk=\xC0\xAF\n", u"1", u"k", u"\u00C0\u00AF"},
        {"encoded surrogate", "[1]\nk=\xED\xA0\x80\n", u"1", u"k", u"\u00ED\u00A0\u20AC"},
        {"sequence cut by the end of the file", "[1]\nk=\xC3", u"1", u"k", u"\u00C3"},
        {"valid UTF-8, four bytes", "[1]\nk=\xF0\x9F\x98\x80\n", u"1", u"k", u"\U0001F600"},
        {"a second UTF-8 mark is text", "\xEF\xBB\xBF\xEF\xBB\xBF[1]\nk=x\n", u"1", u"k", u""},
    });
}

TEST(ReadIni, AUtf8MarkMakesTheFileUtf8AndWhatIsNotUtf8ReadsAsReplacementCharacters)
{
    // One U+FFFD for a byte that starts no character, one for a lead byte with a second byte
    // out of its range, one for a sequence that ends too early.
    const std::string mark = "\xEF\xBB\xBF[1]\nk=";
    // As the rows show, an invalid three-byte surrogate or overlong form gives two replacement
    // characters and a four-byte one gives three, because each byte after the one where decoding
    // stops starts no character and gets its own U+FFFD.
    checkRows({
        {"a lone continuation byte", mark + "\x80\n", u"1", u"k", u"\uFFFD"},
        {"a cut sequence amid valid text", mark + "a\xC3z\xC3\xA8\n", u"1", u"k", u"a\uFFFDz\u00E8"},
        {"overlong", mark + "\xC0\xAF\n", u"1", u"k", u"\uFFFD\uFFFD"},
        {"overlong, three bytes", mark + "\xE0\x80\x80z\n", u"1", u"k", u"\uFFFD\uFFFDz"},
        {"encoded surrogate", mark + "\xED\xA0\x80z\n", u"1", u"k", u"\uFFFD\uFFFDz"},
        {"beyond U+10FFFF", mark + "\xF4\x90\x80\x80z\n", u"1", u"k", u"\uFFFD\uFFFD\uFFFDz"},
        {"no lead byte beyond F4", mark + "\xF5\x80\x80\x80z\n", u"1", u"k", u"\uFFFD\uFFFD\uFFFD\uFFFDz"},
        {"a three-byte sequence ended by a letter", mark + "\xE2\x82z\n", u"1", u"k", u"\uFFFDz"},
        {"a sequence cut by the end of the file", mark + "\xE2\x82", u"1", u"k", u"\uFFFD"},
        {"four bytes", mark + "\xF0\x9F\x98\x80\n", u"1", u"k", u"\U0001F600"},
        {"the last character of the planes", mark + "\xF4\x8F\xBF\xBF\n", u"1", u"k", u"\U0010FFFF"},
    });
}

// ---- layout ---------------------------------------------------------------------------

TEST(ReadIni, LinesEndAtCrLfLfAndLoneCr)
{
    // A lone CR ends a line even when no LF follows anywhere in the file, and CR CR LF is an empty
    // line plus a line end; the last rows check that mixing them, or UTF-16, changes nothing.
    checkRows({
        {"CR LF", "[1]\r\nk=a\r\nj=b\r\n", u"1", u"j", u"b"},
        {"LF", "[1]\nk=a\nj=b\n", u"1", u"j", u"b"},
        {"lone CR", "[1]\rk=a\rj=b\r", u"1", u"k", u"a"},
        {"lone CR ends the value", "[1]\rk=a\rj=b", u"1", u"j", u"b"},
        {"CR CR LF is two line ends", "[1]\r\r\nk=a\r\r\n", u"1", u"k", u"a"},
        {"LF CR is two line ends", "[1]\n\rk=a\n\r", u"1", u"k", u"a"},
        {"mixed", "[1]\rk=a\nj=b\r\ni=c", u"1", u"i", u"c"},
        {"lone CR, UTF-16 file", utf16(u"[1]\rk=a\rj=b\r", true), u"1", u"j", u"b"},
    });
}

TEST(ReadIni, Byte1AIsABlankAndNulEndsANameOrValueButNotItsLine)
{
    // 0x1A is trimmed like a blank at either end of a name or value but kept inside one. A NUL
    // cuts the rest of its line from the name or value, yet the next line is still read; trimming
    // and quote removal see only the part before the NUL.
    checkRows({
        {"around the value", "[1]\nk=\x1A x\x1A\n", u"1", u"k", u"x"},
        {"around the key", "[1]\n\x1Ak\x1A=x\n", u"1", u"k", u"x"},
        {"around the header", "\x1A[1]\x1A\nk=x\n", u"1", u"k", u"x"},
        {"inside the value kept", "[1]\nk=a\x1A" "b\n", u"1", u"k", u"a\x1A" "b"},
        {"NUL ends the value", "[1]\nk=ab\0cd\n"s, u"1", u"k", u"ab"},
        {"NUL ends only its line", "[1]\nk=a\0\nj=b\n"s, u"1", u"j", u"b"},
        {"NUL before the equals sign", "[1]\nk\0=x\n"s, u"1", u"k", u"x"},
        {"text between NUL and equals sign", "[1]\nk\0z=x\n"s, u"1", u"k", u"x"},
        {"blanks before a NUL stay in the key", "[1]\nk \0=x\n"s, u"1", u"k", u""},
        {"blanks before a NUL stay in the value", "[1]\nk= a \0b\n"s, u"1", u"k", u"a "},
        {"quotes are looked at after the cut", "[1]\nk=\"a\0\"\n"s, u"1", u"k", u"\"a"},
        {"an equals sign after a NUL", "[1]\nk=a\0j=b\n"s, u"1", u"j", u""},
        {"NUL inside the header ends its name", "[1]\n[2\0]\nk=x\n"s, u"2", u"k", u"x"},
        {"...and closes the section before", "[1]\n[2\0]\nk=x\n"s, u"1", u"k", u""},
        {"text after the NUL in a header", "[1]\n[ 2\0x ]\nk=x\n"s, u"2", u"k", u"x"},
        {"NUL, UTF-16 file", utf16(u"[1]\nk=ab\0cd"s, false), u"1", u"k", u"ab"},
    });
}

TEST(ReadIni, SectionNamesAndTheSectionWithTheEmptyName)
{
    // In the rows, the lines before the first header answer to the empty section name. A header
    // that trims to nothing, such as "[]", "[ ]" or a NUL first, opens a section that no name
    // finds. That header still ends the section before it.
    checkRows({
        {"name to the last ]", "[a]b]\nk=x\n", u"a]b", u"k", u"x"},
        {"text after the last ] ignored", "[a] commento\nk=x\n", u"a", u"k", u"x"},
        {"blanks inside the brackets", "[ a ] b ]\nk=x\n", u"a ] b", u"k", u"x"},
        {"no ] is no header", "[1]\n[2\nk=x\n", u"1", u"k", u"x"},
        {"no ] is an ordinary line", "[1]\n[2=x\n", u"1", u"[2", u"x"},
        {"lines before the first header", "k=x\n[1]\nk=y\n", u"", u"k", u"x"},
        {"[] opens a section no name finds", "; commento\n[]\nk=x\n", u"", u"k", u""},
        {"[ ] too", "[ ]\nk=x\n", u"", u"k", u""},
        {"a name of a NUL too", "[\0a]\nk=x\n"s, u"", u"k", u""},
        {"...nor the brackets", "[]\nk=x\n", u"[]", u"k", u""},
        {"[] ends the section before", "[1]\n[]\nk=x\n", u"1", u"k", u""},
        {"lines before the first header, then []", "k=x\n[]\nk=y\nj=z\n", u"", u"k", u"x"},
        {"...and not those after it", "k=x\n[]\nk=y\nj=z\n", u"", u"j", u""},
        {"lines before the first header are not in it", "k=x\n[1]\n", u"1", u"k", u""},
        {"[] after others", "[1]\nk=x\n[]\nk=y\n", u"", u"k", u""},
        {"a repeated section is ignored", "[1]\n[1]\nk=x\n", u"1", u"k", u""},
        {"first line of a key", "[1]\nK=x\nk=y\n", u"1", u"k", u"x"},
    });
}

TEST(ReadIni, AskedNamesAreTrimmedAsTheFilesAre)
{
    // Asked names lose the same blanks, including 0x1A, and are cut at a NUL just as names in the
    // file are, while inner blanks still count.
    checkRows({
        {"blanks around the section", "[1]\nnome=x\n", u" \t1\x1A ", u"nome", u"x"},
        {"blanks around the key", "[1]\nnome=x\n", u"1", u"\tnome \x1A", u"x"},
        {"empty section asked with blanks", "nome=x\n", u"  ", u"nome", u"x"},
        {"inner blanks count", "[1]\nnome=x\n", u"1", u"no me", u""},
        {"a NUL ends the name", "[1]\nnome=x\n", u"1\0zz"s, u"nome\0"s, u"x"},
    });
}

// ---- large files ----------------------------------------------------------------------

TEST(ReadIni, LargeFilesOfLineEnds)
{
    // Close to the largest part of a file that is read, made almost only of line ends.
    const std::size_t fill = services::kMaxIniBytes - 64;
    // fill / 2 pairs of CR LF make the same number of bytes as the other rows' filler.
    std::string crLfs;
    for (std::size_t i = 0; i < fill / 2; ++i)
        crLfs += "\r\n";
    // Each file stays inside the read part: for LF, 11 bytes before the filler, fill bytes of
    // filler and 11 after make kMaxIniBytes - 42 bytes, so [2] must still be found after the flood
    // of line ends.
    checkRows({
        {"LF", "[1]\nnome=a\n" + std::string(fill, '\n') + "[2]\nnome=b\n", u"2", u"nome", u"b"},
        {"lone CR", "[1]\rnome=a\r" + std::string(fill, '\r') + "[2]\rnome=b\r", u"2", u"nome", u"b"},
        {"CR LF", "[1]\r\nnome=a\r\n" + crLfs + "[2]\r\nnome=b\r\n", u"2", u"nome", u"b"},
        {"blanks", "[1]\nnome=a\n" + std::string(fill, ' ') + "\nj=b\n", u"1", u"j", u"b"},
    });
}

TEST(ReadIni, OnlyTheStartOfAVeryLargeFileIsReadAndStaysUtf8)
{
    // A valid UTF-8 file whose read part ends inside a two-byte character.
    std::string bytes = "[1]\nnome=Qualit\xC3\xA0\n";
    // The first line is 18 bytes, so kMaxIniBytes - 1 - 18 line ends bring the size to
    // kMaxIniBytes - 1. The \xC3 appended next lands on the last byte read, and its second byte
    // falls outside.
    bytes += std::string(services::kMaxIniBytes - 1 - bytes.size(), '\n');
    bytes += "\xC3\xA8\n[2]\nnome=oltre\n";
    ASSERT_EQ(bytes[services::kMaxIniBytes - 1], '\xC3');
    // A sequence cut by the end of the read part does not make the file single-byte: [1] still
    // reads as UTF-8, and [2], past the limit, is not seen.
    checkRows({
        {"read as UTF-8", bytes, u"1", u"nome", u"Qualit\u00E0"},
        {"beyond the read part", bytes, u"2", u"nome", u""},
        {"one line longer than the read part", "[1]\nnome=" + std::string(services::kMaxIniBytes, 'x'), u"1",
         u"nome", std::u16string(254, u'x')},
    });
}

TEST(ReadIni, IndexMemoryFollowsTheFile)
{
    // A text of nothing but line ends must leave the index holding under 1 KiB, so its memory does
    // not grow with empty lines.
    const QString lineEnds(services::kMaxIniBytes, QLatin1Char('\n'));
    EXPECT_LT(services::IniIndex(lineEnds).heldBytes(), 1024);

    // Keys in base 36 are appended until the text holds 1 Mi characters. That is well over 100,000
    // keys, so "zz" (1,295) is among them.
    QString keys = QStringLiteral("[1]\n");
    for (int i = 0; keys.size() < 1024 * 1024; ++i)
        keys += QString::number(i, 36) + QStringLiteral("=v\n");
    const services::IniIndex index(keys);
    EXPECT_EQ(index.value(u"1", u"zz"), "v");
    // The index may hold less than 8 bytes per character of text, so its memory grows with the
    // file and not faster.
    EXPECT_LT(index.heldBytes(), 8 * keys.size());
}

// ---- re-reading -----------------------------------------------------------------------

TEST(ReadIni, AFileIsReadAgainWhenItsSizeOrTimeChanges)
{
    namespace fs = std::filesystem;
    TempFolder folder;
    const QString path = folder.file("velmarassist.ini");
    // std::filesystem needs the path in the file system's own encoding to read and set the time
    // stamp.
    const fs::path native(QFile::encodeName(path).toStdString());
    auto read = [&] { return services::ReadIni(path, "1", "nome"); };

    // Rewritten at once with the same size: on a file system with coarse time stamps the
    // stamp stays the same, as it is made to here.
    ASSERT_TRUE(writeFile(path, "[1]\nnome=a\n"));
    const auto justNow = fs::last_write_time(native);
    EXPECT_EQ(read(), "a");
    ASSERT_TRUE(writeFile(path, "[1]\nnome=b\n"));
    // Both contents are 11 bytes and the stamp is put back, so size and time match the first read;
    // the expected "b" shows that a file with a recent stamp is read again anyway.
    fs::last_write_time(native, justNow);
    EXPECT_EQ(read(), "b");

    // A file changed long ago is read once and then answered from its index...
    const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(native, longAgo);
    EXPECT_EQ(read(), "b");
    ASSERT_TRUE(writeFile(path, "[1]\nnome=c\n"));
    fs::last_write_time(native, longAgo);
    // "c" is the same size as "b" and the old stamp is put back, so nothing shows the change and
    // the answer comes from the index.
    EXPECT_EQ(read(), "b");
    // ...until its time stamp or its size changes.
    fs::last_write_time(native, longAgo + std::chrono::seconds(1));
    EXPECT_EQ(read(), "c");
    // "dd" is one byte longer while the stamp is put back unchanged, so the change in size alone
    // makes the file be read again.
    ASSERT_TRUE(writeFile(path, "[1]\nnome=dd\n"));
    fs::last_write_time(native, longAgo + std::chrono::seconds(1));
    EXPECT_EQ(read(), "dd");

    ASSERT_TRUE(QFile::remove(path));
    // Once the file is gone the answer is empty, not the "dd" held in the index.
    EXPECT_EQ(read(), "");
}

}  // namespace
