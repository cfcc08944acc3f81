#include "platform/raster/text/TextLayout.h"

#include "platform/raster/Internal.h"
#include "platform/raster/text/LineShaper.h"
#include "platform/raster/text/Text.h"

#include <QHash>

#include <algorithm>
#include <unordered_map>

namespace raster {

struct detail::LaidText {
    Font font;
    QString text;
    unsigned format = 0;
    int width = 0;  // the wrapping width the lines were made for
    std::vector<TextLine> lines;
    int widest = 0;
    // Decorations that the font itself asks for are drawn by drawText's own path.
    bool useGlyphs = false;
    // When useGlyphs, the glyphs of the lines cut from the character map's shaping, all in one
    // list (each such line's range in it), and per line its glyph runs: at once for a line
    // shaped otherwise, for such a line only when the painter draws it.
    struct Range {
        std::size_t first = 0;
        std::size_t count = 0;
        bool direct = false;
        std::size_t placedEnd = 0;  // for Plan::Masks: where the line's glyphs end in `placed`
    };
    detail::DirectGlyphs direct;
    std::vector<Range> ranges;
    std::vector<QList<QGlyphRun>> glyphs;
    bool runsMade = false;
    const std::vector<QList<QGlyphRun>>& runs()
    {
        if (!runsMade) {
            glyphs.resize(ranges.size());
            for (std::size_t n = 0; n < ranges.size(); ++n)
                if (ranges[n].direct)
                    glyphs[n] = {direct.run(ranges[n].first, ranges[n].count)};
            runsMade = true;
        }
        return glyphs;
    }
    enum class Plan { Unknown, Masks, Painter } plan = Plan::Unknown;
    // For Plan::Masks: the glyphs of all lines, one line after another.
    std::vector<PlacedGlyph> placed;
};

namespace {

using detail::LaidText;

bool stampingOn = true;

// A layout's identity: the font, the text, the format and the width. A stored key refers to its
// own layout's font and text, a key looked up to the caller's; the hash is taken once.
struct LayoutKey {
    const void* font;
    QStringView text;
    unsigned format;
    int width;
    std::size_t hash;

    LayoutKey(const Font& f, QStringView t, unsigned fmt, int w)
        : font(f.identity()),
          text(t),
          format(fmt),
          width(w),
          hash(qHash(t, std::size_t(font) ^ (std::size_t(fmt) << 20) ^ std::size_t(w)))
    {
    }
    bool operator==(const LayoutKey& o) const
    {
        return hash == o.hash && font == o.font && format == o.format && width == o.width && text == o.text;
    }
};

struct LayoutKeyHash {
    std::size_t operator()(const LayoutKey& k) const { return k.hash; }
};

// The layouts by their identity, each entry also linked into the order of last use. A layout
// found moves to the front of that order; a new one that would pass the bound drops the one
// used longest ago, so any set of texts in use that fits the bound stays, however many others
// pass. One allocation per layout kept: the map's own entry.
struct LayoutCache {
    struct Entry {
        std::shared_ptr<LaidText> laid;
        Entry* newer = nullptr;
        Entry* older = nullptr;
    };
    std::unordered_map<LayoutKey, Entry, LayoutKeyHash> index;
    Entry* newest = nullptr;
    Entry* oldest = nullptr;
    std::size_t laidOut = 0;  // layouts made, cached or not

    static LayoutKey keyOf(const LaidText& laid) { return {laid.font, laid.text, laid.format, laid.width}; }

