// The version reader as the tool launch uses it: the texts of the record, and ReadFileVersion
// on real files with its three messages.

#include "NeWriter.h"
#include "PeWriter.h"

#include "platform/Messages.h"
#include "services/version/Versione.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pefixture;
using services::FileVersionRecord;
namespace pe = services::pe;

namespace {

// Each version word holds two 16-bit halves, high half first. 0xFFFF8000 and 0x80000000 give
// 65535.32768 and 32768.0, so halves must be printed unsigned.
TEST(FormatFileVersion, VersionsAreFourUnsignedHalves)
{
    struct Case {
        std::uint32_t ms, ls;
        const char* expected;
    };
    const Case cases[] = {
        {0x00030005, 0x00080004, "3.5.8.4"},
        {0x00020001, 0x00230007, "2.1.35.7"},
        {0xFFFF8000, 0x80000000, "65535.32768.32768.0"},  // top bits set: never negative
        {0, 0, "0.0.0.0"},
    };
    for (const Case& c : cases) {
        pe::FixedFileInfo f;
        f.fileVersionMS = c.ms;
        f.fileVersionLS = c.ls;
        f.productVersionMS = c.ls;  // swapped, to tell the two fields apart
        f.productVersionLS = c.ms;
        const FileVersionRecord r = services::FormatFileVersion(f);
        EXPECT_EQ(r.FileVersion, QString::fromLatin1(c.expected));
        EXPECT_EQ(r.ProductVersion, QString("%1.%2.%3.%4")
                                        .arg(c.ls >> 16).arg(c.ls & 0xFFFF)
                                        .arg(c.ms >> 16).arg(c.ms & 0xFFFF));
    }
    pe::FixedFileInfo f;
    // The structure version is printed as its two halves only: 0x00010000 gives "1.0".
    f.structVersion = 0x00010000;
    EXPECT_EQ(services::FormatFileVersion(f).StructVersion, "1.0");
    f.structVersion = 0xFFFF0002;
    EXPECT_EQ(services::FormatFileVersion(f).StructVersion, "65535.2");
}

// Words appear in bit order, joined by one space: 0x01 Debug, 0x02 PreRel, 0x04 Patched, 0x08
// Private, 0x10 Info, 0x20 Special. So 0x14 gives "Patched Info" with Patched first.
TEST(FormatFileVersion, FlagWordsInOrderWithoutTheMask)
{
    struct Case {
        std::uint32_t flags, mask;
        const char* expected;
    };
    const Case cases[] = {
        {0x03, 0x3F, "Debug PreRel"},
        {0x20, 0x3F, "Special"},
        {0x00, 0x3F, ""},
        {0x3F, 0x3F, "Debug PreRel Patched Private Info Special"},
        {0x14, 0x3F, "Patched Info"},
        {0x01, 0x00, "Debug"},              // the mask is not applied
        {0xFFFFFFC0, 0x3F, ""},             // bits without a word are ignored
    };
    for (const Case& c : cases) {
        pe::FixedFileInfo f;
        f.fileFlags = c.flags;
        f.fileFlagsMask = c.mask;
        EXPECT_EQ(services::FormatFileVersion(f).FileFlags, QString::fromLatin1(c.expected))
            << "flags " << std::hex << c.flags;
    }
}

// Only whole known words get a name. Either half of NT-Win32 alone (0x00000004 or 0x00040000)
// gives "Unknown".
TEST(FormatFileVersion, OperatingSystemNames)
{
    const std::pair<std::uint32_t, const char*> cases[] = {
        {0x00010001, "DOS-Win16"},     {0x00010004, "DOS-Win32"}, {0x00020002, "OS/2-16 PM-16"},
        {0x00030003, "OS/2-16 PM-32"}, {0x00040004, "NT-Win32"},  {0x00000004, "Unknown"},
        {0x00040000, "Unknown"},       {0, "Unknown"},
    };
    for (const auto& [os, name] : cases) {
        pe::FixedFileInfo f;
        f.fileOS = os;
        EXPECT_EQ(services::FormatFileVersion(f).FileOS, QString::fromLatin1(name)) << std::hex << os;
    }
}

// Only type 3 names a sub-type. There, 0 gives "Unknown" and 11 gives an empty text.
TEST(FormatFileVersion, TypeNamesAndDriverSubTypes)
{
    struct Case {
        std::uint32_t type, subType;
        const char* typeName;
        const char* subTypeName;
    };
    const Case cases[] = {
        {1, 0, "App", ""},       {1, 6, "App", ""},  // a sub-type counts for drivers only
        {2, 3, "DLL", ""},       {4, 1, "Font", ""},          {5, 0, "VxD", ""},
        {7, 0, "Lib", ""},       {0, 0, "Unknown", ""},       {6, 0, "Unknown", ""},
        {8, 2, "Unknown", ""},   {3, 0, "Driver", "Unknown"}, {3, 1, "Driver", "Printer drv"},
        {3, 2, "Driver", "Keyboard drv"}, {3, 3, "Driver", "Language drv"},
        {3, 4, "Driver", "Display drv"},  {3, 5, "Driver", "Mouse drv"},
        {3, 6, "Driver", "Network drv"},  {3, 7, "Driver", "System drv"},
        {3, 8, "Driver", "Installable"},  {3, 9, "Driver", "Sound drv"},
        {3, 10, "Driver", "Comm drv"},    {3, 11, "Driver", ""},
    };
    for (const Case& c : cases) {
        pe::FixedFileInfo f;
        f.fileType = c.type;
        f.fileSubtype = c.subType;
        const FileVersionRecord r = services::FormatFileVersion(f);
        EXPECT_EQ(r.FileType, QString::fromLatin1(c.typeName)) << c.type << "/" << c.subType;
        EXPECT_EQ(r.FileSubType, QString::fromLatin1(c.subTypeName)) << c.type << "/" << c.subType;
    }
}

class ReadFileVersionTest : public ::testing::Test {
protected:
    QString write(const QString& name, const std::vector<std::uint8_t>& bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros need a void function. The path
        // is returned even if opening failed.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The QFile's destructor closes the file on return, so the bytes are on disk before the
        // reader opens it.
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        return path;
    }

