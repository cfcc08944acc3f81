/*
 * Lists and edits configuration text with ReadIniLine, the same line classifier the reader uses.
 * ListIni decodes the whole text and numbers its lines from 1. The two editors split the raw bytes
 * on LF, decode and classify each piece on its own, and rejoin them, so lines they do not touch
 * keep their bytes. Both editors stop at the next header after the first section whose name
 * matches without regard to case.
 */
#include "services/ini/IniEdit.h"

#include "services/ini/IniIndex.h"
#include "services/ini/IniText.h"

#include <QList>

namespace services {
namespace {

// Only Entry and Other lines can be comments: ";a=b" is read as an entry whose key starts with
// ";".
bool isComment(const IniLine& line)
{
    return line.kind == IniLine::Other || line.kind == IniLine::Entry
               ? line.name.startsWith(u';') || line.name.startsWith(u'#')
               : false;
}

}  // namespace

IniListing ListIni(QByteArrayView bytes)
{
    IniListing listing;
    const QString text = decodeIniText(bytes);
    IniLine line;
    int number = 0;
    // ReadIniLine answers text.size() + 1 after the last line, so a final empty line is still read
    // and counted.
    for (qsizetype start = 0; start <= text.size();) {
        start = ReadIniLine(text, start, line);
        ++number;
        if (line.kind == IniLine::Blank || isComment(line))
            continue;
        if (line.kind == IniLine::Header)
            listing.sections.push_back({line.name.toString(), number, {}});
        else if (line.kind == IniLine::Other || listing.sections.empty())
            listing.strayLines.push_back(number);
        else
            listing.sections.back().entries.push_back({line.name.toString(), line.value.toString(), number});
    }
    return listing;
}

QByteArray WithIniValue(const QByteArray& bytes, const QString& section, const QString& key, const QString& value)
{
    // Lines are split on "\n" only, so that "\r\n" endings and everything else survive unchanged.
    QList<QByteArray> lines = bytes.split('\n');
    // Splitting on LF leaves the CR at the end of each piece, so when any CR LF is present the new
    // line ends in CR and the join's LF completes it.
    const bool crlf = bytes.contains("\r\n");
    const QByteArray newLine = (key + QLatin1Char('=') + value).toUtf8() + (crlf ? "\r" : "");

    qsizetype sectionStart = -1;  // index of the header line
    qsizetype lastEntry = -1;     // index of the last key line of the section
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString decoded = decodeIniText(lines[i]);
        IniLine line;
        ReadIniLine(decoded, 0, line);
        if (line.kind == IniLine::Header) {
            // Any later header ends the search, even one with the same name, because the reader
            // sees only the first section.
            if (sectionStart >= 0)
                break;
            if (line.name.compare(section, Qt::CaseInsensitive) == 0) {
                sectionStart = i;
                lastEntry = i;
            }
            continue;
        }
        if (sectionStart < 0 || line.kind != IniLine::Entry || isComment(line))
            continue;
        if (line.name.compare(key, Qt::CaseInsensitive) == 0) {
            lines[i] = newLine;
            // Only the first line of the key is replaced; later duplicates stay, and the reader
            // does not see them.
            return lines.join('\n');
        }
        lastEntry = i;
    }

    if (sectionStart >= 0) {
        lines.insert(lastEntry + 1, newLine);
        return lines.join('\n');
    }
    QByteArray out = bytes;
    const QByteArray eol = crlf ? "\r\n" : "\n";
    if (!out.isEmpty() && !out.endsWith('\n'))
        out += eol;
    if (!out.isEmpty())
        out += eol;
    // Example: "a=1" without CR LF becomes "a=1\n\n[s]\nk=v\n", with a line end, a blank line,
    // then the new section.
    out += (QLatin1Char('[') + section + QLatin1Char(']')).toUtf8() + eol + newLine + "\n";
    return out;
}

}  // namespace services

namespace services {

QByteArray WithoutIniKey(const QByteArray& bytes, const QString& section, const QString& key)
{
    QList<QByteArray> lines = bytes.split('\n');
    bool inSection = false;
    bool seenSection = false;
    for (qsizetype i = 0; i < lines.size();) {
        const QString decoded = decodeIniText(lines[i]);
        IniLine line;
        ReadIniLine(decoded, 0, line);
        if (line.kind == IniLine::Header) {
            if (seenSection)
                break;  // the reader looks only at the first section of the name
            inSection = line.name.compare(section, Qt::CaseInsensitive) == 0;
            // seenSection becomes true only at a matching header, so headers before that never
            // stop the loop.
            seenSection = inSection;
        } else if (inSection && line.kind == IniLine::Entry && !isComment(line) &&
                   line.name.compare(key, Qt::CaseInsensitive) == 0) {
            lines.removeAt(i);  // every line of the key, so that no later one takes its place
            continue;
        }
        ++i;
    }
    return lines.join('\n');
}

}  // namespace services
