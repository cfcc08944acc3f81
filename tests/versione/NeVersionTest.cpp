// The parser on 16-bit (NE) executables: the resource table down to the version resource, and
// files damaged at every structure it reads, each of which must end in the right outcome without
// reading outside the file.

#include "NeWriter.h"

#include "services/version/PeVersion.h"

#include <gtest/gtest.h>

#include <functional>

using namespace pefixture;
using services::pe::VersionLookup;

namespace {

// Fails any read outside the file.
class BoundedSource final : public services::pe::ByteSource {
public:
    // Every read is passed on to the wrapped in-memory source, so the parser sees the same results
    // as in normal use; only the outside counter is added.
    explicit BoundedSource(const std::vector<std::uint8_t>& bytes) : inner_(bytes.data(), bytes.size()) {}
    std::uint64_t size() const override { return inner_.size(); }
    bool readAt(std::uint64_t offset, std::span<std::byte> out) override
    {
        // Tests offset against the size first and then compares against the room left, so offset +
        // out.size() is never computed and cannot wrap. With 100 bytes, reading 8 at offset 96
        // gives 8 > 4 and counts as outside.
        if (offset > size() || out.size() > size() - offset)
            ++outside;
        return inner_.readAt(offset, out);
    }
    // Reads that reached past the end of the file; every test expects 0.
    int outside = 0;

private:
    services::pe::MemoryByteSource inner_;
};

// Builds the same file at three alignments (16-, 1- and 512-byte units) and asks with no user
// language and with 0x410. makeFixed(3, 10, 0, 7) packs to 0x0003000A and 0x00000007, which the
// assertions check.
TEST(NeVersion, FindsTheVersionResourceNumberedOne)
{
    // The decoys under the resource named "VERSION" and the one numbered 2 carry 9.9.9.9, and the
    // user's language plays no part: 16-bit resources have none.
    FixedFileInfo fixed = makeFixed(3, 10, 0, 7);
    // fileOS and fileFlags differ from makeFixed's values (0x00040004 and flags left unset), so a
    // match shows the fields were read from this block.
    fixed.fileOS = 0x00010001;
    fixed.fileFlags = 0x02;
    for (unsigned shift : {4u, 0u, 9u}) {
        SCOPED_TRACE(shift);
        const NeFile ne = buildNe(standardNeTypes(makeVersionBlock(fixed, true),
                                                  makeVersionBlock(makeFixed(9, 9, 9, 9), true)),
                                  shift);
        // Both languages must give the same block, since 16-bit resources carry no language.
        for (std::uint16_t user : {0, 0x410}) {
            BoundedSource source(ne.bytes);
            const auto result = services::pe::findFixedFileInfo(source, user);
            ASSERT_EQ(result.status, VersionLookup::Found);
            EXPECT_EQ(result.fixed.fileVersionMS, 0x0003000Au);
            EXPECT_EQ(result.fixed.fileVersionLS, 0x00000007u);
            EXPECT_EQ(result.fixed.fileOS, 0x00010001u);
            EXPECT_EQ(result.fixed.fileFlags, 0x02u);
            EXPECT_EQ(source.outside, 0);
        }
    }
}

// Each damage must give its own outcome: NoVersionResource for the headers and table,
// ResourceUnreadable for the data's placement, NoFixedBlock for the block's content.
TEST(NeVersion, DamagedFilesGiveTheRightOutcome)
{
    struct Case {
        const char* name;
        std::function<void(NeFile&)> damage;
        VersionLookup expected;
    };
    // Where the third type group (the version type) and its three entries start.
    const std::size_t versionType = 2 + 20 + 20;
    // Each case damages one structure of the standard file; the numbers follow its layout. The
    // version type's resource count sits at resourceTable + 2 + 2, set to 0xFFFF by one case.
    // 0x8011 is type number 17. 94 is the table offset of the name "VERSION" (88 + 6). With shift
    // 4 the first resource's offset word is 0x10 (byte 0x100), so shift 20 moves it to 16 MiB and
    // shift 40 further still. An offset or length word of 0xFFFF counts 16-byte units, about 1
    // MiB. The narrow block is 72 bytes, so a length of 60 cannot hold the fixed part.
    const Case cases[] = {
        {"no NE signature", [](NeFile& n) { n.bytes[n.header + 1] = 'X'; }, VersionLookup::NoVersionResource},
        {"NE header cut short", [](NeFile& n) { n.bytes.resize(n.header + 0x20); }, VersionLookup::NoVersionResource},
        {"no resource table", [](NeFile& n) { n.put16(n.header + 0x24, 0); }, VersionLookup::NoVersionResource},
        {"resource table where the resident names are",
         [](NeFile& n) { n.put16(n.header + 0x24, n.get16(n.header + 0x26)); },
         VersionLookup::NoVersionResource},
        {"resource table beyond the end", [](NeFile& n) { n.put16(n.header + 0x24, 0xFFF0); },
         VersionLookup::NoVersionResource},
        {"a type claiming more resources than the file holds",
         [](NeFile& n) { n.put16(n.resourceTable + 2 + 2, 0xFFFF); }, VersionLookup::NoVersionResource},
        {"file ending inside the table", [](NeFile& n) { n.bytes.resize(n.resourceTable + versionType + 4); },
         VersionLookup::NoVersionResource},
        {"no version type", [=](NeFile& n) { n.put16(n.resourceTable + versionType, 0x8011); },
         VersionLookup::NoVersionResource},
        {"version type given by name", [=](NeFile& n) { n.put16(n.resourceTable + versionType, 94); },
         VersionLookup::NoVersionResource},
        {"version resource numbered 3", [](NeFile& n) { n.put16(n.markedEntry + 6, 0x8003); },
         VersionLookup::NoVersionResource},
        {"version resource given by name", [](NeFile& n) { n.put16(n.markedEntry + 6, 94); },
         VersionLookup::NoVersionResource},
        {"empty data", [](NeFile& n) { n.put16(n.markedEntry + 2, 0); }, VersionLookup::NoVersionResource},
        // The version data itself.
        {"data beyond the end", [](NeFile& n) { n.put16(n.markedEntry, 0xFFFF); }, VersionLookup::ResourceUnreadable},
        {"data running past the end", [](NeFile& n) { n.put16(n.markedEntry + 2, 0xFFFF); },
         VersionLookup::ResourceUnreadable},
        {"alignment beyond any file", [](NeFile& n) { n.put16(n.resourceTable, 40); },
         VersionLookup::ResourceUnreadable},
        {"alignment moving the data past the end", [](NeFile& n) { n.put16(n.resourceTable, 20); },
         VersionLookup::ResourceUnreadable},
        // The fixed block: refused as the 32-bit path refuses it.
        {"block length shorter than its fixed part", [](NeFile& n) { n.put16(n.markedData, 60); },
         VersionLookup::NoFixedBlock},
        {"no value", [](NeFile& n) { n.put16(n.markedData + 2, 0); }, VersionLookup::NoFixedBlock},
        {"wrong key", [](NeFile& n) { n.bytes[n.markedData + 4] = 'W'; }, VersionLookup::NoFixedBlock},
        {"wrong signature", [](NeFile& n) { n.bytes[n.markedData + 20] = 0xBC; }, VersionLookup::NoFixedBlock},
    };
    // A fresh file is built for every case, so one case's damage never carries into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NeFile ne = buildVersionedNe(makeFixed(1, 2, 3, 4));
        c.damage(ne);
        BoundedSource source(ne.bytes);
        // Uses the default user language; the 16-bit path ignores it anyway.
        const auto result = services::pe::findFixedFileInfo(source);
        EXPECT_EQ(result.status, c.expected);
        EXPECT_EQ(source.outside, 0);
        // A failed lookup must not pass on a partly copied block: the signature stays 0.
        if (result.status != VersionLookup::Found) {
            EXPECT_EQ(result.fixed.signature, 0u);
        }
    }
}

}  // namespace
