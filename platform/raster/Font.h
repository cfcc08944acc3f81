#pragma once
// Fonts built from a logical font record, like the platform's CreateFontIndirect.
// Glyphs and metrics come from Qt; a Font is immutable and cheap to copy.

#include <QFont>
#include <QString>
#include <cstdint>
#include <memory>

class QFontMetrics;

namespace raster {

// The logical font record. Height < 0 asks for that character (em) height in pixels,
// height > 0 for that cell height (ascent + descent), 0 for a default height.
struct LogFont {
    int height = 0;
    int width = 0;        // average character width; 0 keeps the face's own proportions
    int escapement = 0;   // tenths of a degree; not supported (text is always horizontal)
    int orientation = 0;
    int weight = 0;       // 0 default (400), 400 normal, 700 bold, 100..900
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::uint8_t charSet = 1;  // DEFAULT_CHARSET
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 0;  // 3 (NONANTIALIASED_QUALITY) draws without smoothing
    std::uint8_t pitchAndFamily = 0;
    QString faceName;          // at most 31 characters are used, as the record holds 32 with its NUL
};

class Font {
public:
    // The stock font a new surface starts with (a sans-serif face, 16 pixels cell height).
    Font();
    // Never fails: an unknown face falls back to the platform's default family.
    static Font create(const LogFont& record);

    const LogFont& record() const;
    const QFont& qfont() const;
    const QFontMetrics& metrics() const;
    int ascent() const;
    int descent() const;
    int height() const;  // cell height: ascent + descent, the distance between wrapped lines
    // Width of a run of text in this font, in pixels.
    int textWidth(const QString& text) const;

    friend bool operator==(const Font& a, const Font& b) { return a.data_ == b.data_; }
    // Equal for equal fonts (for hashing).
    const void* identity() const { return data_.get(); }

private:
    struct Data;
    explicit Font(std::shared_ptr<const Data> data);
    const Data& data() const;  // the stock font's data while data_ is null
    static const std::shared_ptr<const Data>& stockData();
    std::shared_ptr<const Data> data_;
};

}  // namespace raster
