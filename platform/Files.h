#pragma once
// Folders and files on this machine. Paths are joined with "/"; no fixed-size buffers, so
// paths of any length the system accepts work.

#include <QString>

namespace platform {

// The platform's path separator.
inline constexpr QChar kPathSeparator = QLatin1Char('/');

// True when listing the folder finds at least one entry (an existing folder always lists
// "."); false for a missing path, a file or a folder that cannot be listed.
bool folderListsAnEntry(const QString& path);

// Creates one folder level, readable by its owner only. False when it could not be made.
bool createFolder(const QString& path);

// True when the path names an existing ordinary file.
bool regularFileExists(const QString& path);

}  // namespace platform
