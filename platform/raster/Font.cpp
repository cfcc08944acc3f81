#include "platform/raster/Font.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>

namespace raster {

struct Font::Data {
    LogFont record;
    QFont font;
    QFontMetrics metrics;
    // Kept from the metrics once: asking them goes through the font engine each time.
    int ascent;
    int descent;
    Data(const LogFont& r, const QFont& f)
        : record(r), font(f), metrics(f), ascent(metrics.ascent()), descent(metrics.descent())
    {
    }
};

namespace {

QFont qtFontFor(const LogFont& r)
{
    QFont f;
    const QString face = r.faceName.left(31);
    if (!face.isEmpty())
        f.setFamily(face);
    f.setStyleHint(QFont::SansSerif);
    f.setWeight(QFont::Weight(std::clamp(r.weight == 0 ? 400 : r.weight, 1, 1000)));
    f.setItalic(r.italic);
    f.setUnderline(r.underline);
    f.setStrikeOut(r.strikeOut);
    // Glyph widths then add up the same however a line is split, as the layout assumes.
    f.setKerning(false);
    if (r.quality == 3)
        f.setStyleStrategy(QFont::NoAntialias);

    if (r.height < 0) {
        f.setPixelSize(std::max(1, -r.height));
    } else {
        // A cell height: find the em size whose ascent + descent comes closest.
        const int wanted = r.height > 0 ? r.height : 16;
        int size = wanted;
        for (int i = 0; i < 3; ++i) {
            f.setPixelSize(std::max(1, size));
            QFontMetrics m(f);
            const int cell = m.ascent() + m.descent();
            if (cell == wanted || cell <= 0)
                break;
            size = std::max(1, int(std::lround(double(size) * wanted / cell)));
        }
        f.setPixelSize(std::max(1, size));
    }
    if (r.width > 0) {
        QFontMetrics m(f);
        const int average = std::max(1, m.averageCharWidth());
        f.setStretch(std::clamp(100 * r.width / average, 1, 4000));
    }
    return f;
}

}  // namespace

// The stock font is made on first use (fonts need a running application) and lives for
// the whole process on purpose: Qt's font engines must not be released after it shuts down.
const std::shared_ptr<const Font::Data>& Font::stockData()
{
    static const auto* stock = [] {
        LogFont r;
        r.height = 16;
        return new std::shared_ptr<const Data>(std::make_shared<const Data>(r, qtFontFor(r)));
    }();
    return *stock;
}

const Font::Data& Font::data() const { return data_ ? *data_ : *stockData(); }

Font::Font() = default;

Font::Font(std::shared_ptr<const Data> data) : data_(std::move(data)) {}

Font Font::create(const LogFont& record)
{
    return Font(std::make_shared<const Data>(record, qtFontFor(record)));
}

const LogFont& Font::record() const { return data().record; }
const QFont& Font::qfont() const { return data().font; }
const QFontMetrics& Font::metrics() const { return data().metrics; }
int Font::ascent() const { return data().ascent; }
int Font::descent() const { return data().descent; }
int Font::height() const { return data().ascent + data().descent; }
int Font::textWidth(const QString& text) const { return text.isEmpty() ? 0 : metrics().horizontalAdvance(text); }

}  // namespace raster
