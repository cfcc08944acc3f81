#pragma once
// Temporary files in the data folder: a transfer's body and a tool's staging copy live beside
// their destination under names of our own ("." + "velmar-dl-" + random), so that they can never
// collide with a file the configuration names and can be recognised after a killed run.

#include "platform/FileIo.h"

#include <QString>

namespace services {

// The name prefix of every temporary file we make.
inline constexpr char kTemporaryPrefix[] = ".velmar-dl-";

// Creates a new, empty, owner-only temporary file in the folder of destination and returns its
// path; "" when it cannot be made.
QString CreateTemporaryBeside(const QString& destination);

// The same, handing over the file open for writing and locked for as long as it stays open;
// not open when the file cannot be made. *path receives its path.
platform::OpenFile OpenTemporaryBeside(const QString& destination, QString* path);

// Removes the temporary files of earlier runs directly inside folder: only regular files
// carrying our prefix that no open file holds locked; links are not followed.
void RemoveStaleTemporaries(const QString& folder);

}  // namespace services
