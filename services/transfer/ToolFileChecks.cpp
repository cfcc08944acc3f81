/*
 * Validates tool file names and compares file content against SHA-256 digests given as hex text.
 * IsWellFormedSha256 gates every digest comparison, so a malformed expected value fails before any
 * file is read; FileSha256 hashes by path, while OpenedFileMatches hashes a file already held
 * open.
 */
#include "services/transfer/ToolFileChecks.h"

#include "platform/OpenedFile.h"

#include <QCryptographicHash>
#include <QFile>

namespace services {

bool IsPlainFileName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':'))
            return false;
        // Besides ASCII controls and DEL, Other_Control also refuses the C1 range, for example
        // U+0085.
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

bool IsWellFormedSha256(QStringView text)
{
    if (text.size() != 64)
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool hex = (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
        if (!hex)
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
    // A read failure partway yields false, so no partial digest is returned.
    if (!hash.addData(&file))
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}

bool MatchesSha256(const QString& path, const QString& expected)
{
    if (!IsWellFormedSha256(expected))
        return false;
    const QString actual = FileSha256(path);
    // An empty actual digest means the file could not be read, and it never matches.
    return !actual.isEmpty() && actual.compare(expected, Qt::CaseInsensitive) == 0;
}

}  // namespace services

namespace services {

bool OpenedFileMatches(const platform::OpenedFile& file, const QString& expectedSha256, qint64 expectedSize)
{
    if (!file.isOpen())
        return false;
    // Size is compared first, so a file of the wrong length fails without being hashed.
    if (expectedSize >= 0 && file.size() != expectedSize)
        return false;
    if (expectedSha256.isEmpty())
        return true;
    if (!IsWellFormedSha256(expectedSha256))
        return false;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.read([&hash](QByteArrayView piece) { hash.addData(piece); }))
        return false;
    // Case is ignored, so an upper-case expected digest matches the lower-case hex that toHex
    // produces.
    return QString::fromLatin1(hash.result().toHex()).compare(expectedSha256, Qt::CaseInsensitive) == 0;
}

}  // namespace services
