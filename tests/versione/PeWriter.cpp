/*
 * Writes in-memory PE images for the tests: a DOS stub, PE and optional headers for 32- or 64-bit,
 * a .text section of filler and a .rsrc section holding a resource tree. makeFixed and
 * makeVersionBlock produce version blocks, and standardTree places them in a tree with decoys.
 * layOut gives every node an offset in the section (directories breadth first, then data entries,
 * names and 8-aligned blobs), and buildPe writes the headers and then each part at those offsets.
 * buildPe records the offsets of the data directories, section table, resource section and marked
 * leaf in PeFile, so tests can damage exactly those places.
 */
#include "PeWriter.h"

#include "ByteBuffer.h"

#include <deque>
#include <map>

namespace pefixture {
namespace {

// With no code, .text gets one 0x1000 page, so resources start at RVA 0x2000.
constexpr std::uint32_t kSectionAlignment = 0x1000;
constexpr std::uint32_t kFileAlignment = 0x200;
// The PE header follows the 64-byte DOS header directly; 0x3C points here.
constexpr std::uint32_t kPeOffset = 0x40;

// Rounds up to a multiple: alignUp(0x188, 0x200) = 0x200, alignUp(0x200, 0x200) = 0x200. value +
// alignment - 1 must stay below 2^32.
std::uint32_t alignUp(std::uint32_t value, std::uint32_t alignment)
{
    return (value + alignment - 1) / alignment * alignment;
}

using Buffer = ByteBuffer;

// Writes the 13 fields as 52 little-endian bytes in declaration order, the value length
// makeVersionBlock records.
void putFixed(Buffer& b, std::size_t at, const FixedFileInfo& f)
{
    const std::uint32_t fields[] = {f.signature,     f.structVersion,    f.fileVersionMS,
                                    f.fileVersionLS, f.productVersionMS, f.productVersionLS,
                                    f.fileFlagsMask, f.fileFlags,        f.fileOS,
                                    f.fileType,      f.fileSubtype,      f.fileDateMS,
                                    f.fileDateLS};
    for (std::uint32_t v : fields) {
        b.put32(at, v);
        at += 4;
    }
}

// Where each part of the resource section goes, relative to the section's start.
struct ResourceLayout {
    // Keys are the addresses of the tree's nodes, so the tree must outlive the layout and stay
    // unmoved until buildPe has written everything.
    std::map<const ResourceNode*, std::uint32_t> directories;
    std::map<const ResourceNode*, std::uint32_t> dataEntries;
    std::map<const ResourceNode*, std::uint32_t> names;
    std::map<const ResourceNode*, std::uint32_t> blobs;
    std::uint32_t size = 0;
};

// For standardTree the nine directories end at 248: the root takes 16 + 3 * 8 = 40, and each type
// and name level takes 24 or 40. Five 16-byte data entries follow, then the names and the blobs.
ResourceLayout layOut(const ResourceNode& root)
{
    ResourceLayout layout;
    std::vector<const ResourceNode*> order;  // breadth first, as linkers write the directories
    std::deque<const ResourceNode*> queue{&root};
    while (!queue.empty()) {
        const ResourceNode* node = queue.front();
        queue.pop_front();
        order.push_back(node);
        for (const ResourceNode& child : node->children)
            queue.push_back(&child);
    }
    std::uint32_t at = 0;
    for (const ResourceNode* n : order)
        if (!n->children.empty() || n == &root) {
            layout.directories[n] = at;
            at += 16 + 8 * static_cast<std::uint32_t>(n->children.size());
        }
    for (const ResourceNode* n : order)
        if (n->children.empty() && n != &root) {
            layout.dataEntries[n] = at;
            at += 16;
        }
    for (const ResourceNode* n : order)
        if (!n->name.empty()) {
            layout.names[n] = at;
            // A length word followed by UTF-16 characters.
            at += alignUp(2 + 2 * static_cast<std::uint32_t>(n->name.size()), 2);
        }
    for (const ResourceNode* n : order)
        if (n->children.empty() && n != &root) {
            // Each blob starts on an 8-byte boundary; padding before it stays zero.
            at = alignUp(at, 8);
            layout.blobs[n] = at;
            at += static_cast<std::uint32_t>(n->data.size());
        }
    layout.size = at;
    return layout;
}

}  // namespace

void PeFile::put16(std::size_t offset, std::uint16_t value) { Buffer{bytes}.put16(offset, value); }
void PeFile::put32(std::size_t offset, std::uint32_t value) { Buffer{bytes}.put32(offset, value); }
// Has no bounds check, so offset + 4 must not exceed the file's size. The top byte is widened
// before shifting by 24 so a value of 0x80 or more cannot overflow a signed int.
std::uint32_t PeFile::get32(std::size_t offset) const
{
    return bytes[offset] | (bytes[offset + 1] << 8) | (bytes[offset + 2] << 16) |
           (static_cast<std::uint32_t>(bytes[offset + 3]) << 24);
}

// makeFixed(1, 2, 3, 4) gives 0x00010002 and 0x00030004. The product version copies the file
// version.
FixedFileInfo makeFixed(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d)
{
    FixedFileInfo f;
    f.signature = services::pe::kFixedFileInfoSignature;
    f.structVersion = 0x00010000;
    f.fileVersionMS = (std::uint32_t{a} << 16) | b;
    f.fileVersionLS = (std::uint32_t{c} << 16) | d;
    f.productVersionMS = f.fileVersionMS;
    f.productVersionLS = f.fileVersionLS;
    f.fileFlagsMask = 0x3F;
    f.fileOS = 0x00040004;
    f.fileType = 1;
    return f;
}

// The narrow form has an ASCII key at 4, its zero at 19 and the fixed block at 20, 72 bytes in
// all. The wide form has a type word, a UTF-16 key at 6 with its zero at 36, and the fixed block
// at 40. After it comes a childless StringFileInfo at 92 (length 36), 128 bytes in all.
std::vector<std::uint8_t> makeVersionBlock(const FixedFileInfo& fixed, bool narrow)
{
    std::vector<std::uint8_t> out;
    Buffer b{out};
    const std::string key = "VS_VERSION_INFO";
    if (narrow) {
        b.put16(2, 52);
        for (std::size_t i = 0; i < key.size(); ++i)
            b.put8(4 + i, static_cast<std::uint8_t>(key[i]));
        putFixed(b, 20, fixed);  // key and its zero end at 20, already aligned
        // The length is written last because only now does out hold the whole block.
        b.put16(0, static_cast<std::uint16_t>(out.size()));
        return out;
    }
    b.put16(2, 52);
    b.put16(4, 0);  // binary value
    for (std::size_t i = 0; i < key.size(); ++i)
        b.put16(6 + 2 * i, static_cast<std::uint16_t>(key[i]));
    putFixed(b, 40, fixed);  // key ends at 38, value aligned to 40
    // An empty StringFileInfo child, as resource compilers emit.
    const std::string child = "StringFileInfo";
    const std::size_t childAt = 92;
    // Type 1 marks text; the value length word at 94 is left zero.
    b.put16(childAt + 4, 1);
    for (std::size_t i = 0; i < child.size(); ++i)
        b.put16(childAt + 6 + 2 * i, static_cast<std::uint16_t>(child[i]));
    // Writing the terminator also grows out to 128, so the lengths below count it.
    b.put16(childAt + 6 + 2 * child.size(), 0);
    // The child's length (36) is written only after its key is in place.
    b.put16(childAt, static_cast<std::uint16_t>(out.size() - childAt));
    b.put16(0, static_cast<std::uint16_t>(out.size()));
    return out;
}

// The version type holds a named "VERSION" entry and one numbered 2, each with decoy, plus number
// 1 with block under language 0x410, marked. The "MUI" type and type 3 give the root named and
// numbered entries before the version type.
ResourceNode standardTree(const std::vector<std::uint8_t>& block,
                          const std::vector<std::uint8_t>& decoy)
{
    auto leaf = [](std::uint32_t language, std::vector<std::uint8_t> data, bool marked = false) {
        ResourceNode n;
        n.id = language;
        n.data = std::move(data);
        n.marked = marked;
        return n;
    };
    auto dir = [](std::uint32_t id, std::vector<ResourceNode> children, std::u16string name = {}) {
        ResourceNode n;
        n.id = id;
        n.name = std::move(name);
        n.children = std::move(children);
        return n;
    };
    ResourceNode root;
    root.children.push_back(dir(0, {dir(1, {leaf(0x409, {1, 2, 3, 4})})}, u"MUI"));
    root.children.push_back(dir(3, {dir(1, {leaf(0x409, std::vector<std::uint8_t>(40, 0))})}));
    root.children.push_back(dir(16, {dir(0, {leaf(0x409, decoy)}, u"VERSION"), dir(1, {leaf(0x410, block, true)}),
                                     dir(2, {leaf(0x409, decoy)})}));
    return root;
}

// The header offsets and section placement follow from the options; the resource section is then
// written from layOut's offsets. An 8 MiB codeRawSize moves the resources to RVA 0x801000 and file
// offset 0x800200.
PeFile buildPe(const ResourceNode& tree, const PeOptions& options)
{
    PeFile pe;
    Buffer b{pe.bytes};
    // Both sizes include the 16 data directories (128 bytes) after 96 or 112 bytes of fixed
    // fields.
    const std::uint16_t optionalSize = options.pe64 ? 240 : 224;
    const std::uint32_t fileHeader = kPeOffset + 4;
    const std::uint32_t optional = fileHeader + 20;
    pe.sectionTable = optional + optionalSize;
    // For both layouts the section table ends below 0x200 (0x188 or 0x198), so headers take one
    // 0x200 block.
    const std::uint32_t headersSize = alignUp(static_cast<std::uint32_t>(pe.sectionTable) + 2 * 40, kFileAlignment);

    const std::uint32_t codeRva = kSectionAlignment;
    // The max keeps .text at least one page even with no code.
    const std::uint32_t codeVirtual = alignUp(std::max<std::uint32_t>(options.codeRawSize, 1), kSectionAlignment);
    pe.resourceRva = codeRva + codeVirtual;
    pe.resourceSection = headersSize + alignUp(options.codeRawSize, kFileAlignment);

    const ResourceLayout layout = layOut(tree);
    const std::uint32_t resourceRaw = alignUp(layout.size, kFileAlignment);
    const std::uint32_t imageSize = pe.resourceRva + alignUp(layout.size, kSectionAlignment);

    // DOS header.
    b.put8(0, 'M');
    b.put8(1, 'Z');
    b.put32(0x3C, kPeOffset);
    // PE signature and file header.
    b.put8(kPeOffset, 'P');
    b.put8(kPeOffset + 1, 'E');
    b.put16(fileHeader, options.pe64 ? 0x8664 : 0x014C);
    b.put16(fileHeader + 2, 2);
    b.put16(fileHeader + 16, optionalSize);
    // 0x0002 marks an executable image, 0x0100 a 32-bit machine, 0x0020 large addresses and 0x2000
    // a library.
    b.put16(fileHeader + 18, static_cast<std::uint16_t>(0x0002 | (options.pe64 ? 0x0020 : 0x0100) |
                                                        (options.library ? 0x2000 : 0)));
    // Optional header.
    b.put16(optional, options.pe64 ? 0x20B : 0x10B);
    if (options.pe64) {
        // PE32+ keeps an 8-byte image base at 24 (0x1_40000000 here); PE32 has a 4-byte base at
        // 28.
        b.put32(optional + 24, 0x40000000);  // image base, low half
        b.put32(optional + 28, 0x1);
    } else {
        b.put32(optional + 28, 0x400000);
    }
    b.put32(optional + 32, kSectionAlignment);
    b.put32(optional + 36, kFileAlignment);
    b.put16(optional + 40, 6);  // operating system version 6.0
    b.put16(optional + 48, 6);  // subsystem version 6.0
    b.put32(optional + 56, imageSize);
    b.put32(optional + 60, headersSize);
    b.put16(optional + 68, 2);  // graphical subsystem
    // The directory count sits 92 bytes into a PE32 optional header and 108 into PE32+.
    const std::uint32_t countAt = optional + (options.pe64 ? 108 : 92);
    b.put32(countAt, 16);
    pe.directoryCountSlot = countAt;
    // The resource directory is entry 2, eight bytes each, after the count word.
    pe.resourceDirectorySlot = countAt + 4 + 2 * 8;
    if (options.withResources) {
        b.put32(pe.resourceDirectorySlot, pe.resourceRva);
        b.put32(pe.resourceDirectorySlot + 4, layout.size);
    }
    // Section table: code, then resources.
    auto section = [&](std::size_t at, const char* name, std::uint32_t virtualSize, std::uint32_t rva,
                       std::uint32_t rawSize, std::uint32_t rawOffset, std::uint32_t flags) {
        // Names stop at 8 bytes; an 8-character name has no terminator.
        for (std::size_t i = 0; name[i] != 0 && i < 8; ++i)
            b.put8(at + i, static_cast<std::uint8_t>(name[i]));
        b.put32(at + 8, virtualSize);
        b.put32(at + 12, rva);
        b.put32(at + 16, rawSize);
        b.put32(at + 20, rawOffset);
        b.put32(at + 36, flags);
    };
    // .text keeps its virtual size of at least 1, but a raw size of 0 when there is no code.
    section(pe.sectionTable, ".text", std::max<std::uint32_t>(options.codeRawSize, 1), codeRva,
            alignUp(options.codeRawSize, kFileAlignment), headersSize, 0x60000020);
    // The resource section's virtual size is the exact layout size; the raw size is rounded up to
    // the file alignment.
    section(pe.sectionTable + 40, ".rsrc", layout.size, pe.resourceRva, resourceRaw,
            static_cast<std::uint32_t>(pe.resourceSection), 0x40000040);
    b.ensure(pe.resourceSection);
    // Code section content: a recognisable filler.
    for (std::size_t i = headersSize; i < pe.resourceSection; ++i)
        pe.bytes[i] = 0xCC;

    // Resource section.
    const std::size_t base = pe.resourceSection;
    // Map order is by address, which does not matter here since every directory's offset is fixed.
    for (const auto& [node, at] : layout.directories) {
        std::uint16_t named = 0;
        for (const ResourceNode& c : node->children)
            named += c.name.empty() ? 0 : 1;
        b.put16(base + at + 12, named);
        b.put16(base + at + 14, static_cast<std::uint16_t>(node->children.size() - named));
        // Named entries first, then numbered ones, as the format requires.
        std::size_t slot = base + at + 16;
        for (int pass = 0; pass < 2; ++pass)
            for (const ResourceNode& c : node->children) {
                if (c.name.empty() == (pass == 0))
                    continue;
                // The high bit marks a name offset; otherwise the low half holds the id.
                b.put32(slot, c.name.empty() ? c.id : (0x80000000u | layout.names.at(&c)));
                // The high bit on the second word marks a subdirectory; a leaf points at its data
                // entry without it.
                b.put32(slot + 4, c.children.empty() ? layout.dataEntries.at(&c)
                                                     : (0x80000000u | layout.directories.at(&c)));
                slot += 8;
            }
    }
    for (const auto& [node, at] : layout.dataEntries) {
        // Data entries hold RVAs, not section offsets: the section's RVA plus the blob's offset.
        b.put32(base + at, pe.resourceRva + layout.blobs.at(node));
        b.put32(base + at + 4, static_cast<std::uint32_t>(node->data.size()));
        b.put32(base + at + 8, 1200);
        // If more than one leaf is marked, the last one written wins.
        if (node->marked) {
            pe.markedDataEntry = base + at;
            pe.markedBlob = base + layout.blobs.at(node);
        }
    }
    for (const auto& [node, at] : layout.names) {
        b.put16(base + at, static_cast<std::uint16_t>(node->name.size()));
        for (std::size_t i = 0; i < node->name.size(); ++i)
            b.put16(base + at + 2 + 2 * i, node->name[i]);
    }
    for (const auto& [node, at] : layout.blobs)
        b.putBytes(base + at, node->data);
    // Pads the file to the raw size the section table claims.
    b.ensure(base + resourceRaw);
    return pe;
}

PeFile buildVersionedPe(const FixedFileInfo& fixed, const PeOptions& options)
{
    FixedFileInfo other = makeFixed(9, 9, 9, 9);
    return buildPe(standardTree(makeVersionBlock(fixed), makeVersionBlock(other)), options);
}

}  // namespace pefixture
