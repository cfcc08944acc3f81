#pragma once
// Pieces shared by the readers of 32/64-bit (PE) and 16-bit (NE) executables: little-endian
// fields, bounds-checked reads, the resource numbers of the version resource and the reader of
// the version block itself, which has the same layout in both kinds of file.

#include "services/version/PeVersion.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace services::pe::detail {

constexpr std::uint32_t kVersionResourceType = 16;
constexpr std::uint32_t kVersionResourceId = 1;

inline std::uint16_t le16(const std::byte* p)
{
    return static_cast<std::uint16_t>(std::to_integer<unsigned>(p[0]) |
                                      (std::to_integer<unsigned>(p[1]) << 8));
}

inline std::uint32_t le32(const std::byte* p)
{
    return static_cast<std::uint32_t>(le16(p)) | (static_cast<std::uint32_t>(le16(p + 2)) << 16);
}

inline bool rangeFits(std::uint64_t offset, std::uint64_t length, std::uint64_t total)
{
    return offset <= total && length <= total - offset;
}

template <std::size_t N>
bool readFixed(ByteSource& source, std::uint64_t offset, std::array<std::byte, N>& out)
{
    return rangeFits(offset, N, source.size()) && source.readAt(offset, out);
}

// The fixed block of the version resource whose `size` bytes start at `offset` in the file.
VersionLookupResult readVersionResource(ByteSource& source, std::uint64_t offset, std::uint64_t size);

// Where the DOS header says the new header lies, and which kind it is.
enum class NewHeader { None, Pe, Ne };

struct Executable {
    NewHeader kind = NewHeader::None;
    std::uint64_t headerOffset = 0;
};

Executable readDosHeader(ByteSource& source);

VersionLookupResult findInPe(ByteSource& source, std::uint64_t headerOffset, std::uint16_t userLanguage);
VersionLookupResult findInNe(ByteSource& source, std::uint64_t headerOffset);

}  // namespace services::pe::detail
