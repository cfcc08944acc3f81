#pragma once
// A byte vector written at chosen offsets in little-endian order, growing (zero-filled) as the
// fixtures' executable writers lay out headers and tables.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pefixture {

struct ByteBuffer {
    std::vector<std::uint8_t>& bytes;

    void ensure(std::size_t end)
    {
        if (bytes.size() < end)
            bytes.resize(end, 0);
    }
    void put8(std::size_t at, std::uint8_t v)
    {
        ensure(at + 1);
        bytes[at] = v;
    }
    void put16(std::size_t at, std::uint16_t v)
    {
        put8(at, static_cast<std::uint8_t>(v));
        put8(at + 1, static_cast<std::uint8_t>(v >> 8));
    }
    void put32(std::size_t at, std::uint32_t v)
    {
        put16(at, static_cast<std::uint16_t>(v));
        put16(at + 2, static_cast<std::uint16_t>(v >> 16));
    }
    void putBytes(std::size_t at, const std::vector<std::uint8_t>& data)
    {
        ensure(at + data.size());
        std::copy(data.begin(), data.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    }
};

}  // namespace pefixture
