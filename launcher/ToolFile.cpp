/*
 * Checks the tool files that the configuration names: IsPlainFileName keeps a name inside one
 * folder, and MatchesSha256 compares the file's SHA-256, hashed by FileSha256, with a configured
 * digest.
 */
#include "launcher/ToolFile.h"

#include <QCryptographicHash>
#include <QFile>

namespace launcher {

bool IsPlainFileName(const QString& name)
{
    // "." and ".." name folders rather than files, so they fail before the character scan.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':'))
            return false;
        // Control characters, Unicode ones included, are refused as well.
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

QString FileSha256(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}

bool MatchesSha256(const QString& path, const QString& expected)
{
    if (expected.size() != 64)
        return false;
    for (const QChar c : expected) {
        if (!c.isDigit() && !(c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')))
            return false;
    }
    const QString actual = FileSha256(path);
    // An unreadable file gives an empty hash, which never matches; the case of the hex digits does
    // not matter.
    return !actual.isEmpty() && actual.compare(expected, Qt::CaseInsensitive) == 0;
}

}  // namespace launcher
