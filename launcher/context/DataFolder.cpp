#include "launcher/context/DataFolder.h"

#include "launcher/context/LauncherContext.h"
#include "launcher/context/Probes.h"
#include "platform/Files.h"

namespace launcher {

bool PrepareDataFolder(const LauncherContext& context)
{
    const QString& folder = context.dataFolder;
    if (!DirExists(folder))
        platform::createFolderPath(folder);
    // The folder holds programs that get started: nobody else may read or change it.
    platform::restrictFolderToOwner(folder);
    return platform::isPrivateFolder(folder);
}

}  // namespace launcher
