/*
 * Points the launcher context at the two site addresses given as command-line arguments one and
 * two.
 */
#include "StartupProbe.h"

#include "launcher/context/LauncherContext.h"

namespace startupprobe {

void UseSitesFromArguments(int argc, char** argv, launcher::LauncherContext& context)
{
    if (argc < 3)
        return;
    context.sites = launcher::SiteAddresses::at(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
}

}  // namespace startupprobe
