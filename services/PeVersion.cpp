#include "services/PeVersion.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

namespace services::pe {

bool MemoryByteSource::readAt(std::uint64_t offset, std::span<std::byte> out)
{
    if (offset > bytes_.size() || out.size() > bytes_.size() - offset)
        return false;
    if (!out.empty())
        std::memcpy(out.data(), bytes_.data() + offset, out.size());
    return true;
}

namespace {

// Layout constants of the formats read here. Offsets are from the start of each structure.
constexpr std::size_t kDosHeaderSize = 64;
constexpr std::size_t kDosNewHeaderOffset = 0x3C;      // e_lfanew
constexpr std::size_t kFileHeaderSize = 4 + 20;          // "PE\0\0" + COFF file header
constexpr std::uint16_t kMagicPe32 = 0x10B;
constexpr std::uint16_t kMagicPe32Plus = 0x20B;
constexpr std::size_t kSectionHeaderSize = 40;
constexpr std::uint32_t kResourceDirectoryIndex = 2;
constexpr std::size_t kResourceDirectorySize = 16;
constexpr std::size_t kResourceEntrySize = 8;
constexpr std::size_t kResourceDataEntrySize = 16;
constexpr std::uint32_t kSubdirectoryBit = 0x80000000u;
constexpr std::uint32_t kVersionResourceType = 16;
constexpr std::uint32_t kVersionResourceId = 1;
constexpr std::uint32_t kLanguageNeutral = 0;
constexpr std::uint32_t kLanguageUsEnglish = 0x409;
constexpr std::uint32_t kPrimaryLanguageMask = 0x3FF;

// The version block starts with its lengths and a key "VS_VERSION_INFO": in UTF-16 after a type
// word in the usual form, in single bytes without the type word in the old 16-bit form. Its value,
// the fixed block, follows the key at the next 4-byte boundary.
constexpr char kVersionKey[] = "VS_VERSION_INFO";
constexpr std::size_t kVersionKeyChars = sizeof(kVersionKey);  // with the terminating zero
constexpr std::size_t kWideValueOffset = (6 + 2 * kVersionKeyChars + 3) & ~std::size_t{3};
constexpr std::size_t kNarrowValueOffset = (4 + kVersionKeyChars + 3) & ~std::size_t{3};
constexpr std::size_t kVersionHeadSize = kWideValueOffset + kFixedFileInfoSize;

std::uint16_t le16(const std::byte* p)
{
    return static_cast<std::uint16_t>(std::to_integer<unsigned>(p[0]) |
                                      (std::to_integer<unsigned>(p[1]) << 8));
}

std::uint32_t le32(const std::byte* p)
{
    return static_cast<std::uint32_t>(le16(p)) | (static_cast<std::uint32_t>(le16(p + 2)) << 16);
}

bool rangeFits(std::uint64_t offset, std::uint64_t length, std::uint64_t total)
{
    return offset <= total && length <= total - offset;
}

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

template <std::size_t N>
bool readFixed(ByteSource& source, std::uint64_t offset, std::array<std::byte, N>& out)
{
    return rangeFits(offset, N, source.size()) && source.readAt(offset, out);
}

// Where the DOS header says the new header lies, and which kind it is.
enum class NewHeader { None, Pe, Ne };

struct Executable {
    NewHeader kind = NewHeader::None;
    std::uint64_t headerOffset = 0;
};

Executable readDosHeader(ByteSource& source)
{
    std::array<std::byte, kDosHeaderSize> dos{};
    if (!readFixed(source, 0, dos) || dos[0] != std::byte{'M'} || dos[1] != std::byte{'Z'})
        return {};
    const std::uint64_t offset = le32(dos.data() + kDosNewHeaderOffset);
    std::array<std::byte, 4> signature{};
    if (!readFixed(source, offset, signature))
        return {};
    if (signature[0] == std::byte{'P'} && signature[1] == std::byte{'E'} && signature[2] == std::byte{0} &&
        signature[3] == std::byte{0})
        return {NewHeader::Pe, offset};
    if (signature[0] == std::byte{'N'} && signature[1] == std::byte{'E'})
        return {NewHeader::Ne, offset};
    return {};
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

bool keyMatches(const std::byte* key, bool wide)
{
    for (std::size_t i = 0; i < kVersionKeyChars; ++i) {
        const auto expected = static_cast<unsigned>(static_cast<unsigned char>(kVersionKey[i]));
        const unsigned actual = wide ? le16(key + 2 * i) : std::to_integer<unsigned>(key[i]);
        if (actual != expected)
            return false;
    }
    return true;
}

// Reads the fixed block from the first bytes of the version resource (`head`, `size` in all).
VersionLookupResult readFixedBlock(std::span<const std::byte> head, std::uint32_t size)
{
    VersionLookupResult result;
    result.status = VersionLookup::NoFixedBlock;
    if (head.size() < 6)
        return result;
    const std::uint16_t blockLength = le16(head.data());
    const std::uint16_t valueLength = le16(head.data() + 2);
    // In the usual form the third word is the value type (0 or 1); in the old form the key's
    // first letter stands there.
    const bool wide = std::to_integer<unsigned>(head[4]) < 0x20;
    const std::size_t keyOffset = wide ? 6 : 4;
    const std::size_t valueOffset = wide ? kWideValueOffset : kNarrowValueOffset;
    const std::size_t valueEnd = valueOffset + kFixedFileInfoSize;
    if (valueEnd > head.size() || valueEnd > size || valueEnd > blockLength ||
        valueLength < kFixedFileInfoSize || !keyMatches(head.data() + keyOffset, wide))
        return result;

    const std::byte* v = head.data() + valueOffset;
    FixedFileInfo& f = result.fixed;
    std::uint32_t* fields[] = {&f.signature,        &f.structVersion,    &f.fileVersionMS,
                               &f.fileVersionLS,    &f.productVersionMS, &f.productVersionLS,
                               &f.fileFlagsMask,    &f.fileFlags,        &f.fileOS,
                               &f.fileType,         &f.fileSubtype,      &f.fileDateMS,
                               &f.fileDateLS};
    for (std::uint32_t* field : fields) {
        *field = le32(v);
        v += 4;
    }
    if (f.signature != kFixedFileInfoSignature) {
        result.fixed = {};
        return result;
    }
    result.status = VersionLookup::Found;
    return result;
}

// The fixed block of the version resource whose `size` bytes start at `offset` in the file.
VersionLookupResult readVersionResource(ByteSource& source, std::uint64_t offset, std::uint64_t size)
{
    VersionLookupResult result;
    // The resource is loaded only when all of its bytes lie in the file.
    if (!rangeFits(offset, size, source.size())) {
        result.status = VersionLookup::ResourceUnreadable;
        return result;
    }
    std::array<std::byte, kVersionHeadSize> head{};
    const std::size_t headSize = static_cast<std::size_t>(std::min<std::uint64_t>(size, head.size()));
    if (!source.readAt(offset, std::span(head.data(), headSize))) {
        result.status = VersionLookup::ResourceUnreadable;
        return result;
    }
    return readFixedBlock(std::span(head.data(), headSize), size);
}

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

// ---- 16-bit (NE) executables ----
//
// The NE header holds, at 0x24, the offset of the resource table from the header itself and,
// at 0x26, that of the resident-name table, which follows it. The resource table is a shift
// count, then one group per type: the type (top bit set: a number; else the offset of a name),
// the number of resources and four reserved bytes, then 12 bytes per resource: its offset and
// length in units of 2^shift bytes, flags, its id (top bit set: a number; else a name) and four
// reserved bytes. A type of 0 ends the table. Version resources have no languages here.

constexpr std::size_t kNeHeaderSize = 64;
constexpr std::size_t kNeResourceTableOffset = 0x24;
constexpr std::size_t kNeResidentNamesOffset = 0x26;
constexpr std::size_t kNeTypeInfoSize = 8;
constexpr std::size_t kNeNameInfoSize = 12;
constexpr std::uint16_t kNeNumbered = 0x8000;
constexpr std::uint16_t kNeVersionType = kNeNumbered | kVersionResourceType;
constexpr std::uint16_t kNeVersionId = kNeNumbered | kVersionResourceId;
// Offsets and lengths are 16-bit counts of 2^shift bytes; a larger shift cannot address a file.
constexpr unsigned kNeMaxShift = 31;

VersionLookupResult findInNe(ByteSource& source, std::uint64_t headerOffset)
{
    VersionLookupResult result;
    std::array<std::byte, kNeHeaderSize> header{};
    if (!readFixed(source, headerOffset, header))
        return result;
    const std::uint16_t tableOffset = le16(header.data() + kNeResourceTableOffset);
    const std::uint16_t residentNames = le16(header.data() + kNeResidentNamesOffset);
    // No resource table: its offset is 0 or that of the table that follows it.
    if (tableOffset == 0 || tableOffset == residentNames)
        return result;

    std::uint64_t at = headerOffset + tableOffset;
    std::array<std::byte, 2> shiftWord{};
    if (!readFixed(source, at, shiftWord))
        return result;
    const unsigned shift = le16(shiftWord.data());
    at += shiftWord.size();

    // Each step moves past at least one type group, and every read must lie in the file, so the
    // walk ends after at most size / 8 groups.
    for (;;) {
        std::array<std::byte, kNeTypeInfoSize> type{};
        if (!readFixed(source, at, type))
            return result;
        const std::uint16_t typeId = le16(type.data());
        if (typeId == 0)
            return result;  // end of the table: no version resource
        const std::uint64_t count = le16(type.data() + 2);
        at += kNeTypeInfoSize;
        if (typeId != kNeVersionType) {
            at += count * kNeNameInfoSize;
            continue;
        }
        // The version type: the resource numbered 1, read a block at a time.
        constexpr std::size_t kBlock = 32;
        std::array<std::byte, kBlock * kNeNameInfoSize> raw{};
        for (std::uint64_t first = 0; first < count; first += kBlock) {
            const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(kBlock, count - first));
            const std::span<std::byte> block(raw.data(), n * kNeNameInfoSize);
            const std::uint64_t blockAt = at + first * kNeNameInfoSize;
            if (!rangeFits(blockAt, block.size(), source.size()) || !source.readAt(blockAt, block))
                return result;
            for (std::size_t i = 0; i < n; ++i) {
                const std::byte* e = block.data() + i * kNeNameInfoSize;
                if (le16(e + 6) != kNeVersionId)
                    continue;
                const std::uint64_t offset = std::uint64_t{le16(e)} << std::min(shift, kNeMaxShift);
                const std::uint64_t length = std::uint64_t{le16(e + 2)} << std::min(shift, kNeMaxShift);
                if (length == 0)
                    return result;
                if (shift > kNeMaxShift) {
                    result.status = VersionLookup::ResourceUnreadable;
                    return result;
                }
                return readVersionResource(source, offset, length);
            }
        }
        return result;  // the version type holds no resource numbered 1
    }
}

}  // namespace

VersionLookupResult findFixedFileInfo(ByteSource& source, std::uint16_t userLanguage)
{
    const Executable executable = readDosHeader(source);
    switch (executable.kind) {
    case NewHeader::Pe: return findInPe(source, executable.headerOffset, userLanguage);
    case NewHeader::Ne: return findInNe(source, executable.headerOffset);
    case NewHeader::None: break;
    }
    return {};
}

}  // namespace services::pe
