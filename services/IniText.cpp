/*
 * Parses INI bytes into sections and key entries, and rewrites one key's value in the raw bytes
 * while every other line stays byte for byte. Text is read as UTF-8 with a leading byte order mark
 * dropped, or as Latin-1 when it is not valid UTF-8. ParseIni trims blanks and skips lines
 * starting with ';' or '#'. It records as stray any line that is neither a header nor a key=value,
 * or that comes before the first header. Section and key names match without regard to case.
 */
#include "services/IniText.h"

#include <QStringDecoder>
#include <QStringList>

namespace services {
namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\v') ||
           c == QLatin1Char('\f');
}

// Only these blanks are trimmed; '\n' never reaches here because lines are split on it, so "
// a=b\r" becomes "a=b".
QStringView trimBlanks(QStringView s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

QStringView unquoted(QStringView value)
{
    // One matching pair is removed: 'x' gives x, "x' stays as it is, and a lone quote stays.
    if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
        value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

// A section header's name, or nullopt when the line is not a header.
std::optional<QStringView> headerName(QStringView line)
{
    if (!line.startsWith(QLatin1Char('[')))
        return std::nullopt;
    // The name ends at the first ']', and anything after it is ignored: "[ main ] junk" gives
    // "main".
    const qsizetype close = line.indexOf(QLatin1Char(']'));
    if (close < 0)
        return std::nullopt;
    return trimBlanks(line.mid(1, close - 1));
}

}  // namespace

std::optional<QString> IniDocument::find(QStringView section, QStringView key) const
{
    for (const IniSection& s : sections) {
        if (s.name.compare(section, Qt::CaseInsensitive) != 0)
            continue;
        // Within the section, the first entry with the key wins.
        for (const IniEntry& e : s.entries)
            if (e.key.compare(key, Qt::CaseInsensitive) == 0)
                return e.value;
        return std::nullopt;  // only the first section of a name counts
    }
    return std::nullopt;
}

QString DecodeIniText(const QByteArray& bytes)
{
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(view);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(view);
}

IniDocument ParseIni(const QByteArray& bytes)
{
    IniDocument doc;
    const QString text = DecodeIniText(bytes);
    // Every line is counted, blank and comment lines included, so recorded numbers are 1-based
    // positions in the text.
    int number = 0;
    for (QStringView rawLine : QStringView(text).split(QLatin1Char('\n'))) {
        ++number;
        const QStringView line = trimBlanks(rawLine);
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (const auto name = headerName(line)) {
            doc.sections.push_back({name->toString(), number, {}});
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0 || doc.sections.empty()) {
            doc.strayLines.push_back(number);
            continue;
        }
        doc.sections.back().entries.push_back(
            {trimBlanks(line.first(eq)).toString(), unquoted(trimBlanks(line.mid(eq + 1))).toString(), number});
    }
    return doc;
}

QByteArray WithIniValue(const QByteArray& bytes, const QString& section, const QString& key, const QString& value)
{
    // Lines are split on "\n" only, so that "\r\n" endings and everything else survive unchanged.
    QList<QByteArray> lines = bytes.split('\n');
    // One "\r\n" anywhere makes the new line end in "\r", since join adds only the "\n".
    const bool crlf = bytes.contains("\r\n");
    const QByteArray newLine = (key + QLatin1Char('=') + value).toUtf8() + (crlf ? "\r" : "");

    qsizetype sectionStart = -1;  // index of the header line
    qsizetype lastEntry = -1;     // index of the last key line of the section
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Each line is decoded on its own, so one line that is not UTF-8 is read as Latin-1
        // without affecting the others.
        const QString decoded = DecodeIniText(lines[i]);
        const QStringView line = trimBlanks(decoded);
        if (const auto name = headerName(line)) {
            // The search stops at the next header, so a later section with the same name is never
            // edited, as in find.
            if (sectionStart >= 0)
                break;
            if (name->compare(section, Qt::CaseInsensitive) == 0) {
                sectionStart = i;
                // Starting at the header makes an empty section receive the new line right after
                // it.
                lastEntry = i;
            }
            continue;
        }
        if (sectionStart < 0 || line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        if (trimBlanks(line.first(eq)).compare(key, Qt::CaseInsensitive) == 0) {
            lines[i] = newLine;
            return lines.join('\n');
        }
        lastEntry = i;
    }

    if (sectionStart >= 0) {
        // The new line goes after the last key line, so comments or blank lines after it stay
        // below.
        lines.insert(lastEntry + 1, newLine);
        return lines.join('\n');
    }
    QByteArray out = bytes;
    const QByteArray eol = crlf ? "\r\n" : "\n";
    // "a=1" without a final newline becomes "a=1\n\n[s]\nk=v\n": one break ends the last line, the
    // other leaves a blank line. Empty input gives "[s]\nk=v\n".
    if (!out.isEmpty() && !out.endsWith('\n'))
        out += eol;
    if (!out.isEmpty())
        out += eol;
    out += (QLatin1Char('[') + section + QLatin1Char(']')).toUtf8() + eol + newLine + "\n";
    return out;
}

}  // namespace services
