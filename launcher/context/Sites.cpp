/*
 * Builds the run's site records from base URLs, taking each host through hostOf; SiteHomeAddress
 * then matches a shown host against those URLs to choose between http and https.
 */
#include "launcher/context/Sites.h"

#include "velmar_config.h"

namespace launcher {

SiteAddresses SiteAddresses::at(const QString& primaryBaseUrl, const QString& fallbackBaseUrl)
{
    return {primaryBaseUrl, fallbackBaseUrl, hostOf(primaryBaseUrl), hostOf(fallbackBaseUrl)};
}

SiteAddresses SiteAddresses::builtIn()
{
    return {QString::fromUtf8(velmar::config::kPrimaryBaseUrl), QString::fromUtf8(velmar::config::kFallbackBaseUrl),
            QString::fromUtf8(velmar::config::kPrimaryHost), QString::fromUtf8(velmar::config::kFallbackHost)};
}

QString hostOf(const QString& url)
{
    QString rest = url;
    const qsizetype scheme = rest.indexOf(QLatin1String("://"));
    if (scheme >= 0)
        rest = rest.mid(scheme + 3);
    qsizetype end = rest.size();
    for (QChar stop : {QLatin1Char('/'), QLatin1Char('?'), QLatin1Char('#')}) {
        const qsizetype at = rest.indexOf(stop);
        if (at >= 0 && at < end)
            end = at;
    }
    return rest.left(end);
}

QString SiteHomeAddress(const SiteAddresses& sites, const QString& host, const QString& baseUrlInUse)
{
    // The URL in use is tried first; it is empty when no site answered, and is then skipped.
    for (const QString& base : {baseUrlInUse, sites.primaryBaseUrl, sites.fallbackBaseUrl}) {
        if (base.isEmpty() || hostOf(base) != host)
            continue;
        const bool secure = base.startsWith(QLatin1String("https:"), Qt::CaseInsensitive);
        return (secure ? QStringLiteral("https://") : QStringLiteral("http://")) + host;
    }
    return QStringLiteral("http://") + host;
}

}  // namespace launcher
