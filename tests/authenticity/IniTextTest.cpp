// The small INI reader and editor that the trust chain and the publishing tool share.

#include "services/IniText.h"

#include <gtest/gtest.h>

namespace {

TEST(IniText, LooksUpLikeTheLauncher)
{
    // Same text as the listing test but with LF ends only. ParseIni builds the IniDocument whose
    // value and find are checked below.
    const services::IniDocument doc = services::ParseIni(
        "; comment=ignored\n[One]\n  Key = \"quoted value\" \nempty=\n[one]\nkey=second section\n[two]\nkey=2\n"
        "stray line\n");
    EXPECT_EQ(doc.value(u"one", u"KEY"), "quoted value");
    // find tells a key that is present with an empty value (an empty QString) from one that is
    // absent (nullopt), for a missing key and for a missing section alike.
    EXPECT_EQ(doc.find(u"one", u"empty"), QString());
    EXPECT_EQ(doc.find(u"one", u"missing"), std::nullopt);
    EXPECT_EQ(doc.find(u"missing", u"key"), std::nullopt);
    EXPECT_EQ(doc.value(u"two", u"key"), "2");
    ASSERT_EQ(doc.sections.size(), 3u);
    EXPECT_EQ(doc.sections[1].line, 5);
    EXPECT_EQ(doc.strayLines, std::vector<int>{9});
}

// Each case expects the exact bytes WithIniValue returns when setting serie to 9. The new line
// goes before the blank line that ends its section, and a missing section is appended after one
// blank line. Only the first section matching the name case-insensitively is edited, even when a
// later one already holds serie.
TEST(IniText, EditingKeepsEveryOtherLine)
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
