#include "services/SiteUrl.h"

#include <QUrl>

namespace services {

QString FileUrl(const QString& baseUrl, const QString& fileName)
{
    if (baseUrl.isEmpty() || fileName.isEmpty())
        return QString();
    // Everything but the unreserved characters is encoded, "/" included.
    return baseUrl + QString::fromLatin1(QUrl::toPercentEncoding(fileName));
}

}  // namespace services
