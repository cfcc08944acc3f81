#pragma once
// Text drawing and measuring in the surface's font, text colour and background mode,
// like the platform's DrawText.
//
// Lines end at CR LF, CR or LF. With WordBreak, a line that does not fit the rectangle's width
// breaks after the last space that lets it fit; the spaces at a break are dropped; a single word
// wider than the rectangle is not broken and runs over. Unless NoPrefix is given, "&" underlines
// the character after it and "&&" stands for one "&"; a lone "&" at the end is dropped.
// Glyphs are drawn by Qt; their placement (lines, alignment, underline) is ours.

#include "platform/raster/Surface.h"

#include <QString>

namespace raster {

namespace dt {
inline constexpr unsigned Left = 0x0;
inline constexpr unsigned Center = 0x1;
inline constexpr unsigned Right = 0x2;
inline constexpr unsigned VCenter = 0x4;      // single-line only
inline constexpr unsigned Bottom = 0x8;       // single-line only
inline constexpr unsigned WordBreak = 0x10;
inline constexpr unsigned SingleLine = 0x20;  // line breaks are drawn as ordinary characters
inline constexpr unsigned NoClip = 0x100;
inline constexpr unsigned CalcRect = 0x400;   // measure only: nothing is drawn, rect is adjusted
inline constexpr unsigned NoPrefix = 0x800;
inline constexpr unsigned HidePrefix = 0x100000;  // "&" is processed but nothing is underlined
inline constexpr unsigned PrefixOnly = 0x200000;  // only the underlines are drawn
}  // namespace dt

// Draws `text` in `rect` (clipped to it unless NoClip) and returns the height of the text block.
// With CalcRect nothing is drawn: rect's right becomes left + the widest line's width (with
// WordBreak, after wrapping at the given width; a word wider than that widens it) and its bottom
// becomes top + the block's height. An empty text gives height 0 (CalcRect: an empty rect at left, top).
int drawText(Surface& surface, const QString& text, Rect& rect, unsigned format);
inline int drawText(Surface& surface, const QString& text, const Rect& rect, unsigned format)
{
    Rect r = rect;
    return drawText(surface, text, r, format & ~dt::CalcRect);
}

// Width and height of one line of text in the surface's font (no prefix processing).
Size textExtent(const Surface& surface, const QString& text);

}  // namespace raster
