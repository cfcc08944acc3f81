#pragma once
// Writes small but well-formed 16-bit Windows (NE) executables with a resource table, for the
// version reader's tests and fuzzing seeds: a DOS header, the NE header, the resource table with
// its types and resources, the resident-name table, then the resources' data, each at a multiple
// of the table's alignment. Offsets of the interesting structures are returned so that tests can
// damage them.

#include "PeWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pefixture {

struct NeResource {
    std::uint16_t id = 0;     // the table's id word: 0x8000 | number, or the offset of a name
    std::vector<std::uint8_t> data;
    bool marked = false;      // the resource whose entry and data offsets are reported
};

struct NeType {
    std::uint16_t id = 0;     // 0x8000 | number, or the offset of a name
    std::vector<NeResource> resources;
};

struct NeFile {
    std::vector<std::uint8_t> bytes;
    std::size_t header = 0;          // the NE header
    std::size_t resourceTable = 0;   // its shift count; the first type follows
    std::size_t markedEntry = 0;     // the marked resource's 12-byte entry
    std::size_t markedData = 0;      // its data

    void put16(std::size_t offset, std::uint16_t value);
    std::uint16_t get16(std::size_t offset) const;
};

NeFile buildNe(const std::vector<NeType>& types, unsigned shift = 4);

// The usual table: icons (0x8003), a named type, then the version type (0x8010) with a named
// resource and the resources numbered 2 and 1, in that order. The one numbered 1 carries `block`
// and is marked; the others carry `decoy`.
std::vector<NeType> standardNeTypes(const std::vector<std::uint8_t>& block, const std::vector<std::uint8_t>& decoy);

// A complete file with the usual table around one version block in the 16-bit form.
NeFile buildVersionedNe(const FixedFileInfo& fixed);

}  // namespace pefixture
