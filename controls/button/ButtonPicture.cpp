// The picture's stretched copy that the face draws. Bitmaps are transparent by colour key: the
// colour of the stretched copy's top-left pixel, and every colour within 3 of it on each
// channel. The copy (imageCache) is stretched once and has every near-key pixel set to exactly
// the key, so the monochrome mask made at each drawing separates it cleanly; for a picture-cut
// shape the key-coloured runs are cut out of the shape too. Icons carry their own mask and are
// drawn directly, never copied.

#include "controls/button/uxButtons_H_p.h"
#include "platform/raster/Blit.h"

#include <cmath>
#include <cstdlib>
#include <vector>

using namespace ux;

namespace {

bool NearKey(std::uint32_t pixel, std::uint32_t key)
{
    for (int shift = 0; shift <= 16; shift += 8) {
        const int a = int((pixel >> shift) & 0xFF);
        const int b = int((key >> shift) & 0xFF);
        if (std::abs(a - b) > 3)
            return false;
    }
    return true;
}

// The union of many regions, merged pairwise so that no single merge grows too large.
raster::Region UniteAll(std::vector<raster::Region> parts)
{
    if (parts.empty())
        return {};
    while (parts.size() > 1) {
        std::vector<raster::Region> next;
        next.reserve((parts.size() + 1) / 2);
        for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
            next.push_back(parts[i].united(parts[i + 1]));
        if (parts.size() % 2 == 1)
            next.push_back(std::move(parts.back()));
        parts = std::move(next);
    }
    return std::move(parts.front());
}

}  // namespace

void uxButtons_HPrivate::PrepareImage(int width, int height, raster::Region* region)
{
    if (!picture || picture->image.isNull())
        return;
    imageCache = QImage();
    if (pictureIsIcon)
        return;
    // A zero size keeps the picture's own size; a negative one cannot be made.
    if (width == 0)
        width = picture->image.width();
    if (height == 0)
        height = picture->image.height();
    if (width < 0 || height < 0)
        return;

    raster::Bitmap copy = raster::Bitmap::fromImage(picture->image).scaled(width, height);
    if (copy.isNull())
        return;
    const std::uint32_t key = copy.row(0)[0];

    // Runs of near-key pixels, row by row: each becomes exactly the key, and with a region the
    // runs are collected as one region per row.
    std::vector<raster::Region> rows;
    for (int y = 0; y < height; ++y) {
        std::uint32_t* line = copy.row(y);
        raster::Region rowRuns;
        int start = -1;
        for (int x = 0; x <= width; ++x) {
            const bool near = x < width && NearKey(line[x], key);
            if (near) {
                line[x] = key;
                if (start < 0)
                    start = x;
            } else if (start >= 0) {
                if (region)
                    rowRuns = rowRuns.united(raster::Region::fromRect(start, y, x, y + 1));
                start = -1;
            }
        }
        if (region && !rowRuns.isEmpty())
            rows.push_back(std::move(rowRuns));
    }
    imageCache = copy.image();

    if (region) {
        // The shape is the picture minus its runs. The clip regions are the shape less one and
        // two pixels along every edge, by the same rule as the one-pixel ring framed around it,
        // so that ring and face together cover every pixel of the shape.
        *region = region->subtracted(UniteAll(std::move(rows)));
        outerRegion = std::make_unique<raster::Region>(region->eroded(1, 1));
        innerRegion = std::make_unique<raster::Region>(region->eroded(2, 2));
    }
}
