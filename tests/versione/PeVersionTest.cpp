// The PE parser on in-memory files: 32- and 64-bit programs and libraries, and files damaged at
// every structure it reads, each of which must end in the right outcome without reading outside
// the file.

#include "PeWriter.h"

#include "services/version/PeVersion.h"

#include <gtest/gtest.h>

#include <functional>

using namespace pefixture;
using services::pe::VersionLookup;

namespace {

// Looks up with a plain in-memory source and the default user language, for tests that only need
// the status.
services::pe::VersionLookupResult lookUp(const std::vector<std::uint8_t>& bytes)
{
    services::pe::MemoryByteSource source(bytes.data(), bytes.size());
    return services::pe::findFixedFileInfo(source);
}

// Counts what the parser reads and fails any read outside the file.
class CountingSource final : public services::pe::ByteSource {
public:
    // Records every request before forwarding it, so the counts cover failed reads as well.
    explicit CountingSource(const std::vector<std::uint8_t>& bytes) : inner_(bytes.data(), bytes.size()) {}
    std::uint64_t size() const override { return inner_.size(); }
    bool readAt(std::uint64_t offset, std::span<std::byte> out) override
    {
        ++reads;
        bytesRead += out.size();
        ranges.emplace_back(offset, offset + out.size());
        // Tests offset against the size first, so offset + out.size() is never formed for the
        // check and cannot wrap.
        if (offset > size() || out.size() > size() - offset)
            ++outside;
        return inner_.readAt(offset, out);
    }

