// The version resource of 16-bit (NE) executables.
#include "services/version/ExecutableBytes.h"

#include <algorithm>
#include <span>

namespace services::pe::detail {

// The NE header holds, at 0x24, the offset of the resource table from the header itself and,
// at 0x26, that of the resident-name table, which follows it. The resource table is a shift
// count, then one group per type: the type (top bit set: a number; else the offset of a name),
// the number of resources and four reserved bytes, then 12 bytes per resource: its offset and
// length in units of 2^shift bytes, flags, its id (top bit set: a number; else a name) and four
// reserved bytes. A type of 0 ends the table. Version resources have no languages here.

namespace {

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

}  // namespace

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

}  // namespace services::pe::detail
