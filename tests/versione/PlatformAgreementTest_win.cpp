// The project's own reader of version resources against the platform's (GetFileVersionInfoW,
// VerQueryValueW): the same files, the same outcome and the same fixed block.

#include "NeWriter.h"
#include "PeWriter.h"
#include "services/version/Versione.h"
#include "services/version/VersionLookup.h"
#include "support/TempFolder.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace {

using services::pe::FixedFileInfo;
using services::pe::VersionLookup;

// Serves a fixture's bytes from memory, so our reader sees exactly the bytes that the platform
// later reads from the written file.
class MemorySource final : public services::pe::ByteSource {
public:
    explicit MemorySource(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
    std::uint64_t size() const override { return bytes_.size(); }
    bool readAt(std::uint64_t offset, std::span<std::byte> out) override
    {
        // Refuses any read that runs past the end. Comparing the length with size minus offset,
        // rather than offset plus length with size, means no sum can wrap around. For example,
        // with 0x400 bytes, a 16-byte read at 0x3F8 fails because 16 > 8.
        if (offset > bytes_.size() || out.size() > bytes_.size() - offset)
            return false;
        std::memcpy(out.data(), bytes_.data() + offset, out.size());
        return true;
    }

private:
    // This is a reference, not a copy, so the vector must outlive the source. Here the fixture
    // outlives it within each loop pass.
    const std::vector<std::uint8_t>& bytes_;
};

struct Fixture {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

// Works on a copy of the block and replaces only flags, OS, type and subtype, so the versions set
// by makeFixed stay as they are.
FixedFileInfo withFields(FixedFileInfo fixed, std::uint32_t flags, std::uint32_t os, std::uint32_t type,
                         std::uint32_t subtype)
{
    fixed.fileFlags = flags;
    fixed.fileOS = os;
    fixed.fileType = type;
    fixed.fileSubtype = subtype;
    return fixed;
}

// The files both readers get: PE files that differ in bitness, kind, flags, OS, type and code
// size, plus a PE without a resource directory, a 16-bit file and a plain text file.
std::vector<Fixture> fixtures()
{
    using namespace pefixture;
    std::vector<Fixture> all;
    // Each PE case is the standard tree around one version block. Default options give a 32-bit
    // program with resources.
    const auto pe = [&](std::string name, const FixedFileInfo& fixed, PeOptions options = {}) {
        all.push_back({std::move(name), buildVersionedPe(fixed, options).bytes});
    };
    pe("3.5.8.4", makeFixed(3, 5, 8, 4));
    pe("2.1.35.7, 64-bit", makeFixed(2, 1, 35, 7), {.pe64 = true});
    // Every half is at or above 0x8000 except the last, so any sign slip in reading or formatting
    // shows up.
    pe("halves with the top bit", makeFixed(0x8000, 0xFFFF, 0x8001, 0));
    pe("a DLL", withFields(makeFixed(1, 0, 0, 0), 0, 0x00040004, 2, 0), {.library = true});
    pe("Debug PreRel, NT-Win32", withFields(makeFixed(1, 2, 3, 4), 0x03, 0x00040004, 1, 0));
    pe("Special, Win32 without NT", withFields(makeFixed(1, 2, 3, 4), 0x20, 0x00000004, 1, 0));
    pe("a network driver", withFields(makeFixed(5, 0, 0, 1), 0, 0x00040004, 3, 6));
    pe("a driver of sub-type 11", withFields(makeFixed(5, 0, 0, 1), 0, 0x00040004, 3, 11));
    // 0x10000 bytes of code put ".rsrc" 64 KiB into the file.
    pe("a large code section", makeFixed(7, 7, 7, 7), {.codeRawSize = 0x10000});
    // An empty tree with withResources false leaves the resource data directory unset.
    all.push_back({"without resources", buildPe({}, {.withResources = false}).bytes});
    all.push_back({"a 16-bit executable", buildVersionedNe(makeFixed(1, 2, 3, 4)).bytes});
    const std::string text = "[1]\nnome=not a program\n";
    all.push_back({"a text file", std::vector<std::uint8_t>(text.begin(), text.end())});
    return all;
}

TEST(VersionAgreement, OurReaderAndThePlatformsFindTheSameFixedBlock)
{
    testsupport::TempFolder folder;
    int index = 0;
    for (const Fixture& fixture : fixtures()) {
        SCOPED_TRACE(fixture.name);
        // Each file is named from its index, so no fixture overwrites another.
        const QString path = folder.file(QStringLiteral("fixture%1.exe").arg(index++));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(fixture.bytes.data()), qint64(fixture.bytes.size()));
        file.close();

        MemorySource source(fixture.bytes);
        // Both readers get the same language, 0x410, which LanguageIdOf gives for it_IT.
        const services::pe::VersionLookupResult ours = services::pe::findFixedFileInfo(source, 0x410);
        const services::pe::VersionLookupResult platform = services::LookUpFixedFileInfo(path, 0x410);
        const bool ourFound = ours.status == VersionLookup::Found;
        const bool platformFound = platform.status == VersionLookup::Found;
        // Only found against not found is compared. Two readers that fail in different ways still
        // agree.
        EXPECT_EQ(ourFound, platformFound);
        if (ourFound && platformFound) {
            // The seven texts, and the block they come from.
            EXPECT_EQ(services::FormatFileVersion(ours.fixed), services::FormatFileVersion(platform.fixed));
            // The raw words are compared as well because the formatted record carries no dates.
            EXPECT_EQ(ours.fixed.fileVersionMS, platform.fixed.fileVersionMS);
            EXPECT_EQ(ours.fixed.fileVersionLS, platform.fixed.fileVersionLS);
            EXPECT_EQ(ours.fixed.fileDateMS, platform.fixed.fileDateMS);
            EXPECT_EQ(ours.fixed.fileDateLS, platform.fixed.fileDateLS);
        }
    }
}

}  // namespace
