// The publishing side's listing and editing of a configuration's lines.

#include "services/ini/IniEdit.h"
#include "services/ini/IniIndex.h"

#include <gtest/gtest.h>

namespace {

// ListIni is given one text with a comment line, a blank-padded quoted value, an empty value, two
// sections whose names differ only in case, LF, CR LF and lone CR line ends, and a line with no
// "=". The asserts show how each of these is listed.
TEST(IniEdit, ListsSectionsAndStrayLinesAsTheReaderSeesThem)
{
    const QByteArray text =
        "; comment=ignored\n[One]\n  Key = \"quoted value\" \nempty=\n[one]\nkey=second section\r\n[two]\rkey=2\n"
        "stray line\n";
    const services::IniListing listing = services::ListIni(text);
    ASSERT_EQ(listing.sections.size(), 3u);
    // Lines count from 1: "[one]" is the fifth, after the comment, "[One]", the padded key and
    // "empty=". "[One]" and "[one]" are listed as separate sections.
    EXPECT_EQ(listing.sections[1].line, 5);
    EXPECT_EQ(listing.sections[2].line, 7);   // CR LF and a lone CR each end one line
    // The comment line is no entry, so [One] holds only Key and empty. The key and value come back
    // trimmed, and the quotes are stripped from the value.
    ASSERT_EQ(listing.sections[0].entries.size(), 2u);
    EXPECT_EQ(listing.sections[0].entries[0].key, "Key");
    EXPECT_EQ(listing.sections[0].entries[0].value, "quoted value");
    // The line without "=" is not an entry, but it is reported by its number, 9.
    EXPECT_EQ(listing.strayLines, std::vector<int>{9});
    // Lookup ignores the case of section and key names. Of the two sections named alike, only the
    // first answers, so "second section" is not returned.
    EXPECT_EQ(services::ReadIniText(text, u"one", u"KEY"), "quoted value");
}

// WithIniValue returns the whole text with serie set to 9. Each case compares exact bytes, so any
// change to comments, blank lines, other sections or line ends fails.
TEST(IniEdit, EditingKeepsEveryOtherLine)
{
    const QByteArray original = "; head\n[velmarassist]\nversione=4.0.0\nserie=3\n\n[1]\nnome=x\n";
    struct Case {
        const char* name;
        QByteArray input;
        QString section;
        QByteArray expected;
    } const cases[] = {
        {"replaces the line", original, "velmarassist",
         "; head\n[velmarassist]\nversione=4.0.0\nserie=9\n\n[1]\nnome=x\n"},
        {"adds after the section's last entry",
         "[velmarassist]\nversione=4.0.0\n\n[1]\nnome=x\n", "velmarassist",
         "[velmarassist]\nversione=4.0.0\nserie=9\n\n[1]\nnome=x\n"},
        {"adds a missing section at the end", "[1]\nnome=x\n", "velmarassist",
         "[1]\nnome=x\n\n[velmarassist]\nserie=9\n"},
        {"keeps CR LF line ends", "[velmarassist]\r\nserie=3\r\n[1]\r\nnome=x\r\n", "velmarassist",
         "[velmarassist]\r\nserie=9\r\n[1]\r\nnome=x\r\n"},
        {"only the first section of the name", "[velmarassist]\nversione=1\n[VELMARASSIST]\nserie=3\n", "velmarassist",
         "[velmarassist]\nversione=1\nserie=9\n[VELMARASSIST]\nserie=3\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(services::WithIniValue(c.input, c.section, "serie", "9"), c.expected) << c.name;
}

}  // namespace
