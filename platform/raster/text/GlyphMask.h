#pragma once
// Glyphs drawn without a painter. Qt's raster engine draws a smoothed glyph onto an opaque
// pixel by blending the text colour over it with the glyph's coverage c there (0..255):
// each channel becomes (colour * c) / 255 + (pixel * (255 - c)) / 255, both parts rounded as
// the engine's byte multiplication rounds them. A glyph's coverage depends only on the font,
// the glyph and where it falls within a pixel, not on the colour: drawn once in white on black,
// its pixels are the coverage. So each glyph of a font is learnt once, whatever the text and
// colour it is drawn in later, and drawing it is one blend per touched pixel, with exactly the
// pixels QPainter::drawGlyphRun gives. A glyph whose drawing is anything else (colour glyphs,
// per-channel smoothing, a gamma-corrected blend, glyphs drawn as outlines) fails a check made
// when it is learnt and is left to the painter.

#include "platform/raster/Surface.h"

#include <QGlyphRun>
#include <QList>
#include <QRawFont>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace raster::detail {

struct Pixels;

// One glyph at one position within a pixel: its coverage over a box relative to the whole
// pixel the glyph is placed at.
struct GlyphMask {
    bool stampable = false;
    Rect box;                            // empty for a glyph that touches no pixel
    // box.width() x box.height(), row by row, and kCoveragePadding zeros after them.
    std::vector<std::uint8_t> coverage;
    std::size_t bytes() const { return sizeof(GlyphMask) + coverage.size(); }
    // Blends `word` (0xFFRRGGBB) into the surface with the glyph placed at `at`, within `clip`,
    // the surface's bitmap and its clip region.
    void draw(Surface& surface, Point at, const Rect& clip, std::uint32_t word) const;
    // The same through the surface's pixels taken once for many glyphs, `clip` already within
    // the bitmap.
    void draw(const Surface& surface, const Pixels& pixels, Point at, const Rect& clip, std::uint32_t word) const;
};

// Bytes after a mask's coverage that the blend may read (and ignores): a row's last pixels are
// blended with the step that takes eight.
inline constexpr std::size_t kCoveragePadding = 8;

// Blends word (0xFFRRGGBB) into n pixels of a row by their coverages, as the engine does: with the
// widest steps the processor has (wide) or four pixels at a time. The coverage must be readable
// kCoveragePadding bytes past the n. Returns false, doing nothing, when wide steps are asked for
// and the processor has none.
bool blendCoverage(std::uint32_t* row, const std::uint8_t* coverage, int n, std::uint32_t word, bool wide);

// A glyph of a laid-out line: its mask and the whole pixel it is placed at, relative to the pen.
struct PlacedGlyph {
    std::shared_ptr<const GlyphMask> mask;
    Point offset;
};

// The masks learnt so far, shared by every text of the process (the user-interface thread's).
// Bound: at most kMaxMasks masks and kMaxBytes bytes of them; a mask that would pass either
// empties the cache first (masks that laid-out texts still hold stay alive with those texts).
// The faces the masks are of: at most kMaxFonts; a line in a face beyond them empties the cache.
class GlyphMaskCache {
public:
    static constexpr std::size_t kMaxMasks = 4096;
    static constexpr std::size_t kMaxBytes = std::size_t(2) << 20;
    static constexpr std::size_t kMaxFonts = 64;

    static GlyphMaskCache& instance();

    // Appends to out the glyphs of a line's runs (placed with the pen at x 0 on the baseline
    // y 0), each with its mask; glyphs not met before are learnt, all of them with one painter.
    // Returns false, appending nothing, when a glyph cannot be stamped (the line is then left to
    // the painter).
    bool place(const QList<QGlyphRun>& runs, std::vector<PlacedGlyph>& out);
    // The same for a line in one face whose glyphs all sit on the baseline, glyph i with the
    // pen at x[i]: what the character-map shaping gives, without building glyph runs.
    bool place(const QRawFont& face, const quint32* glyphs, const qreal* x, std::size_t count,
               std::vector<PlacedGlyph>& out);

    std::size_t size() const { return count_; }
    std::size_t bytes() const { return bytes_; }
    std::size_t fonts() const { return fonts_.size(); }
    void clear();

private:
    // A glyph of a face at a place within a pixel. The face is an index into fonts_, so that
    // keys are plain numbers to hash and compare.
    struct Key {
        std::uint32_t font;
        std::uint32_t glyph;
        std::int32_t subX;  // the position's fraction of a pixel, in 64ths
        std::int32_t subY;
        bool operator==(const Key& other) const = default;
    };
    // The table of masks: open addressing with linear probing over a power-of-two number of
    // slots, at most half of them used. The cache only ever empties whole, so no slot is ever
    // freed alone.
    struct Slot {
        Key key{};
        std::shared_ptr<const GlyphMask> mask;  // null for a free slot
    };
    static std::size_t hash(const Key& k);
    const std::shared_ptr<const GlyphMask>* find(const Key& key) const;
    // A glyph at a pen position: its key and the whole pixel it is placed at.
    static Key keyAt(std::uint32_t font, quint32 glyph, qreal x, qreal y, Point& offset);
    // The faces of the runs, checked and given their indexes (the cache is emptied first when
    // they do not fit its list); false when a face cannot be stamped.
    bool faceIndexes(const QRawFont* faces, std::size_t count, std::uint32_t* indexes);
    // The glyph's mask appended to out when it is known, or a null mask when it is to be learnt.
    void append(const Key& key, Point offset, std::vector<PlacedGlyph>& out);
    // Starts placing a line at the end of out.
    void begin(const std::vector<PlacedGlyph>& out);
    // Learns the masks the line still lacks; false when a glyph cannot be stamped (the line is
    // then taken out of out again).
    bool resolve(std::vector<PlacedGlyph>& out);
    // The index of a face among fonts_, added when new.
    std::uint32_t fontIndex(const QRawFont& font);
    // Learns the masks of glyphs not met before, in the order given, and keeps them.
    std::vector<std::shared_ptr<const GlyphMask>> learn(const std::vector<Key>& keys);
    void insert(const Key& key, std::shared_ptr<const GlyphMask> mask);
    void dropMasks();

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
    // The line being placed: where it starts in out, its glyphs' keys, and whether a mask of
    // it is still to be learnt.
    std::size_t start_ = 0;
    std::vector<Key> keys_;
    bool lacking_ = false;
    std::size_t bytes_ = 0;
    std::vector<QRawFont> fonts_;  // the faces keys refer to: at most kMaxFonts
};

}  // namespace raster::detail
