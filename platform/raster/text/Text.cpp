/*
 * Lays out and draws text in the surface's font in the manner of the platform's DrawText. Prefix
 * marks are stripped first, recording which characters to underline. The text is then split at CR,
 * LF or CR LF into hard lines, and each hard line may be wrapped at spaces. layoutLines drives a
 * RunMeasure, announcing each hard line with beginHardLine before measuring any run of it, so a
 * measure such as LineShaper can shape a hard line once. drawLines places each line with
 * lineOrigin and paints its background, glyphs and underlines, using either QPainter::drawText or
 * glyph runs given per line.
 */
#include "platform/raster/text/Text.h"

#include "platform/raster/Internal.h"
#include "platform/raster/text/TextLayout.h"

#include <QFontMetrics>
#include <QPainter>
#include <vector>

namespace raster {

using namespace detail;

namespace {

using Line = TextLine;

// Removes prefix marks: "&x" marks x, "&&" is one "&", a final lone "&" is dropped. Text
// without marks leaves `marked` empty.
void stripPrefixes(const QString& in, unsigned format, QString& out, std::vector<bool>& marked)
{
    const bool process = !(format & dt::NoPrefix);
    if (!process || !in.contains(QLatin1Char('&'))) {
        out = in;  // shared, not copied
        marked.clear();
        return;
    }
    out.clear();
    marked.clear();
    // Each character kept gets exactly one entry in marked, so marked stays index-aligned with
    // out; e.g. "&File" gives "File" with marked {true,false,false,false}, and "a&&b" gives "a&b"
    // with nothing marked.
    for (qsizetype i = 0; i < in.size(); ++i) {
        QChar c = in[i];
        bool mark = false;
        if (process && c == QLatin1Char('&')) {
            if (i + 1 >= in.size())
                break;
            c = in[++i];
            mark = c != QLatin1Char('&');
        }
        out.append(c);
        marked.push_back(mark);
    }
}

// Each run measured on its own, as drawText measures.
class FontMeasure final : public RunMeasure {
public:
    // Only a reference is held: the Font must outlive the measure.
    explicit FontMeasure(const Font& font) : font_(font) {}
    void beginHardLine(const QString&, qsizetype, qsizetype) override {}
    int width(const QString& text, qsizetype from, qsizetype to) override
    {
        return font_.textWidth(text.mid(from, to - from));
    }

private:
    const Font& font_;
};

// The line [from, to) of text; width < 0 when it has not been measured yet.
Line makeLine(const QString& text, const std::vector<bool>& marked, qsizetype from, qsizetype to, RunMeasure& measure,
              int width = -1)
{
    Line line;
    line.text = text.mid(from, to - from);
    line.start = from;
    // marked is indexed by position in the stripped text and underlined by position within the
    // line; e.g. a mark at 7 in a line starting at 5 is stored as 2.
    if (!marked.empty())
        for (qsizetype i = from; i < to; ++i)
            if (marked[std::size_t(i)])
                line.underlined.push_back(int(i - from));
    // wrap passes a width it has already measured, so the same run is not measured twice.
    line.width = width >= 0 ? width : measure.width(text, from, to);
    return line;
}

// Splits one hard line [from, to) at spaces so that each piece fits maxWidth where it can.
void wrap(const QString& text, const std::vector<bool>& marked, qsizetype from, qsizetype to, int maxWidth,
          RunMeasure& measure, std::vector<Line>& lines)
{
    const QChar space = QLatin1Char(' ');
    qsizetype pos = from;
    do {
        // What is left fits as it is: every shorter run of its words fits too, so it is one line.
        const int rest = measure.width(text, pos, to);
        if (rest <= maxWidth) {
            lines.push_back(makeLine(text, marked, pos, to, measure, rest));
            return;
        }
        qsizetype fit = -1;
        qsizetype i = pos;
        // Each step takes the spaces before the next word and then the word, so j always ends a
        // word or the hard line; e.g. "aa bb cc" tries the ends 2, 5 and 8.
        while (i < to) {
            qsizetype j = i;
            while (j < to && text[j] == space)
                ++j;
            while (j < to && text[j] != space)
                ++j;
            // The first word of a line is always taken, even when it is wider than the line.
            if (fit >= 0 && measure.width(text, pos, j) > maxWidth)
                break;
            // fit is the end of the longest run of whole words from pos that fits; if "aa bb" fits
            // and "aa bb cc" does not, the line is [pos, pos+5), and after the space is skipped
            // the next line starts at pos+6.
            fit = j;
            i = j;
        }
        if (fit < 0)
            fit = to;
        lines.push_back(makeLine(text, marked, pos, fit, measure));
        pos = fit;
        if (pos < to) {
            // The spaces at a break belong to no line.
            while (pos < to && text[pos] == space)
                ++pos;
        }
    } while (pos < to);
}

}  // namespace

std::vector<TextLine> detail::layoutLines(const QString& source, unsigned format, int maxWidth, const Font& font,
                                          RunMeasure* measure)
{
    // A caller's measure can keep state across hard lines; the local one measures each run alone.
    FontMeasure own(font);
    RunMeasure& m = measure ? *measure : own;
    QString text;
    std::vector<bool> marked;
    stripPrefixes(source, format, text, marked);
    std::vector<Line> lines;
    lines.reserve(4);  // a caption's usual few lines without growing
    const bool single = format & dt::SingleLine;
    qsizetype start = 0;
    // i runs up to text.size() inclusive, so the last hard line ends at the end of the text; an
    // empty text still yields one empty line, because lines is empty at the check below.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        const bool brk = !end && !single && (text.at(i) == QLatin1Char('\r') || text.at(i) == QLatin1Char('\n'));
        if (!end && !brk)
            continue;
        if (end && i == start && !lines.empty())
            break;  // a final line break adds no empty line
        // This must precede any width call for the hard line: a measure that shapes per hard line
        // answers only for the one announced.
        m.beginHardLine(text, start, i);
        // i > start keeps empty hard lines out of wrap; they become single empty lines.
        if ((format & dt::WordBreak) && !single && i > start)
            wrap(text, marked, start, i, maxWidth, m, lines);
        else
            lines.push_back(makeLine(text, marked, start, i, m));
        // Skipping the LF makes CR LF one break instead of two with an empty line between.
        if (!end && text.at(i) == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    return lines;
}

int drawText(Surface& surface, const QString& text, Rect& rect, unsigned format)
{
    const Font& font = surface.font();
    if (text.isEmpty()) {
        if (format & dt::CalcRect) {
            rect.right = rect.left;
            rect.bottom = rect.top;
        }
        return 0;
    }
    // No measure is passed, so each run is measured on its own and lines are drawn with
    // QPainter::drawText.
    const std::vector<Line> lines = layoutLines(text, format, rect.width(), font);
    if (format & dt::CalcRect) {
        // The height is the line count times the font height; e.g. 3 lines at 16 px give 48.
        const int total = font.height() * int(lines.size());
        int widest = 0;
        for (const Line& l : lines)
            widest = std::max(widest, l.width);
        rect.right = rect.left + widest;
        rect.bottom = rect.top + total;
        return total;
    }
    return drawLines(surface, lines, rect, format, nullptr);
}

int detail::drawLines(Surface& surface, const std::vector<TextLine>& lines, const Rect& rect, unsigned format,
                      const std::vector<QList<QGlyphRun>>* glyphs)
{
    const Font& font = surface.font();
    const int lineHeight = font.height();
    const int total = lineHeight * int(lines.size());
    // The block height is returned even when nothing can be drawn, so callers lay out the same
    // either way.
    if (surface.bitmap().isNull())
        return total;

    // The clip starts as the bitmap, is cut to rect unless NoClip, then to the surface's clip
    // region.
    QRegion clip(surface.bitmap().image().rect());
    if (!(format & dt::NoClip))
        clip &= QRegion(rect.left, rect.top, rect.width(), rect.height());
    if (const Region* r = surface.clipRegion())
        clip &= r->toQRegion();
    if (clip.isEmpty())
        return total;

    const bool mono = surface.isMonochrome();
    const QColor textColour = QColor::fromRgb(deviceWord(surface, surface.textColour()));
    const QColor background = QColor::fromRgb(deviceWord(surface, surface.backgroundColour()));
    const bool drawGlyphs = !(format & dt::PrefixOnly);
    const bool drawUnderlines = !(format & dt::HidePrefix);
    const QFontMetrics& fm = font.metrics();
    // The underline's top lies at least 1 px below the baseline, and it is at least 1 px thick.
    const int underlineY = font.ascent() + std::max(1, fm.underlinePos());
    const int underlineHeight = std::max(1, int(fm.lineWidth()));

    QPainter painter(&surface.bitmap().image());
    painter.setClipRegion(clip);
    painter.setFont(font.qfont());
    painter.setPen(textColour);
    if (mono)
        painter.setRenderHint(QPainter::TextAntialiasing, false);

    for (std::size_t n = 0; n < lines.size(); ++n) {
        const Line& line = lines[n];
        const Point pen = lineOrigin(font, rect, format, int(n), line.width);
        const int x = pen.x;
        // y is the line's top, from the baseline pen.y; the background and underlines are placed
        // from it.
        const int y = pen.y - font.ascent();
        if (surface.isOpaque() && drawGlyphs)
            painter.fillRect(QRect(x, y, line.width, lineHeight), background);
        if (drawGlyphs && !line.text.isEmpty()) {
            const QPoint baseline(pen.x, pen.y);
            if (glyphs) {
                // glyphs must hold one entry per line, in the order of lines; each run is placed
                // relative to the baseline.
                for (const QGlyphRun& run : (*glyphs)[n])
                    painter.drawGlyphRun(baseline, run);
            } else {
                painter.drawText(baseline, line.text);
            }
        }
        if (drawUnderlines) {
            for (int k : line.underlined) {
                // Positions come from font.textWidth; e.g. a mark at k = 2 in "File" underlines
                // the width of "l", starting after the width of "Fi".
                const int ux = x + font.textWidth(line.text.left(k));
                const int uw = font.textWidth(line.text.mid(k, 1));
                painter.fillRect(QRect(ux, y + underlineY, uw, underlineHeight), textColour);
            }
        }
    }
    return total;
}

Point detail::lineOrigin(const Font& font, const Rect& rect, unsigned format, int index, int width)
{
    const int lineHeight = font.height();
    int y = rect.top;
    // Vertical alignment applies only with SingleLine; e.g. VCenter in a rect 20 high with a 14 px
    // line gives top + 3.
    if (format & dt::SingleLine) {
        if (format & dt::VCenter)
            y = rect.top + (rect.height() - lineHeight) / 2;
        else if (format & dt::Bottom)
            y = rect.bottom - lineHeight;
    }
    y += index * lineHeight;
    int x = rect.left;
    if (format & dt::Center)
        x = rect.left + (rect.width() - width) / 2;
    else if (format & dt::Right)
        x = rect.right - width;
    // The point returned is the pen on the baseline, not the line's top.
    return {x, y + font.ascent()};
}

Size textExtent(const Surface& surface, const QString& text)
{
    // One line only: neither prefixes nor line breaks are treated specially.
    return {surface.font().textWidth(text), surface.font().height()};
}

}  // namespace raster
