#pragma once
// The launcher's data folder (the platform's per-user folder + "Velmarassist"), made ready
// before anything is read from it, written to it or started from it.

#include <QString>

namespace launcher {

struct LauncherContext;

// Shown when the data folder cannot be made, cannot be written, or could be changed by another
// account: nothing is then read from it, written to it or started from it.
inline const QString kNoDataFolderMessage = QStringLiteral("Non è stato possibile creare la cartella per VelmarAssist");

// Makes the context's data folder ready for use: creates it when missing (with a missing
// per-user folder above it, each level owner-only), narrows it to its owner and answers whether
// it is then a private folder of this user (see platform::isPrivateFolder). False means it must
// not be used.
bool PrepareDataFolder(const LauncherContext& context);

}  // namespace launcher
