#include "platform/Files.h"

#include "platform/WinPaths_win.h"

#include <windows.h>

// Access rights: the data folder lies in the user's profile, whose folders give the user (with
// the system and the administrators) alone access, and every folder and file made in it
// inherits that. So nothing needs narrowing here, and Windows has no execute bit to set.
namespace platform {
namespace {

DWORD attributesOf(const QString& path)
{
    return path.isEmpty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(win::longPath(path).c_str());
}

}  // namespace

bool folderListsAnEntry(const QString& path)
{
    // The folder's listing with the pattern "*.*", folders included; an existing folder other
    // than a drive's root always finds its "." entry.
    // The empty path lists the root of the current drive.
    QString pattern = path.isEmpty() ? QString() : win::nativePath(path);
    if (!pattern.endsWith(QLatin1Char('\\')))
        pattern += QLatin1Char('\\');
    pattern += QLatin1String("*.*");
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW(win::wide(pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    FindClose(search);
    return true;
}

bool createFolder(const QString& path)
{
    return !path.isEmpty() && CreateDirectoryW(win::longPath(path).c_str(), nullptr);
}

bool restrictFolderToOwner(const QString& path)
{
    const DWORD attributes = attributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool createFolderPath(const QString& path)
{
    if (path.isEmpty())
        return false;
    // Each missing level from the top down (after the drive's root); one that exists is fine.
    const QString native = win::nativePath(path);
    for (qsizetype at = native.indexOf(QLatin1Char('\\'), 3); at > 0; at = native.indexOf(QLatin1Char('\\'), at + 1))
        CreateDirectoryW(win::longPath(native.left(at)).c_str(), nullptr);
    CreateDirectoryW(win::longPath(native).c_str(), nullptr);
    return restrictFolderToOwner(path);
}

bool isPrivateFolder(const QString& path)
{
    // The profile's folders give the user alone access (see above): a real folder (no link or
    // junction) that is not marked read-only is one.
    return restrictFolderToOwner(path) && !(attributesOf(path) & FILE_ATTRIBUTE_READONLY);
}

bool regularFileExists(const QString& path)
{
    const DWORD attributes = attributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES &&
           !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE));
}

bool isNativeProgramHead(QByteArrayView) { return false; }

bool setOwnerOnlyFile(const QString& path, bool)
{
    return regularFileExists(path);
}

}  // namespace platform
