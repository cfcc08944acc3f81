#include "services/transfer/SiteUrl.h"

#include <QUrl>

namespace services {

QString FileUrl(const QString& baseUrl, const QString& fileName)
{
    // "." and ".." would name the folder or its parent, never a file in it.
    if (baseUrl.isEmpty() || fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String(".."))
        return QString();
    // The name as UTF-8 with everything but the unreserved characters (letters, digits, "-",
    // ".", "_", "~") percent-encoded, "/" included: one segment, whatever the name holds.
    return baseUrl + QString::fromLatin1(QUrl::toPercentEncoding(fileName));
}

}  // namespace services
