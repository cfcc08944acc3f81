#include "launcher/context/Probes.h"

#include "platform/Files.h"
#include "platform/http/Http.h"

namespace launcher {

bool HttpExists(const QString& url, const std::function<bool()>& whileWaiting)
{
    QString address = url;
    // Only an address with neither scheme is completed; an https one is asked as it is.
    if (!address.startsWith(QLatin1String("http:"), Qt::CaseInsensitive) &&
        !address.startsWith(QLatin1String("https:"), Qt::CaseInsensitive))
        address.prepend(QStringLiteral("http://"));
    // The request and its outcome go to the support log from the HTTP layer, as every request's do.
    return platform::http::headStatus(address.toStdString(), whileWaiting) == 200;
}

bool DirExists(const QString& path)
{
    QString folder = path;
    if (!folder.endsWith(platform::kPathSeparator))
        folder += platform::kPathSeparator;
    return platform::folderListsAnEntry(folder);
}

}  // namespace launcher