    // Reads `path` and checks that exactly `message` was shown (none when empty).
    FileVersionRecord read(const QString& path, const QString& message = {})
    {
        platform::MessageRecorder recorder;
        const FileVersionRecord record = services::ReadFileVersion(path);
        if (message.isEmpty()) {
            EXPECT_TRUE(recorder.recorded.empty()) << recorder.texts().join("|").toStdString();
        } else {
            // Exactly one message with this text is expected; a repeated or extra message fails.
            EXPECT_EQ(recorder.texts(), QStringList{message});
            for (const platform::Message& m : recorder.recorded) {
                EXPECT_EQ(m.caption, platform::kProgramTitle);
                EXPECT_EQ(m.icon, platform::MessageIcon::None);
            }
            // Any message goes with a record equal to a default-constructed one.
            EXPECT_EQ(record, FileVersionRecord{});
        }
        return record;
    }

    QTemporaryDir dir;
};

TEST_F(ReadFileVersionTest, ProgramsAndDriversGiveTheirFullRecord)
{
    FixedFileInfo program = makeFixed(3, 5, 8, 4);
    program.productVersionMS = 0x00040000;
    program.productVersionLS = 0;
    program.fileFlags = 0x03;
    const FileVersionRecord expectedProgram{"1.0", "3.5.8.4", "4.0.0.0", "Debug PreRel", "NT-Win32", "App", ""};
    EXPECT_EQ(read(write("tool.exe", buildVersionedPe(program).bytes)), expectedProgram);

    FixedFileInfo driver = makeFixed(2, 1, 35, 7);
    // OS 4 alone reads "Unknown", sub-type 6 reads "Network drv" and flag 0x20 reads "Special".
    driver.fileOS = 0x00000004;
    driver.fileType = 3;
    driver.fileSubtype = 6;
    driver.fileFlags = 0x20;
    const FileVersionRecord expectedDriver{"1.0", "2.1.35.7", "2.1.35.7", "Special", "Unknown", "Driver", "Network drv"};
    EXPECT_EQ(read(write("net.sys", buildVersionedPe(driver, {.pe64 = true, .library = true}).bytes)), expectedDriver);
}

TEST_F(ReadFileVersionTest, SixteenBitProgramsGiveTheirRecord)
{
    // A 16-bit file goes through the same reader; 0x00010001 reads "DOS-Win16".
    FixedFileInfo tool = makeFixed(3, 10, 0, 1);
    tool.fileOS = 0x00010001;
    const FileVersionRecord expected{"1.0", "3.10.0.1", "3.10.0.1", "", "DOS-Win16", "App", ""};
    EXPECT_EQ(read(write("tool16.exe", buildVersionedNe(tool).bytes)), expected);
}

TEST_F(ReadFileVersionTest, ResourceInSeveralLanguagesIsReadInTheUsersLanguage)
{
    // English 2.0.0.0 and German 3.0.0.0, as some tools ship them: an Italian or French user gets
    // the English one, a German user the German one.
    ResourceNode version;
    version.id = 1;
    // Leaves 0x407 and 0x409 carry majors 3 and 2.
    for (const auto& [language, major] : {std::pair{0x407u, 3}, {0x409u, 2}}) {
        ResourceNode leaf;
        leaf.id = language;
        leaf.data = makeVersionBlock(makeFixed(static_cast<std::uint16_t>(major), 0, 0, 0));
        version.children.push_back(leaf);
    }
    ResourceNode type;
    type.id = 16;
    type.children.push_back(version);
    ResourceNode root;
    root.children.push_back(type);
    const QString path = write("bilingual.exe", buildPe(root).bytes);
    const std::pair<std::uint16_t, const char*> cases[] = {
        {0x410, "2.0.0.0"}, {0x40C, "2.0.0.0"}, {0x407, "3.0.0.0"}, {0xC07, "3.0.0.0"}, {0, "2.0.0.0"}};
    for (const auto& [language, expected] : cases) {
        // Only keeps any message from being shown; messages are not checked here.
        platform::MessageRecorder recorder;
        EXPECT_EQ(services::ReadFileVersion(path, language).FileVersion, QString::fromLatin1(expected))
            << std::hex << language;
    }
}

TEST(UserLanguage, LocalesGiveTheirLanguageIdentifiers)
{
    // The low bits give the primary language and the high bits the sublanguage. it_CH is 0x810:
    // primary 0x10 as in 0x410, with sublanguage 2. "C" gives 0.
    const std::pair<const char*, std::uint16_t> cases[] = {
        {"it_IT", 0x410}, {"it_CH", 0x810}, {"en_US", 0x409}, {"en_GB", 0x809}, {"de_DE", 0x407},
        {"de_AT", 0xC07}, {"fr_FR", 0x40C}, {"fr_CA", 0xC0C}, {"pt_BR", 0x416}, {"C", 0},
    };
    for (const auto& [name, id] : cases)
        EXPECT_EQ(services::LanguageIdOf(QLocale(QString::fromLatin1(name))), id) << name;
}

TEST_F(ReadFileVersionTest, PathsWithAccentsAndBlanks)
{
    // Accents and spaces must reach the reader intact.
    const QString path = write(QString::fromUtf8("Assistenza più rapida.exe"),
                               buildVersionedPe(makeFixed(4, 0, 0, 0)).bytes);
    EXPECT_EQ(read(path).FileVersion, "4.0.0.0");
}

TEST_F(ReadFileVersionTest, AFileWithoutAVersionResourceShowsItsMessageAndGivesTheEmptyRecord)
{
    // The same message covers an absent file, a text file, an empty file, a folder and a PE
    // without a resource directory.
    const QString none = "No version information available";

    read(dir.filePath("missing.exe"), none);
    read(write("velmarassist.ini", {'[', '1', ']', '\n'}), none);
    read(write("empty.exe", {}), none);
    read(dir.path(), none);  // a folder
    read(write("plain.exe", buildVersionedPe(makeFixed(1, 0, 0, 0), {.withResources = false}).bytes), none);
}

// Which damaged resources count as unreadable, or as lacking their fixed block, is decided by the
// reader: ours refuses a resource cut short and a fixed block without its signature.
TEST_F(ReadFileVersionTest, ADamagedResourceShowsItsMessageAndGivesTheEmptyRecord)
{
    const QString unloadable = "Error getting version information";
    const QString noFixed = "Error getting fixed file version information";

    PeFile cut = buildVersionedPe(makeFixed(1, 0, 0, 0));
    // Keeps only the first 8 bytes of the version block, so the lengths it states run past the end
    // of the file.
    cut.bytes.resize(cut.markedBlob + 8);
    read(write("cut.exe", cut.bytes), unloadable);

    PeFile unsigned_ = buildVersionedPe(makeFixed(1, 0, 0, 0));
    // 40 is where the fixed block starts: 6 bytes of lengths and type, plus "VS_VERSION_INFO" and
    // its terminator as 32 UTF-16 bytes, make 38, aligned up to 40. Its signature is zeroed.
    unsigned_.put32(unsigned_.markedBlob + 40, 0);
    read(write("nosig.exe", unsigned_.bytes), noFixed);
}

}  // namespace
