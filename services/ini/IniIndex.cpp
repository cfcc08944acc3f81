#include "services/ini/IniIndex.h"

#include "services/ini/IniText.h"

#include <algorithm>
#include <tuple>

namespace services {
namespace {

// Offsets into the kept strings are 32-bit; text beyond this is not indexed. It is far more
// than the reader ever passes.
constexpr qsizetype kMaxIndexedText = qsizetype(1) << 30;

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f' || c == 0x1A;
}

QStringView trimBlanks(QStringView s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && isBlank(s[b].unicode()))
        ++b;
    while (e > b && isBlank(s[e - 1].unicode()))
        --e;
    return s.sliced(b, e - b);
}

// Simple case folding, code point by code point, so that names compare by plain equality.
void appendFolded(QString& out, QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (c < 0x80) {
            out += QChar(c >= u'A' && c <= u'Z' ? char16_t(c + 32) : char16_t(c));
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        const char32_t folded = QChar::toCaseFolded(c);
        if (QChar::requiresSurrogates(folded)) {
            out += QChar(QChar::highSurrogate(folded));
            out += QChar(QChar::lowSurrogate(folded));
        } else {
            out += QChar(char16_t(folded));
        }
    }
}

// A name asked for, as the file's names are kept: up to a NUL, without surrounding blanks,
// case-folded.
QString foldedName(QStringView name)
{
    const qsizetype nul = name.indexOf(QChar(u'\0'));
    QString folded;
    appendFolded(folded, trimBlanks(nul >= 0 ? name.first(nul) : name));
    return folded;
}

// A name or value as the platform's profile functions hand it on: a C string, so it ends at
// its first NUL. The cut comes after the blanks are trimmed, so that blanks before a NUL stay.
QStringView upToNul(QStringView text)
{
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul >= 0 ? text.first(nul) : text;
}

// The value of a key line: the text after its "=", without surrounding blanks, up to a NUL,
// without one pair of matching quotes, cut to the longest value returned.
QStringView valueOf(QStringView afterEquals)
{
    QStringView value = upToNul(trimBlanks(afterEquals));
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        value = value.sliced(1, value.size() - 2);
    if (value.size() <= kMaxIniValueLength)
        return value;
    qsizetype length = kMaxIniValueLength;
    // Never half a surrogate pair: the pair goes as a whole.
    if (value[length - 1].isHighSurrogate() && value[length].isLowSurrogate())
        --length;
    return value.first(length);
}

}  // namespace

qsizetype ReadIniLine(QStringView text, qsizetype start, IniLine& line)
{
    const char16_t* chars = text.utf16();
    const qsizetype size = text.size();
    qsizetype end = start;
    while (end < size && chars[end] != u'\n' && chars[end] != u'\r')
        ++end;
    const QStringView content = trimBlanks(text.sliced(start, end - start));
    const qsizetype next = end + (end + 1 < size && chars[end] == u'\r' && chars[end + 1] == u'\n' ? 2 : 1);

    line = IniLine{};
    if (content.isEmpty())
        return next;
    if (content.front() == u'[') {
        const qsizetype close = content.lastIndexOf(u']');
        if (close > 0) {
            line.kind = IniLine::Header;
            line.name = upToNul(trimBlanks(content.sliced(1, close - 1)));
            return next;
        }
        // Without a "]" the line is no header: it is read as any other line.
    }
    const qsizetype equals = content.indexOf(u'=');
    if (equals < 0) {
        line.kind = IniLine::Other;
        line.name = content;
        return next;
    }
    line.kind = IniLine::Entry;
    line.name = upToNul(trimBlanks(content.first(equals)));
    line.value = valueOf(content.sliced(equals + 1));
    return next;
}

