/*
 * Carries out the launcher's probes and builds the paths into the data folder; LocalPath and
 * IniPath read DataFolder when they are called, so they give a usable path only after DataFolder
 * has been set.
 */
#include "launcher/LauncherState.h"

#include "platform/Files.h"
#include "platform/http/Http.h"

namespace launcher {

bool HttpExists(const QString& url)
{
    QString address = url;
    if (!address.left(5).toUpper().startsWith(QLatin1String("HTTP:")))
        address.prepend(QStringLiteral("http://"));
    // Only status 200 counts as present; any other status gives false.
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
