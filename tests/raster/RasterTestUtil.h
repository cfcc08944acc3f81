#pragma once
// Helpers for pixel-exact tests: surfaces filled with a sentinel colour, and a text picture of a
// surface in which each legend colour is a letter, so expected pixels can be written out as rows.

#include "platform/raster/Raster.h"

#include <string>
#include <utility>
#include <vector>

namespace rastertest {

// A colour no drawing in the tests uses, so pixels never written stand out.
inline constexpr raster::Rgb kSentinel{1, 2, 3};

inline raster::Surface sentinelSurface(int w, int h)
{
    raster::Surface s(w, h);
    s.bitmap().fill(kSentinel);
    return s;
}

using Legend = std::vector<std::pair<raster::Rgb, char>>;

// One row per line, '.' for the sentinel, the legend's letter, '?' for any other colour.
inline std::string picture(const raster::Surface& s, const Legend& legend)
{
    std::string out;
    for (int y = 0; y < s.height(); ++y) {
        for (int x = 0; x < s.width(); ++x) {
            const raster::Rgb c = s.bitmap().pixel(x, y);
            char ch = c == kSentinel ? '.' : '?';
            for (const auto& [colour, letter] : legend)
                if (c == colour)
                    ch = letter;
            out += ch;
        }
        out += '\n';
    }
    return out;
}

// Joins rows into the form picture() gives.
inline std::string rows(std::initializer_list<const char*> lines)
{
    std::string out;
    for (const char* l : lines) {
        out += l;
        out += '\n';
    }
    return out;
}

}  // namespace rastertest