IniIndex::IniIndex(QStringView text)
{
    text = text.first(std::min(text.size(), kMaxIndexedText));
    std::uint32_t section = 0;   // the lines before the first header
    std::uint32_t sectionCount = 0;
    IniLine line;
    for (qsizetype start = 0; start <= text.size();) {
        start = ReadIniLine(text, start, line);
        if (line.kind == IniLine::Header) {
            section = ++sectionCount;
            // A header without a name opens a section that no name finds.
            if (!line.name.isEmpty())
                sections_.push_back({appendFolded(line.name), section});
        } else if (line.kind == IniLine::Entry) {
            entries_.push_back({section, appendFolded(line.name), append(line.value)});
        }
    }
    finish(sectionCount);
}

IniIndex::Span IniIndex::append(QStringView text)
{
    const Span span{static_cast<std::uint32_t>(strings_.size()), static_cast<std::uint32_t>(text.size())};
    strings_ += text;
    return span;
}

IniIndex::Span IniIndex::appendFolded(QStringView text)
{
    const auto offset = static_cast<std::uint32_t>(strings_.size());
    services::appendFolded(strings_, text);
    return {offset, static_cast<std::uint32_t>(strings_.size() - offset)};
}

// Sorts sections and keys for the binary searches and keeps the first of each name.
void IniIndex::finish(std::uint32_t sectionCount)
{
    // The lines before the first header are the section with the empty name.
    if (std::any_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.section == 0; }))
        sections_.push_back({Span{}, 0});

    std::sort(sections_.begin(), sections_.end(), [this](const Section& a, const Section& b) {
        const QStringView an = view(a.name);
        const QStringView bn = view(b.name);
        return an < bn || (an == bn && a.order < b.order);
    });
    sections_.erase(std::unique(sections_.begin(), sections_.end(),
                                [this](const Section& a, const Section& b) { return view(a.name) == view(b.name); }),
                    sections_.end());

    std::vector<bool> counted(sectionCount + 1, false);
    for (const Section& s : sections_)
        counted[s.order] = true;
    std::erase_if(entries_, [&](const Entry& e) { return !counted[e.section]; });

    // Stable, so that of several lines of a key the first stays in front.
    std::stable_sort(entries_.begin(), entries_.end(), [this](const Entry& a, const Entry& b) {
        return a.section < b.section || (a.section == b.section && view(a.key) < view(b.key));
    });
    entries_.erase(std::unique(entries_.begin(), entries_.end(),
                               [this](const Entry& a, const Entry& b) {
                                   return a.section == b.section && view(a.key) == view(b.key);
                               }),
                   entries_.end());

    sections_.shrink_to_fit();
    entries_.shrink_to_fit();
    strings_.squeeze();
}

QString IniIndex::value(QStringView section, QStringView key) const
{
    const QString sectionName = foldedName(section);
    const auto s = std::lower_bound(sections_.begin(), sections_.end(), QStringView(sectionName),
                                    [this](const Section& a, QStringView name) { return view(a.name) < name; });
    if (s == sections_.end() || view(s->name) != sectionName)
        return {};

    const QString keyName = foldedName(key);
    const auto wanted = std::make_tuple(s->order, QStringView(keyName));
    const auto e = std::lower_bound(entries_.begin(), entries_.end(), wanted, [this](const Entry& a, const auto& w) {
        return a.section < std::get<0>(w) || (a.section == std::get<0>(w) && view(a.key) < std::get<1>(w));
    });
    if (e == entries_.end() || e->section != s->order || view(e->key) != keyName)
        return {};
    return view(e->value).toString();
}

qsizetype IniIndex::heldBytes() const
{
    return qsizetype(sizeof(*this)) + strings_.capacity() * qsizetype(sizeof(QChar)) +
           qsizetype(sections_.capacity() * sizeof(Section) + entries_.capacity() * sizeof(Entry));
}

QString ReadIniText(QByteArrayView bytes, QStringView section, QStringView key)
{
    const bool cut = bytes.size() > kMaxIniBytes;
    return IniIndex(decodeIniText(cut ? bytes.first(kMaxIniBytes) : bytes, cut)).value(section, key);
}

}  // namespace services
