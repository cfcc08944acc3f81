// The version resource of 32- and 64-bit (PE) executables: headers, section table and the
// resource tree down to the version block.
#include "services/version/ExecutableBytes.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

namespace services::pe::detail {

namespace {

// Layout constants of the PE format. Offsets are from the start of each structure.
constexpr std::size_t kFileHeaderSize = 4 + 20;          // "PE\0\0" + COFF file header
constexpr std::uint16_t kMagicPe32 = 0x10B;
constexpr std::uint16_t kMagicPe32Plus = 0x20B;
constexpr std::size_t kSectionHeaderSize = 40;
constexpr std::uint32_t kResourceDirectoryIndex = 2;
constexpr std::size_t kResourceDirectorySize = 16;
constexpr std::size_t kResourceEntrySize = 8;
constexpr std::size_t kResourceDataEntrySize = 16;
constexpr std::uint32_t kSubdirectoryBit = 0x80000000u;
constexpr std::uint32_t kLanguageNeutral = 0;
constexpr std::uint32_t kLanguageUsEnglish = 0x409;
constexpr std::uint32_t kPrimaryLanguageMask = 0x3FF;

struct Section {
    std::uint32_t virtualAddress = 0;
    std::uint32_t virtualSize = 0;
    std::uint32_t rawSize = 0;
    std::uint32_t rawOffset = 0;

    // Whether `rva` falls inside the section as the loader lays it out.
    bool contains(std::uint32_t rva) const
    {
        const std::uint32_t extent = virtualSize != 0 ? virtualSize : rawSize;
        return rva >= virtualAddress && rva - virtualAddress < extent;
    }
};

// The parts of the PE headers that the resource lookup needs.
struct Image {
    std::uint32_t resourceRva = 0;
    std::uint32_t resourceSize = 0;
    std::vector<Section> sections;

    // The section holding `rva`, if any.
    const Section* sectionOf(std::uint32_t rva) const
    {
        for (const Section& s : sections)
            if (s.contains(rva))
                return &s;
        return nullptr;
    }
};

// File offset of `length` bytes at `rva` inside `section`, when they all lie in the bytes that the
// file holds for it (the rest of a section exists only in memory, filled with zeros).
std::optional<std::uint64_t> fileOffsetIn(const Section& section, std::uint64_t rva,
                                          std::uint64_t length)
{
    if (rva < section.virtualAddress)
        return std::nullopt;
    const std::uint64_t delta = rva - section.virtualAddress;
    if (!rangeFits(delta, length, section.rawSize))
        return std::nullopt;
    return std::uint64_t{section.rawOffset} + delta;
}

std::optional<Image> readImageHeaders(ByteSource& source, std::uint64_t peOffset)
{
    std::array<std::byte, kFileHeaderSize> file{};
    if (!readFixed(source, peOffset, file))
        return std::nullopt;
    const std::size_t sectionCount = le16(file.data() + 4 + 2);
    const std::size_t optionalSize = le16(file.data() + 4 + 16);
    const std::uint64_t optionalOffset = peOffset + kFileHeaderSize;

    // Optional header: its magic says where the data directories start.
    // Up to the resource entry of the data directories, whose count sits at 92 (PE32) or 108
    // (PE32+), followed by the directories of 8 bytes each.
    std::array<std::byte, 108 + 4 + 8 * (kResourceDirectoryIndex + 1)> optional{};
    std::array<std::byte, 2> magicBytes{};
    if (!readFixed(source, optionalOffset, magicBytes))
        return std::nullopt;
    std::size_t countOffset = 0;
    switch (le16(magicBytes.data())) {
    case kMagicPe32: countOffset = 92; break;
    case kMagicPe32Plus: countOffset = 108; break;
    default: return std::nullopt;
    }
    const std::size_t directoriesOffset = countOffset + 4;
    const std::size_t resourceEntryOffset = directoriesOffset + 8 * kResourceDirectoryIndex;
    const std::size_t needed = resourceEntryOffset + 8;
    if (optionalSize < needed || !rangeFits(optionalOffset, needed, source.size()) ||
        !source.readAt(optionalOffset, std::span(optional.data(), needed)))
        return std::nullopt;
    if (le32(optional.data() + countOffset) <= kResourceDirectoryIndex)
        return std::nullopt;

    Image image;
    image.resourceRva = le32(optional.data() + resourceEntryOffset);
    image.resourceSize = le32(optional.data() + resourceEntryOffset + 4);
    if (image.resourceRva == 0 || image.resourceSize == 0 || sectionCount == 0)
        return std::nullopt;

    // Section table, read in one piece once it is known to lie in the file.
    const std::uint64_t tableOffset = optionalOffset + optionalSize;
    const std::size_t tableSize = sectionCount * kSectionHeaderSize;
    if (!rangeFits(tableOffset, tableSize, source.size()))
        return std::nullopt;
    std::vector<std::byte> table(tableSize);
    if (!source.readAt(tableOffset, table))
        return std::nullopt;
    image.sections.reserve(sectionCount);
    for (std::size_t i = 0; i < sectionCount; ++i) {
        const std::byte* h = table.data() + i * kSectionHeaderSize;
        image.sections.push_back({le32(h + 12), le32(h + 8), le32(h + 16), le32(h + 20)});
    }
    return image;
}

// Reads the resource tree. Every offset in it is relative to the tree's root; the tree is read
// from the section that holds the root and must lie in that section's bytes in the file.
class ResourceTree {
public:
    ResourceTree(ByteSource& source, std::uint32_t rootRva, const Section& section)
        : source_(source), rootRva_(rootRva), section_(section)
    {
    }

