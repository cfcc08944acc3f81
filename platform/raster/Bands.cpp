#include "platform/raster/Bands.h"

#include "platform/raster/Internal.h"

#include <vector>

namespace raster {

using namespace detail;

void fillLines(Surface& surface, const Rect& rect, std::span<const Rgb> colours, bool alongX)
{
    const int lines = alongX ? rect.width() : rect.height();
    if (surface.bitmap().isNull() || lines <= 0 || colours.size() < std::size_t(lines))
        return;
    // The lines' stored words; a face's few dozen lines fit on the stack.
    constexpr int kOnStack = 512;
    std::uint32_t stackWords[kOnStack];
    std::vector<std::uint32_t> heapWords;
    std::uint32_t* words = stackWords;
    if (lines > kOnStack) {
        heapWords.resize(std::size_t(lines));
        words = heapWords.data();
    }
    for (int i = 0; i < lines; ++i)
        words[i] = deviceWord(surface, colours[std::size_t(i)]);
    const Pixels px(surface.bitmap());
    if (alongX) {
        // Every row is the same run of column colours.
        forEachVisibleRun(surface, rect, [&](int y, int x0, int x1) {
            std::copy(words + (x0 - rect.left), words + (x1 - rect.left), px.row(y) + x0);
        });
    } else if (!surface.clipRegion()) {
        // Unclipped, each row of the rectangle is one fill.
        const Rect c = rect.intersected(Rect{0, 0, px.width, px.height});
        if (c.isEmpty())
            return;
        std::uint32_t* p = px.row(c.top) + c.left;
        for (int y = c.top; y < c.bottom; ++y, p += px.stride)
            fillWords(p, c.width(), words[y - rect.top]);
    } else {
        forEachVisibleRun(surface, rect,
                          [&](int y, int x0, int x1) { fillWords(px.row(y) + x0, x1 - x0, words[y - rect.top]); });
    }
}

}  // namespace raster
