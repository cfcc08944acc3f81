#include "StartupProbe.h"

#include "launcher/startup/Sites.h"

#include <memory>

namespace startupprobe {

void UseSitesFromArguments(int argc, char** argv)
{
    if (argc < 3)
        return;
    static std::unique_ptr<launcher::SitesOverride> sites = std::make_unique<launcher::SitesOverride>(
        QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
}

}  // namespace startupprobe
