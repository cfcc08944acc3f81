// The version block, the same in both kinds of executable, and the DOS header that says which
// kind a file is.
#include "services/version/ExecutableBytes.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace services::pe {

bool MemoryByteSource::readAt(std::uint64_t offset, std::span<std::byte> out)
{
    if (offset > bytes_.size() || out.size() > bytes_.size() - offset)
        return false;
    if (!out.empty())
        std::memcpy(out.data(), bytes_.data() + offset, out.size());
    return true;
}

namespace detail {

namespace {

// The version block starts with its lengths and a key "VS_VERSION_INFO": in UTF-16 after a type
// word in the usual form, in single bytes without the type word in the old 16-bit form. Its value,
// the fixed block, follows the key at the next 4-byte boundary.
constexpr char kVersionKey[] = "VS_VERSION_INFO";
constexpr std::size_t kVersionKeyChars = sizeof(kVersionKey);  // with the terminating zero
constexpr std::size_t kWideValueOffset = (6 + 2 * kVersionKeyChars + 3) & ~std::size_t{3};
constexpr std::size_t kNarrowValueOffset = (4 + kVersionKeyChars + 3) & ~std::size_t{3};
constexpr std::size_t kVersionHeadSize = kWideValueOffset + kFixedFileInfoSize;

constexpr std::size_t kDosHeaderSize = 64;
constexpr std::size_t kDosNewHeaderOffset = 0x3C;  // e_lfanew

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

}  // namespace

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

}  // namespace detail

VersionLookupResult findFixedFileInfo(ByteSource& source, std::uint16_t userLanguage)
{
    const detail::Executable executable = detail::readDosHeader(source);
    switch (executable.kind) {
    case detail::NewHeader::Pe: return detail::findInPe(source, executable.headerOffset, userLanguage);
    case detail::NewHeader::Ne: return detail::findInNe(source, executable.headerOffset);
    case detail::NewHeader::None: break;
    }
    return {};
}

}  // namespace services::pe
