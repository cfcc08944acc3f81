/*
 * Builds file paths inside the run's data folder, where the configuration and the tools are kept.
 */
#include "launcher/context/LauncherContext.h"

#include "platform/Files.h"

namespace launcher {

QString LauncherContext::LocalPath(const QString& fileName) const
{
    return dataFolder + platform::kPathSeparator + fileName;
}

}  // namespace launcher