    struct Entry {
        std::uint32_t name = 0;
        std::uint32_t target = 0;
        bool isDirectory() const { return (target & kSubdirectoryBit) != 0; }
        std::uint32_t offset() const { return target & ~kSubdirectoryBit; }
    };

    // Number of entries (named and numbered together) of the directory at `offset`.
    std::optional<std::size_t> entryCount(std::uint32_t offset)
    {
        std::array<std::byte, kResourceDirectorySize> dir{};
        if (!read(offset, dir))
            return std::nullopt;
        return std::size_t{le16(dir.data() + 12)} + le16(dir.data() + 14);
    }

    // Calls f(entry) for each of the directory's `count` entries in order until f returns true;
    // false when an entry does not lie in the section. Entries are read a block at a time, so a
    // directory with thousands of entries costs few reads.
    template <class F>
    bool forEachEntry(std::uint32_t directoryOffset, std::size_t count, F&& f)
    {
        constexpr std::size_t kBlock = 32;
        std::array<std::byte, kBlock * kResourceEntrySize> raw{};
        for (std::size_t first = 0; first < count; first += kBlock) {
            const std::size_t n = std::min(kBlock, count - first);
            const std::span<std::byte> block(raw.data(), n * kResourceEntrySize);
            const auto at = fileOffsetIn(section_, std::uint64_t{rootRva_} + entryOffset(directoryOffset, first),
                                         block.size());
            if (!at || !rangeFits(*at, block.size(), source_.size()) || !source_.readAt(*at, block))
                return false;
            for (std::size_t i = 0; i < n; ++i) {
                const std::byte* e = block.data() + i * kResourceEntrySize;
                if (f(Entry{le32(e), le32(e + 4)}))
                    return true;
            }
        }
        return true;
    }

    // The first of the directory's `count` entries whose name is the number `id`. Named and
    // numbered entries are searched alike: a name's entry has its top bit set and so never
    // equals a number.
    std::optional<Entry> findNumbered(std::uint32_t directoryOffset, std::size_t count, std::uint32_t id)
    {
        std::optional<Entry> found;
        forEachEntry(directoryOffset, count, [&](const Entry& e) {
            if (e.name == id)
                found = e;
            return found.has_value();
        });
        return found;
    }

