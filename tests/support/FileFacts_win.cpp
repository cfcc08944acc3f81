/*
 * Windows versions of the test file helpers. The identity comes from the file index read through a
 * handle opened on the path itself. The mode is always 0. A symbolic link counts only if its
 * reparse point can be seen afterwards. Pipes, ownership changes and leftover sockets all report
 * false.
 */
#include "support/FileFacts.h"

#include <QDir>
#include <QFileInfo>

#include <windows.h>

#ifndef SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
#define SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE 0x2
#endif

namespace testsupport {
namespace {

std::wstring native(const QString& path)
{
    // An absolute path with backslashes, as a wide string for the W API calls.
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).toStdWString();
}

}  // namespace

std::uint64_t fileIdentity(const QString& path)
{
    // FILE_FLAG_OPEN_REPARSE_POINT opens a link itself rather than its target, BACKUP_SEMANTICS is
    // needed to open a folder, and the share flags keep files held open elsewhere from blocking
    // the query.
    const HANDLE file = CreateFileW(native(path).c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(file, &info);
    CloseHandle(file);
    // The 64-bit index joins the two halves: high 1 and low 5 give 0x100000005.
    return known ? (std::uint64_t(info.nFileIndexHigh) << 32 | info.nFileIndexLow) : 0;
}

unsigned fileMode(const QString&) { return 0; }

bool makeSymbolicLink(const QString& target, const QString& link)
{
    // The directory flag is needed when the target is a folder.
    const DWORD folder = QFileInfo(target).isDir() ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0;
    // Some systems answer success and make nothing (Wine), others need a privilege: only a link
    // that is then there counts.
    const std::wstring name = native(link);
    if (!CreateSymbolicLinkW(name.c_str(), native(target).c_str(), folder | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE))
        return false;
    const DWORD attributes = GetFileAttributesW(name.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool makeNamedPipe(const QString&) { return false; }

bool giveToAnotherAccountOpenToAll(const QString&) { return false; }

bool leaveDeadLocalSocket(const QString&) { return false; }

}  // namespace testsupport
