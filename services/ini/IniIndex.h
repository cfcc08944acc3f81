#pragma once
// The values of a configuration file, indexed once so that each look-up is a pair of binary
// searches. The layout is the platform's private-profile one:
// - a line ends at CR LF, at LF or at a lone CR;
// - blanks (space, tab, CR, LF, VT, FF and 0x1A) around names and values do not count;
// - a line starting with "[" and holding a "]" opens the section named by the text between
//   the "[" and the line's last "]"; text after that "]" is ignored;
// - lines before the first section header belong to the section whose name is empty; a header
//   without a name ("[]") opens a section that no name finds;
// - any other line with an "=" gives the key before its first "=" the value after it; one
//   pair of matching quotes (" or ') around the whole value is removed;
// - a name or value ends at its first NUL, after its blanks are trimmed and before the quotes
//   are looked at (the platform hands them on as C strings); the line goes on after the NUL;
// - names match without regard to case; only the first section of a name counts, and in it
//   only the first line of a key;
// - a value longer than kMaxIniValueLength characters is cut to that length, one shorter
//   when the cut would split a surrogate pair.

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

namespace services {

inline constexpr qsizetype kMaxIniValueLength = 254;

// One line of a configuration text, classified by the rules above.
struct IniLine {
    enum Kind { Blank, Header, Entry, Other };
    Kind kind = Blank;
    QStringView name;    // Header: the section name; Entry: the key; without blanks, not folded
    QStringView value;   // Entry: the value, without blanks and quotes, cut to kMaxIniValueLength
};

// Reads the line of text that begins at start into line and answers where the next one begins;
// text.size() + 1 once the last line (possibly empty) has been read.
qsizetype ReadIniLine(QStringView text, qsizetype start, IniLine& line);

class IniIndex {
public:
    IniIndex() = default;
    explicit IniIndex(QStringView text);

    // The value of key in section, names taken without their surrounding blanks and up to a
    // NUL, as the platform's single-byte interface sees them; "" when either is missing.
    QString value(QStringView section, QStringView key) const;

    // Bytes this index keeps, for measurements.
    qsizetype heldBytes() const;

private:
    struct Span {
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
    };
    struct Section {
        Span name;             // case-folded
        std::uint32_t order;   // 0 for the lines before the first header, then 1, 2, ...
    };
    struct Entry {
        std::uint32_t section;   // a Section's order
        Span key;                // case-folded
        Span value;
    };

    QStringView view(Span span) const { return QStringView(strings_).sliced(span.offset, span.length); }
    Span append(QStringView text);
    Span appendFolded(QStringView text);
    void finish(std::uint32_t sectionCount);

    QString strings_;                // folded names and values, back to back
    std::vector<Section> sections_;  // by name, the first section of each name only
    std::vector<Entry> entries_;     // by section and key, the first line of each key only
};

// The value that ReadIni gives for a file holding exactly these bytes: the reader of a
// configuration that was verified in memory and must not be read from disk again.
QString ReadIniText(QByteArrayView bytes, QStringView section, QStringView key);

}  // namespace services
