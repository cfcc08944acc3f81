#pragma once
// Finds the fixed version block of a Windows executable without any Windows interface: 32- and
// 64-bit (PE) programs and libraries through their headers, section table and resource directory,
// 16-bit (NE) ones through their resource table. The version resource is the one the platform's
// version functions use: type 16, numbered 1; a PE file may hold it in several languages, of
// which the neutral one counts, else the user's, else US English, else the first listed.
//
// The parser reads through a ByteSource that hands out bounded ranges, so it touches only the
// headers and the resource structures it needs (a few hundred bytes in a usual file) however
// large the file is, and every offset and size taken from the file is checked against the
// file's size before it is used. It depends on nothing but the
// standard library so that a fuzzer can drive it with a plain byte buffer.

#include <cstddef>
#include <cstdint>
#include <span>

namespace services::pe {

// Random access to a file's bytes.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Total length in bytes.
    virtual std::uint64_t size() const = 0;
    // Copies exactly `length` bytes starting at `offset` into `out`; false when the range is not
    // wholly inside the source or the bytes cannot be read.
    virtual bool readAt(std::uint64_t offset, std::span<std::byte> out) = 0;
};

// A source over bytes already in memory (tests and the fuzzer). Does not own them.
class MemoryByteSource final : public ByteSource {
public:
    explicit MemoryByteSource(std::span<const std::byte> bytes) : bytes_(bytes) {}
    MemoryByteSource(const std::uint8_t* data, std::size_t length)
        : bytes_(reinterpret_cast<const std::byte*>(data), length)
    {
    }
    std::uint64_t size() const override { return bytes_.size(); }
    bool readAt(std::uint64_t offset, std::span<std::byte> out) override;

private:
    std::span<const std::byte> bytes_;
};

inline constexpr std::uint32_t kFixedFileInfoSignature = 0xFEEF04BDu;
inline constexpr std::size_t kFixedFileInfoSize = 52;

// The fixed version block: thirteen 32-bit little-endian values, in file order.
struct FixedFileInfo {
    std::uint32_t signature = 0;
    std::uint32_t structVersion = 0;
    std::uint32_t fileVersionMS = 0;
    std::uint32_t fileVersionLS = 0;
    std::uint32_t productVersionMS = 0;
    std::uint32_t productVersionLS = 0;
    std::uint32_t fileFlagsMask = 0;
    std::uint32_t fileFlags = 0;
    std::uint32_t fileOS = 0;
    std::uint32_t fileType = 0;
    std::uint32_t fileSubtype = 0;
    std::uint32_t fileDateMS = 0;
    std::uint32_t fileDateLS = 0;
};

enum class VersionLookup {
    Found,              // `fixed` holds the block
    NoVersionResource,  // not an executable, unreadable, no resources, no version resource or an empty one
    ResourceUnreadable, // the version resource is listed but its bytes do not lie in the file
    NoFixedBlock,       // the version resource holds no well-formed fixed version block
};

struct VersionLookupResult {
    VersionLookup status = VersionLookup::NoVersionResource;
    FixedFileInfo fixed;
};

// `userLanguage` is the user's language identifier (Italian is 0x410), 0 for none.
VersionLookupResult findFixedFileInfo(ByteSource& source, std::uint16_t userLanguage = 0);

}  // namespace services::pe
