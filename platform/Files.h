#pragma once
// Folders and files on this machine. Paths are joined with "/"; no fixed-size buffers, so
// paths of any length the system accepts work. File tests and permission changes never follow
// a symbolic link: a link in the data folder is not taken for the file or folder it points to.

#include <QByteArrayView>
#include <QString>

namespace platform {

// The platform's path separator.
inline constexpr QChar kPathSeparator = QLatin1Char('/');

// True when listing the folder finds at least one entry (an existing folder always lists
// "."); false for a missing path, a file or a folder that cannot be listed.
bool folderListsAnEntry(const QString& path);

// Creates one folder level, readable by its owner only. False when it could not be made.
bool createFolder(const QString& path);

// Creates path and every missing folder above it, each new level readable by its owner only
// (as the per-user data folder of a fresh account is made). True when path is a folder
// afterwards; a link in its place does not count.
bool createFolderPath(const QString& path);

// Whether path is a folder that only this user can change, and so may hold programs that get
// started: a real folder (not a link), owned by the user, which the user can enter and write,
// and which neither the group nor others may write.
bool isPrivateFolder(const QString& path);

// Narrows an existing folder (not a link) that others may enter or read to its owner alone
// (rwx------). True when the folder is owner-only afterwards.
bool restrictFolderToOwner(const QString& path);

// True when the path itself names an ordinary file (a link to one does not count).
bool regularFileExists(const QString& path);

// True when a file that begins with these bytes is a program this system runs directly: on
// Linux an ELF executable or a script that starts with "#!"; on Windows none, since every file
// goes to the shell's "open", which starts programs and opens documents alike.
bool isNativeProgramHead(QByteArrayView head);

// Gives an ordinary file (not a link) to its owner alone: read and write, plus run when
// executable is true; group and others lose every right. False when that could not be done.
bool setOwnerOnlyFile(const QString& path, bool executable);

}  // namespace platform
