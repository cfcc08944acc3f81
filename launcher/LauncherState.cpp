#include "launcher/LauncherState.h"

#include "platform/Files.h"
#include "platform/http/Http.h"

#include <QFile>
#include <QStringDecoder>

namespace launcher {
namespace {

// A value is returned whole up to this many characters and cut there beyond it.
constexpr qsizetype kMaxValueLength = 254;
// A configuration file is a few kilobytes; anything beyond this is not read.
constexpr qint64 kMaxIniBytes = 4 * 1024 * 1024;

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\v') || c == QLatin1Char('\f'); }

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

// The file's text: UTF-8 when it is valid UTF-8 (a byte-order mark is dropped), otherwise
// single-byte text read as Latin-1, the nearest to the Western ANSI code page.
QString decodeIni(const QByteArray& bytes)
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

}  // namespace

QString ReadIni(const QString& file, const QString& section, const QString& key)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    const QString text = decodeIni(in.read(kMaxIniBytes));

    // Only the first section of the name counts, and in it the first line with the key.
    bool inSection = false;
    bool sectionSeen = false;
    for (QStringView rawLine : QStringView(text).split(QLatin1Char('\n'))) {
        const QStringView line = trimBlanks(rawLine);
        if (line.startsWith(QLatin1Char('['))) {
            if (sectionSeen)
                return {};
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            if (close < 0)
                continue;
            const QStringView name = trimBlanks(line.mid(1, close - 1));
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            sectionSeen = inSection;
            continue;
        }
        if (!inSection)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        if (trimBlanks(line.first(eq)).compare(key, Qt::CaseInsensitive) != 0)
            continue;
        QStringView value = trimBlanks(line.mid(eq + 1));
        // One pair of matching quotes around the whole value is removed.
        if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
            value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        return value.first(std::min(value.size(), kMaxValueLength)).toString();
    }
    return {};
}

bool HttpExists(const QString& url)
{
    QString address = url;
    if (!address.left(5).toUpper().startsWith(QLatin1String("HTTP:")))
        address.prepend(QStringLiteral("http://"));
    return platform::http::headStatus(address.toStdString()) == 200;
}

bool DirExists(const QString& path)
{
    QString folder = path;
    if (!folder.endsWith(platform::kPathSeparator))
        folder += platform::kPathSeparator;
    return platform::folderListsAnEntry(folder);
}

QString LocalPath(const QString& fileName) { return DataFolder + platform::kPathSeparator + fileName; }

QString IniPath() { return LocalPath(IniFileName); }

}  // namespace launcher