    // Relative address and size that the data entry at `offset` names.
    std::optional<std::pair<std::uint32_t, std::uint32_t>> dataEntry(std::uint32_t offset)
    {
        std::array<std::byte, kResourceDataEntrySize> raw{};
        if (!read(offset, raw))
            return std::nullopt;
        return std::pair{le32(raw.data()), le32(raw.data() + 4)};
    }

private:
    static std::uint64_t entryOffset(std::uint32_t directoryOffset, std::size_t index)
    {
        return std::uint64_t{directoryOffset} + kResourceDirectorySize + index * kResourceEntrySize;
    }

    template <std::size_t N>
    bool read(std::uint64_t offset, std::array<std::byte, N>& out)
    {
        const auto at = fileOffsetIn(section_, std::uint64_t{rootRva_} + offset, N);
        return at && readFixed(source_, *at, out);
    }

    ByteSource& source_;
    std::uint32_t rootRva_;
    const Section& section_;
};

// How well a language entry suits: lower is better.
int languageRank(std::uint32_t language, std::uint16_t userLanguage)
{
    if (language == kLanguageNeutral)
        return 0;
    if (userLanguage != kLanguageNeutral && language == userLanguage)
        return 1;
    if (userLanguage != kLanguageNeutral && language <= 0xFFFF &&
        (language & kPrimaryLanguageMask) == (userLanguage & kPrimaryLanguageMask))
        return 2;
    if (language == kLanguageUsEnglish)
        return 3;
    return 4;  // any other: the first listed
}

// Finds the version resource as the platform's version functions do: type 16, the resource
// numbered 1 (another number or a name does not count), and of its languages the neutral one,
// else the user's, else US English, else the first listed.
std::optional<std::pair<std::uint32_t, std::uint32_t>> findVersionResource(ByteSource& source,
                                                                           const Image& image,
                                                                           std::uint16_t userLanguage)
{
    const Section* section = image.sectionOf(image.resourceRva);
    if (section == nullptr)
        return std::nullopt;
    ResourceTree tree(source, image.resourceRva, *section);

    const auto types = tree.entryCount(0);
    if (!types)
        return std::nullopt;
    const auto type = tree.findNumbered(0, *types, kVersionResourceType);
    if (!type || !type->isDirectory())
        return std::nullopt;

    const auto names = tree.entryCount(type->offset());
    if (!names)
        return std::nullopt;
    const auto name = tree.findNumbered(type->offset(), *names, kVersionResourceId);
    if (!name || !name->isDirectory())
        return std::nullopt;

    const auto languages = tree.entryCount(name->offset());
    if (!languages)
        return std::nullopt;
    std::optional<ResourceTree::Entry> best;
    int bestRank = 5;
    const bool complete = tree.forEachEntry(name->offset(), *languages, [&](const ResourceTree::Entry& e) {
        const int rank = languageRank(e.name, userLanguage);
        if (rank < bestRank) {
            best = e;
            bestRank = rank;
        }
        return bestRank == 0;  // nothing beats the neutral language
    });
    if (!complete || !best || best->isDirectory())
        return std::nullopt;
    return tree.dataEntry(best->offset());
}

}  // namespace

VersionLookupResult findInPe(ByteSource& source, std::uint64_t headerOffset, std::uint16_t userLanguage)
{
    VersionLookupResult result;
    const auto image = readImageHeaders(source, headerOffset);
    if (!image)
        return result;
    const auto resource = findVersionResource(source, *image, userLanguage);
    if (!resource || resource->second == 0)
        return result;
    const auto [dataRva, dataSize] = *resource;
    const Section* section = image->sectionOf(dataRva);
    const auto at = section ? fileOffsetIn(*section, dataRva, dataSize) : std::nullopt;
    if (!at) {
        result.status = VersionLookup::ResourceUnreadable;
        return result;
    }
    return readVersionResource(source, *at, dataSize);
}

}  // namespace services::pe::detail
