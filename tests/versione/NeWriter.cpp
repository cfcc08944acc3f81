#include "NeWriter.h"

#include "ByteBuffer.h"

namespace pefixture {
namespace {

constexpr std::size_t kNeOffset = 0x40;
constexpr std::size_t kNeHeaderSize = 0x40;

// A name as the tables hold it: a length byte, then the characters.
std::size_t putName(ByteBuffer& w, std::size_t at, const std::string& name)
{
    w.put8(at, static_cast<std::uint8_t>(name.size()));
    for (std::size_t i = 0; i < name.size(); ++i)
        w.put8(at + 1 + i, static_cast<std::uint8_t>(name[i]));
    return at + 1 + name.size();
}

}  // namespace

void NeFile::put16(std::size_t offset, std::uint16_t value) { ByteBuffer{bytes}.put16(offset, value); }
std::uint16_t NeFile::get16(std::size_t offset) const
{
    return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

NeFile buildNe(const std::vector<NeType>& types, unsigned shift)
{
    NeFile ne;
    ByteBuffer w{ne.bytes};
    ne.header = kNeOffset;
    ne.resourceTable = kNeOffset + kNeHeaderSize;

    // Resource table: shift, type groups, the closing zero, then two names that named types and
    // resources may point at ("ICONS" at `nameAt`, "VERSION" after it).
    std::size_t at = ne.resourceTable + 2;
    std::vector<std::size_t> entries;  // entry offset of each resource, in order
    for (const NeType& type : types) {
        w.put16(at, type.id);
        w.put16(at + 2, static_cast<std::uint16_t>(type.resources.size()));
        at += 8;
        for (std::size_t i = 0; i < type.resources.size(); ++i) {
            entries.push_back(at);
            at += 12;
        }
    }
    w.put16(at, 0);
    at += 2;
    at = putName(w, at, "ICONS");
    at = putName(w, at, "VERSION");
    w.put8(at++, 0);
    // Resident-name table: the module's name and ordinal 0, closed by a zero.
    const std::size_t residentNames = at;
    at = putName(w, at, "TOOL16");
    w.put16(at, 0);
    at += 2;
    w.put8(at++, 0);
    const std::size_t tablesEnd = at;

    // NE header.
    w.put8(ne.header, 'N');
    w.put8(ne.header + 1, 'E');
    w.put8(ne.header + 2, 5);  // linker version 5.1
    w.put8(ne.header + 3, 1);
    w.put16(ne.header + 0x04, static_cast<std::uint16_t>(tablesEnd - ne.header));  // entry table, empty
    w.put16(ne.header + 0x0C, 0x0302);  // program with its own data segment, Windows API
    w.put16(ne.header + 0x22, static_cast<std::uint16_t>(ne.resourceTable - ne.header));  // no segments
    w.put16(ne.header + 0x24, static_cast<std::uint16_t>(ne.resourceTable - ne.header));
    w.put16(ne.header + 0x26, static_cast<std::uint16_t>(residentNames - ne.header));
    w.put16(ne.header + 0x28, static_cast<std::uint16_t>(tablesEnd - ne.header));
    w.put16(ne.header + 0x2A, static_cast<std::uint16_t>(tablesEnd - ne.header));
    w.put16(ne.header + 0x32, 9);      // segment alignment 512
    w.put8(ne.header + 0x36, 2);       // Windows
    w.put16(ne.header + 0x3E, 0x030A); // Windows 3.10
    // DOS header.
    w.put8(0, 'M');
    w.put8(1, 'Z');
    w.put16(0x3C, static_cast<std::uint16_t>(kNeOffset));

    // Resource data, each at the next multiple of the alignment.
    w.put16(ne.resourceTable, static_cast<std::uint16_t>(shift));
    const std::size_t unit = std::size_t{1} << shift;
    at = (tablesEnd + unit - 1) / unit * unit;
    std::size_t k = 0;
    for (const NeType& type : types)
        for (const NeResource& r : type.resources) {
            const std::size_t entry = entries[k++];
            const std::size_t units = (r.data.size() + unit - 1) / unit;
            w.put16(entry, static_cast<std::uint16_t>(at / unit));
            w.put16(entry + 2, static_cast<std::uint16_t>(units));
            w.put16(entry + 4, 0x0030);  // movable, shareable
            w.put16(entry + 6, r.id);
            for (std::size_t i = 0; i < r.data.size(); ++i)
                w.put8(at + i, r.data[i]);
            if (r.marked) {
                ne.markedEntry = entry;
                ne.markedData = at;
            }
            at += units * unit;
        }
    w.ensure(at);
    return ne;
}

std::vector<NeType> standardNeTypes(const std::vector<std::uint8_t>& block, const std::vector<std::uint8_t>& decoy)
{
    // Names are offsets into the resource table: "ICONS" lies just after the closing zero of the
    // four type groups below (2 + 8 + 12 + 8 + 12 + 8 + 3 * 12 + 2 = 88), "VERSION" after it.
    const std::uint16_t iconsName = 88, versionName = 88 + 6;
    return {
        NeType{0x8003, {NeResource{0x8001, std::vector<std::uint8_t>(40, 0)}}},
        NeType{iconsName, {NeResource{0x8001, {1, 2, 3, 4}}}},
        NeType{0x8010,
               {NeResource{versionName, decoy}, NeResource{0x8002, decoy}, NeResource{0x8001, block, true}}},
    };
}

NeFile buildVersionedNe(const FixedFileInfo& fixed)
{
    return buildNe(standardNeTypes(makeVersionBlock(fixed, true), makeVersionBlock(makeFixed(9, 9, 9, 9), true)));
}

}  // namespace pefixture