    // Total number of readAt calls.
    int reads = 0;
    int outside = 0;
    // Sum of requested lengths, whether or not the read succeeded.
    std::uint64_t bytesRead = 0;
    // ReadsOnlyTheHeadersAndTheResourceTree checks these ranges against the code section.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;  // [begin, end) of each read

private:
    services::pe::MemoryByteSource inner_;
};

// Every case builds the standard tree with its own options and must find the marked block under
// the type numbered 16, name 1, language 0x410.
TEST(PeVersion, FindsTheFixedBlockOfProgramsAndLibraries)
{
    struct Case {
        const char* name;
        PeOptions options;
        bool narrowBlock;
    };
    // The last case keeps the default options (a 32-bit program) and switches only the block to
    // its narrow form.
    const Case cases[] = {
        {"32-bit program", {.pe64 = false, .library = false}, false},
        {"64-bit program", {.pe64 = true, .library = false}, false},
        {"32-bit library", {.pe64 = false, .library = true}, false},
        {"64-bit library", {.pe64 = true, .library = true}, false},
        {"old single-byte version block", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // makeFixed(3, 5, 8, 4) packs to 0x00030005 and 0x00080004, the values asserted below.
        FixedFileInfo fixed = makeFixed(3, 5, 8, 4);
        // These fields are moved off makeFixed's values (product version equal to the file
        // version, flags 0, type 1), so each assertion shows the field came from this block.
        fixed.productVersionMS = 0x00070000;
        fixed.fileFlags = 0x21;
        fixed.fileType = c.options.library ? 2 : 1;
        fixed.fileDateLS = 0xDEADBEEF;
        // The decoys under the second language and the second name carry 9.9.9.9: the first name's
        // first language must win.
        const PeFile pe = buildPe(standardTree(makeVersionBlock(fixed, c.narrowBlock),
                                               makeVersionBlock(makeFixed(9, 9, 9, 9))),
                                  c.options);
        // Goes through lookUp, so the language choice is the default one.
        const auto result = lookUp(pe.bytes);
        ASSERT_EQ(result.status, VersionLookup::Found);
        EXPECT_EQ(result.fixed.fileVersionMS, 0x00030005u);
        EXPECT_EQ(result.fixed.fileVersionLS, 0x00080004u);
        EXPECT_EQ(result.fixed.productVersionMS, 0x00070000u);
        EXPECT_EQ(result.fixed.fileFlags, 0x21u);
        EXPECT_EQ(result.fixed.fileType, fixed.fileType);
        EXPECT_EQ(result.fixed.fileDateLS, 0xDEADBEEFu);
    }
}

// Each case damages one structure of the standard file and names the outcome: headers and tree
// give NoVersionResource, the data's placement ResourceUnreadable, the block's content
// NoFixedBlock.
TEST(PeVersion, DamagedFilesGiveTheRightOutcome)
{
    struct Case {
        const char* name;
        std::function<void(PeFile&)> damage;
        VersionLookup expected;
    };
    // Same place as the builder's PE header: the file header starts at peAt + 4 and the optional
    // header at peAt + 24. peAt + 6 holds the section count and peAt + 20 the optional header's
    // size.
    const std::uint32_t peAt = 0x40;
    // The root's entry for type 16 is the third, at resourceSection + 16 + 2 * 8, because the
    // named "MUI" entry is written first and type 3 second. Its second word is the offset, with
    // the high bit marking a directory. In a section entry, + 16 is the raw size and + 20 the raw
    // offset. 0x10010 keeps 16 in its low half, so a parser that cuts it to 16 bits would wrongly
    // find the type.
    const Case cases[] = {
        // Headers: anything wrong means there is no version resource to be found.
        {"no MZ", [](PeFile& p) { p.bytes[0] = 'X'; }, VersionLookup::NoVersionResource},
        {"PE header beyond the end", [](PeFile& p) { p.put32(0x3C, static_cast<std::uint32_t>(p.bytes.size())); },
         VersionLookup::NoVersionResource},
        {"PE header offset at the top of the range", [](PeFile& p) { p.put32(0x3C, 0xFFFFFFFF); },
         VersionLookup::NoVersionResource},
        {"no PE signature", [=](PeFile& p) { p.bytes[peAt + 2] = 1; }, VersionLookup::NoVersionResource},
        {"unknown optional header", [=](PeFile& p) { p.put16(peAt + 24, 0x107); }, VersionLookup::NoVersionResource},
        {"optional header too short for the directories", [=](PeFile& p) { p.put16(peAt + 20, 96); },
         VersionLookup::NoVersionResource},
        {"only two data directories", [](PeFile& p) { p.put32(p.directoryCountSlot, 2); },
         VersionLookup::NoVersionResource},
        {"resource directory empty", [](PeFile& p) { p.put32(p.resourceDirectorySlot + 4, 0); },
         VersionLookup::NoVersionResource},
        {"resources in no section", [](PeFile& p) { p.put32(p.resourceDirectorySlot, 0x00F00000); },
         VersionLookup::NoVersionResource},
        {"no sections", [=](PeFile& p) { p.put16(peAt + 6, 0); }, VersionLookup::NoVersionResource},
        {"section table beyond the end", [=](PeFile& p) { p.put16(peAt + 6, 0xFFFF); },
         VersionLookup::NoVersionResource},
        {"resource section beyond the end of the file",
         [](PeFile& p) { p.put32(p.sectionTable + 40 + 20, 0x7FFFFF00); }, VersionLookup::NoVersionResource},
        // Resource tree.
        {"no version type",
         [](PeFile& p) { p.put32(p.resourceSection + 16 + 2 * 8, 17); }, VersionLookup::NoVersionResource},
        {"type number beyond 16 bits", [](PeFile& p) { p.put32(p.resourceSection + 16 + 2 * 8, 0x10010); },
         VersionLookup::NoVersionResource},
        {"version type is not a directory",
         [](PeFile& p) {
             // Clearing the high bit makes the same offset name a data entry instead of a
             // directory.
             const std::size_t target = p.resourceSection + 16 + 2 * 8 + 4;
             p.put32(target, p.get32(target) & 0x7FFFFFFF);
         },
         VersionLookup::NoVersionResource},
        {"version type points outside the section",
         [](PeFile& p) { p.put32(p.resourceSection + 16 + 2 * 8 + 4, 0xFFFFFFF0); },
         VersionLookup::NoVersionResource},
        {"version type points back at the root",
         [](PeFile& p) { p.put32(p.resourceSection + 16 + 2 * 8 + 4, 0x80000000); },
         VersionLookup::NoVersionResource},
        {"root claims more entries than the section holds",
         [](PeFile& p) {
             // With the real version type gone, the parser has to walk every entry the root
             // claims; 0xFFFF numbered entries run far past the section's end.
             p.put32(p.resourceSection + 16 + 2 * 8, 17);  // no version type among the real ones
             p.put16(p.resourceSection + 14, 0xFFFF);
         },
         VersionLookup::NoVersionResource},
        {"empty data", [](PeFile& p) { p.put32(p.markedDataEntry + 4, 0); }, VersionLookup::NoVersionResource},
        // The version data itself.
        {"data in no section", [](PeFile& p) { p.put32(p.markedDataEntry, 0x00F00000); },
         VersionLookup::ResourceUnreadable},
        {"data running past its section", [](PeFile& p) { p.put32(p.markedDataEntry + 4, 0x10000); },
         VersionLookup::ResourceUnreadable},
        {"data address and size wrapping around",
         [](PeFile& p) {
             // 0xFFFFFFF0 + 0x20 wraps to 0x10 in 32 bits, so a plain sum would land inside the
             // image.
             p.put32(p.markedDataEntry, 0xFFFFFFF0);
             p.put32(p.markedDataEntry + 4, 0x20);
         },
         VersionLookup::ResourceUnreadable},
        {"data beyond the bytes the file holds for the section",
         [](PeFile& p) {
             // The section keeps its size in memory, but the file holds only its first part.
             p.put32(p.sectionTable + 40 + 16, static_cast<std::uint32_t>(p.markedBlob - p.resourceSection + 16));
         },
         VersionLookup::ResourceUnreadable},
        {"file cut inside the data", [](PeFile& p) { p.bytes.resize(p.markedBlob + 20); },
         VersionLookup::ResourceUnreadable},
        // The fixed block.
        {"block shorter than its fixed part", [](PeFile& p) { p.put32(p.markedDataEntry + 4, 60); },
         VersionLookup::NoFixedBlock},
        {"block length shorter than its fixed part", [](PeFile& p) { p.put16(p.markedBlob, 80); },
         VersionLookup::NoFixedBlock},
        {"no value", [](PeFile& p) { p.put16(p.markedBlob + 2, 0); }, VersionLookup::NoFixedBlock},
        {"wrong key", [](PeFile& p) { p.bytes[p.markedBlob + 6] = 'W'; }, VersionLookup::NoFixedBlock},
        {"wrong signature", [](PeFile& p) { p.put32(p.markedBlob + 40, 0xFEEF04BC); }, VersionLookup::NoFixedBlock},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case runs on both layouts; the damage lambdas use the slots PeFile records, so
        // they follow the different optional header sizes.
        for (bool pe64 : {false, true}) {
            SCOPED_TRACE(pe64 ? "64-bit" : "32-bit");
            // Fresh file each run, so damage never accumulates.
            PeFile pe = buildVersionedPe(makeFixed(1, 2, 3, 4), {.pe64 = pe64});
            c.damage(pe);
            CountingSource source(pe.bytes);
            const auto result = services::pe::findFixedFileInfo(source);
            EXPECT_EQ(result.status, c.expected);
            EXPECT_EQ(source.outside, 0);
            if (result.status != VersionLookup::Found) {
                // On any failure the returned block must be all zero rather than a partly copied
                // one; the signature stands in for the rest.
                EXPECT_EQ(result.fixed.signature, 0u);
            }
        }
    }
}

// A tree whose version type holds the given resources; leaf k carries version k.0.0.0 so that
// the one taken can be told from the others.
struct VersionEntry {
    // When the name is not empty it is written instead of the id.
    std::u16string name;  // empty: numbered by id
    std::uint32_t id = 1;
    std::vector<std::uint32_t> languages;
};

// The counter runs across all entries in listing order, so the k-th leaf listed carries major
// version k. Entries are written in the listed order, not sorted.
ResourceNode versionTree(const std::vector<VersionEntry>& entries)
{
    ResourceNode type;
    // Type 16 is the version resource type.
    type.id = 16;
    std::uint16_t version = 1;
    for (const VersionEntry& e : entries) {
        ResourceNode name;
        name.name = e.name;
        name.id = e.id;
        for (std::uint32_t language : e.languages) {
            ResourceNode leaf;
            leaf.id = language;
            leaf.data = makeVersionBlock(makeFixed(version++, 0, 0, 0));
            name.children.push_back(std::move(leaf));
        }
        type.children.push_back(std::move(name));
    }
    ResourceNode root;
    root.children.push_back(std::move(type));
    return root;
}

// The major version of the block found, 0 when none.
int chosenVersion(const ResourceNode& tree, std::uint16_t userLanguage = 0)
{
    // Default options: a 32-bit program with resources.
    const PeFile pe = buildPe(tree);
    services::pe::MemoryByteSource source(pe.bytes.data(), pe.bytes.size());
    const auto result = services::pe::findFixedFileInfo(source, userLanguage);
    // The major version is the high half of fileVersionMS, which versionTree set to the leaf's
    // number.
    return result.status == VersionLookup::Found ? int(result.fixed.fileVersionMS >> 16) : 0;
}

TEST(PeVersion, OnlyTheResourceNumberedOneCounts)
{
    struct Case {
        const char* name;
        std::vector<VersionEntry> entries;
        int expected;  // the leaf taken, counted from 1 in the order listed; 0 for none
    };
    // "a name and 2 before 1" expects 3 because only the third leaf sits under the number 1. In "1
    // before 3" the first is taken although another numbered entry follows.
    const Case cases[] = {
        {"numbered 1", {{u"", 1, {0x409}}}, 1},
        {"only numbered 2", {{u"", 2, {0x409}}}, 0},
        {"only a name", {{u"VS_VERSION_INFO", 0, {0x409}}}, 0},
        {"a name and 2 before 1", {{u"VERSION", 0, {0x409}}, {u"", 2, {0x409}}, {u"", 1, {0x409}}}, 3},
        {"1 before 3", {{u"", 1, {0x409}}, {u"", 3, {0x409}}}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chosenVersion(versionTree(c.entries)), c.expected) << c.name;
}

TEST(PeVersion, LanguageNeutralThenTheUsersThenUsEnglishThenTheFirst)
{
    struct Case {
        const char* name;
        std::vector<std::uint32_t> languages;
        std::uint16_t user;
        int expected;  // the language taken, counted from 1 in the order listed
    };
    // 0x810 and 0x410 share their low 10 bits, so they count as the same language; 0x809 differs
    // from 0x409 only above them, and so is not taken as the 0x409 fallback. Neutral (0) wins
    // wherever it is listed.
    const Case cases[] = {
        {"neutral wins even listed last", {0x409, 0x407, 0x410, 0x000}, 0x410, 4},
        {"the user's language", {0x407, 0x409, 0x410}, 0x410, 3},
        {"the user's language in another country", {0x407, 0x409, 0x810}, 0x410, 3},
        {"the user's own country first", {0x407, 0x810, 0x410}, 0x410, 3},
        {"English and German for an Italian user: English", {0x407, 0x409}, 0x410, 2},
        {"neither: the first listed", {0x407, 0x40C}, 0x410, 1},
        {"no user language: US English", {0x407, 0x409}, 0, 2},
        {"a German user", {0x409, 0x407}, 0x407, 2},
        {"British English is not US English", {0x407, 0x809}, 0x410, 1},
    };
    // One resource numbered 1, holding one leaf per listed language.
    for (const Case& c : cases)
        EXPECT_EQ(chosenVersion(versionTree({{u"", 1, c.languages}}), c.user), c.expected) << c.name;
}

TEST(PeVersion, FilesThatAreNoExecutablesHaveNoVersionResource)
{
    const std::string text = "[velmarassist]\r\nversione=4.0.0\r\n";
    // An empty file, a bare MZ, a text file and 4096 zero bytes: none has valid headers.
    const std::vector<std::vector<std::uint8_t>> files = {
        {},
        {'M', 'Z'},
        std::vector<std::uint8_t>(text.begin(), text.end()),
        std::vector<std::uint8_t>(4096, 0),
    };
    for (const auto& bytes : files)
        EXPECT_EQ(lookUp(bytes).status, VersionLookup::NoVersionResource) << bytes.size() << " bytes";
}

// Checks that the lookup costs only a few small reads, however large the rest of the file is.
TEST(PeVersion, ReadsOnlyTheHeadersAndTheResourceTree)
{
    // 8 MiB of code before the resources: none of it may be read.
    const PeFile pe = buildVersionedPe(makeFixed(1, 0, 0, 0), {.codeRawSize = 8u << 20});
    CountingSource source(pe.bytes);
    ASSERT_EQ(services::pe::findFixedFileInfo(source).status, VersionLookup::Found);
    // Headers plus the tree and one block fit well under 1 KiB; reading the code would add
    // megabytes.
    EXPECT_LT(source.bytesRead, 1024u);
    EXPECT_LE(source.reads, 16);
    // Everything read lies in the headers or in the resource section.
    const std::uint64_t headersEnd = pe.sectionTable + 2 * 40;
    for (const auto& [begin, end] : source.ranges)
        EXPECT_TRUE(end <= headersEnd || begin >= pe.resourceSection)
            << "read [" << begin << ", " << end << ") touches the code section";
}

}  // namespace
