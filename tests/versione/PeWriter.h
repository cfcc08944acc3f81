#pragma once
// Writes small but well-formed Windows PE files (32- and 64-bit) with a resource section, for the
// version reader's tests, benchmark and fuzzing seeds. The layout follows what linkers produce:
// headers, a code section, then ".rsrc" with the directory tree, data entries, name strings and
// data blobs. Offsets of the interesting structures are returned so that tests can damage them.

#include "services/version/PeVersion.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pefixture {

using services::pe::FixedFileInfo;

// A node of the resource tree: a directory when it has children, otherwise a leaf with data.
struct ResourceNode {
    std::u16string name;  // empty: the node is numbered by `id`
    std::uint32_t id = 0;
    std::vector<ResourceNode> children;
    std::vector<std::uint8_t> data;
    bool marked = false;  // the leaf whose data entry and blob offsets are reported
};

// A fixed block with the signature and structure version 1.0 set and the given versions.
FixedFileInfo makeFixed(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d);

// The version block that resource compilers write: lengths, type, key "VS_VERSION_INFO", the fixed
// block and an empty StringFileInfo child. `narrow` gives the old form with a single-byte key.
std::vector<std::uint8_t> makeVersionBlock(const FixedFileInfo& fixed, bool narrow = false);

// The usual tree: an icon type (3) and a named type before the version type (16); the version type
// holds a resource named "VERSION" and the resources numbered 1 and 2, each in one language. The
// one numbered 1 (Italian) carries `block` and is marked; the other two carry `decoy`.
ResourceNode standardTree(const std::vector<std::uint8_t>& block,
                          const std::vector<std::uint8_t>& decoy);

struct PeOptions {
    bool pe64 = false;
    bool library = false;
    bool withResources = true;   // the resource data directory is filled in
    std::uint32_t codeRawSize = 0x200;  // bytes of the code section before ".rsrc" in the file
};

struct PeFile {
    std::vector<std::uint8_t> bytes;
    std::size_t directoryCountSlot = 0;     // number of data directories
    std::size_t resourceDirectorySlot = 0;  // data directory entry 2 (address, size)
    std::size_t sectionTable = 0;           // first section header
    std::size_t resourceSection = 0;        // file offset of ".rsrc"
    std::uint32_t resourceRva = 0;
    std::size_t markedDataEntry = 0;        // data entry of the marked leaf
    std::size_t markedBlob = 0;             // its data

    void put16(std::size_t offset, std::uint16_t value);
    void put32(std::size_t offset, std::uint32_t value);
    std::uint32_t get32(std::size_t offset) const;
};

PeFile buildPe(const ResourceNode& tree, const PeOptions& options = {});

// A complete file with the standard tree around one version block.
PeFile buildVersionedPe(const FixedFileInfo& fixed, const PeOptions& options = {});

}  // namespace pefixture