    void unlink(Entry& e)
    {
        (e.newer ? e.newer->older : newest) = e.older;
        (e.older ? e.older->newer : oldest) = e.newer;
        e.newer = e.older = nullptr;
    }
    void pushFront(Entry& e)
    {
        e.older = newest;
        (newest ? newest->newer : oldest) = &e;
        newest = &e;
    }
    std::shared_ptr<LaidText> find(const LayoutKey& key)
    {
        const auto found = index.find(key);
        if (found == index.end())
            return nullptr;
        unlink(found->second);
        pushFront(found->second);
        return found->second.laid;
    }
    void add(std::shared_ptr<LaidText> laid)
    {
        if (index.size() >= TextLayout::kCachedLayouts && oldest) {
            Entry& last = *oldest;
            unlink(last);
            // Looked up first: the key refers to the entry's own text.
            index.erase(index.find(keyOf(*last.laid)));
        }
        const LayoutKey key = keyOf(*laid);
        const auto [at, added] = index.emplace(key, Entry{std::move(laid)});
        if (added)
            pushFront(at->second);
    }
    void clear()
    {
        index.clear();
        newest = oldest = nullptr;
    }
};

// Lives for the whole process on purpose, as the stock font does: the fonts it holds must not
// be released after the application has shut down.
LayoutCache& layoutCache()
{
    static auto* cache = new LayoutCache;
    return *cache;
}

std::shared_ptr<LaidText> layOut(const Font& font, const QString& text, unsigned format, int width)
{
    ++layoutCache().laidOut;
    auto laid = std::make_shared<LaidText>();
    laid->font = font;
    laid->text = text;
    laid->format = format;
    laid->width = width;
    const QFont& qfont = font.qfont();
    laid->useGlyphs = !qfont.underline() && !qfont.strikeOut() && !qfont.overline();
    if (text.isEmpty())
        return laid;
    if (laid->useGlyphs) {
        // Measured and shaped in one go: the glyphs are those the lines are drawn with.
        detail::LineShaper shaper(font);
        laid->lines = detail::layoutLines(text, format, width, font, &shaper);
        laid->ranges.resize(laid->lines.size());
        // At most one glyph per character comes from the character map: room for all at once.
        laid->direct.glyphs.reserve(std::size_t(text.size()));
        laid->direct.x.reserve(std::size_t(text.size()));
        for (std::size_t n = 0; n < laid->lines.size(); ++n) {
            LaidText::Range& range = laid->ranges[n];
            range.first = laid->direct.glyphs.size();
            range.direct = shaper.directGlyphs(laid->lines[n], laid->direct);
            range.count = laid->direct.glyphs.size() - range.first;
            if (!range.direct) {
                // Lines shaped otherwise keep their runs by line; the list is made for the first.
                laid->glyphs.resize(laid->lines.size());
                laid->glyphs[n] = shaper.glyphs(laid->lines[n]);
            }
        }
    } else {
        laid->lines = detail::layoutLines(text, format, width, font);
    }
    for (const detail::TextLine& line : laid->lines)
        laid->widest = std::max(laid->widest, line.width);
    return laid;
}

}  // namespace

void TextLayout::prepare(const Font& font, const QString& text, unsigned format, int width)
{
    if (laid_ && laid_->font == font && laid_->format == format && laid_->text == text) {
        if (laid_->width == width)
            return;
        // The same lines at another width: without word wrapping the width plays no part; with
        // it, any width from the widest line up to the width they were wrapped at breaks them
        // at the same places (each line fits, and the word after it did not fit the larger width).
        const bool wraps = (format & dt::WordBreak) && !(format & dt::SingleLine);
        if (!wraps || (laid_->widest <= width && width <= laid_->width))
            return;
    }
    if (text.size() > kMaxCachedLength) {
        laid_ = layOut(font, text, format, width);
        return;
    }
    auto& cache = layoutCache();
    if (auto found = cache.find(LayoutKey(font, text, format, width))) {
        laid_ = std::move(found);
        return;
    }
    laid_ = layOut(font, text, format, width);
    cache.add(laid_);
}

Size TextLayout::extent() const
{
    if (!laid_ || laid_->lines.empty())
        return {};
    return {laid_->widest, laid_->font.height() * int(laid_->lines.size())};
}

int TextLayout::draw(Surface& surface, const Rect& rect)
{
    if (!laid_ || laid_->text.isEmpty())
        return 0;
    LaidText& laid = *laid_;
    const unsigned format = laid.format & ~dt::CalcRect;
    // Text without smoothing (a monochrome surface) is left to drawText's own path.
    const bool glyphs = laid.useGlyphs && !surface.isMonochrome();
    // Masks draw glyphs only: no background cells, no underlines.
    bool masks = stampingOn && glyphs && !surface.isOpaque() && !(format & dt::PrefixOnly) && !surface.bitmap().isNull();
    if (masks && !(format & dt::HidePrefix))
        for (const detail::TextLine& line : laid.lines)
            masks = masks && line.underlined.empty();
    if (masks && laid.plan == LaidText::Plan::Unknown) {
        laid.plan = LaidText::Plan::Masks;
        laid.placed.reserve(laid.direct.glyphs.size());
        auto& cache = detail::GlyphMaskCache::instance();
        for (std::size_t n = 0; n < laid.ranges.size(); ++n) {
            LaidText::Range& r = laid.ranges[n];
            const bool placed = r.direct ? cache.place(*laid.direct.face, laid.direct.glyphs.data() + r.first,
                                                       laid.direct.x.data() + r.first, r.count, laid.placed)
                                         : cache.place(laid.glyphs[n], laid.placed);
            if (!placed) {
                laid.plan = LaidText::Plan::Painter;
                laid.placed.clear();
                break;
            }
            r.placedEnd = laid.placed.size();
        }
    }
    if (!masks || laid.plan != LaidText::Plan::Masks)
        return detail::drawLines(surface, laid.lines, rect, format, glyphs ? &laid.runs() : nullptr);

    const Font& font = surface.font();
    const int count = int(laid.lines.size());
    const Rect clip = (format & dt::NoClip) ? surface.bitmap().rect() : rect.intersected(surface.bitmap().rect());
    const std::uint32_t word = detail::deviceWord(surface, surface.textColour());
    const detail::Pixels pixels(surface.bitmap());
    for (int n = 0; n < count; ++n) {
        const Point pen = detail::lineOrigin(font, rect, format, n, laid.lines[std::size_t(n)].width);
        const std::size_t from = n > 0 ? laid.ranges[std::size_t(n) - 1].placedEnd : 0;
        for (std::size_t i = from; i < laid.ranges[std::size_t(n)].placedEnd; ++i) {
            const detail::PlacedGlyph& g = laid.placed[i];
            g.mask->draw(surface, pixels, Point{pen.x + g.offset.x, pen.y + g.offset.y}, clip, word);
        }
    }
    return font.height() * count;
}

bool TextLayout::stamped() const
{
    return laid_ && laid_->plan == detail::LaidText::Plan::Masks;
}

void TextLayout::clear()
{
    laid_.reset();
}

void TextLayout::setStamping(bool on) { stampingOn = on; }
bool TextLayout::stamping() { return stampingOn; }
std::size_t TextLayout::cachedLayouts() { return layoutCache().index.size(); }
std::size_t TextLayout::layoutsMade() { return layoutCache().laidOut; }
void TextLayout::clearCache() { layoutCache().clear(); }

}  // namespace raster
