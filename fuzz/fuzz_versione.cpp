// Drives the version parser with arbitrary bytes standing for a file: 32- and 64-bit (PE) and
// 16-bit (NE) executables alike. The user's language is taken from the input's last two bytes,
// so that the choice among a resource's languages is explored too. Besides the sanitizers' own
// checks it asserts the parser's promises: it never reads outside the file, never asks for a
// range larger than the file, and reports a found block only with the right signature.

#include "services/version/PeVersion.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// A memory source that also checks every request the parser makes.
class CheckingSource final : public services::pe::ByteSource {
public:
    CheckingSource(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint64_t size() const override { return size_; }
    bool readAt(std::uint64_t offset, std::span<std::byte> out) override
    {
        // The parser checks ranges before it reads; a request outside the file is a fault.
        if (offset > size_ || out.size() > size_ - offset)
            std::abort();
        if (!out.empty())
            std::memcpy(out.data(), data_ + offset, out.size());
        return true;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::uint16_t language = size >= 2 ? static_cast<std::uint16_t>(data[size - 2] | (data[size - 1] << 8)) : 0;
    CheckingSource source(data, size);
    const auto result = services::pe::findFixedFileInfo(source, language);
    if (result.status == services::pe::VersionLookup::Found &&
        result.fixed.signature != services::pe::kFixedFileInfoSignature)
        std::abort();

    // The same bytes through the plain memory source must give the same answer.
    services::pe::MemoryByteSource plain(data, size);
    if (services::pe::findFixedFileInfo(plain, language).status != result.status)
        std::abort();
    return 0;
}
