#pragma once
// Finds the fixed version block of an executable file: on Windows through the platform's
// version functions, elsewhere with the project's own reader of the file's resources.

#include "services/version/PeVersion.h"

#include <QString>

#include <cstdint>

namespace services {

// `userLanguage` chooses among a resource's languages where the reader must choose (the
// platform's functions choose by themselves).
pe::VersionLookupResult LookUpFixedFileInfo(const QString& path, std::uint16_t userLanguage);

}  // namespace services
