#include "platform/FileIo.h"

#include "platform/WinPaths_win.h"

#include <QRandomGenerator>

#include <windows.h>

namespace platform {
namespace {

HANDLE handleOf(std::intptr_t native) { return reinterpret_cast<HANDLE>(native); }

std::intptr_t nativeOf(HANDLE handle)
{
    return handle == INVALID_HANDLE_VALUE ? -1 : reinterpret_cast<std::intptr_t>(handle);
}

// An ordinary file on a disk: not a folder, not a link or other reparse point, not a device.
bool isOrdinary(HANDLE handle, std::int64_t* size)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info))
        return false;
    if (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE))
        return false;
    if (size)
        *size = (std::int64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    return true;
}

// A link is opened as itself (FILE_FLAG_OPEN_REPARSE_POINT), never as what it points to.
HANDLE openExisting(const QString& path, DWORD access, DWORD share)
{
    if (path.isEmpty())
        return INVALID_HANDLE_VALUE;
    return CreateFileW(win::longPath(path).c_str(), access, share, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

DWORD moveFlags(bool durable)
{
    // MOVEFILE_WRITE_THROUGH returns only once the move is on the disk: the counterpart of
    // syncing the folder after a rename elsewhere.
    return MOVEFILE_REPLACE_EXISTING | (durable ? MOVEFILE_WRITE_THROUGH : 0);
}

}  // namespace

bool OpenFile::writeAll(const char* data, std::size_t size)
{
    while (size > 0) {
        const DWORD chunk = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!WriteFile(handleOf(handle_), data, chunk, &written, nullptr) || written == 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

std::int64_t OpenFile::read(char* data, std::size_t size)
{
    const DWORD chunk = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
    DWORD got = 0;
    if (!ReadFile(handleOf(handle_), data, chunk, &got, nullptr))
        return -1;
    return got;
}

std::int64_t OpenFile::readAt(std::int64_t offset, char* data, std::size_t size) const
{
    // A read at an offset of its own; the handle is not opened for overlapped work, so the
    // call waits and moves the handle's position, which no caller of this one relies on.
    const DWORD chunk = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    if (!ReadFile(handleOf(handle_), data, chunk, &got, &at))
        return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
    return got;
}

std::int64_t OpenFile::size() const
{
    LARGE_INTEGER bytes{};
    if (!isOpen() || !GetFileSizeEx(handleOf(handle_), &bytes))
        return -1;
    return bytes.QuadPart;
}

bool OpenFile::sameFileAs(const OpenFile& other) const
{
    BY_HANDLE_FILE_INFORMATION mine{}, theirs{};
    return isOpen() && other.isOpen() && GetFileInformationByHandle(handleOf(handle_), &mine) &&
           GetFileInformationByHandle(handleOf(other.handle_), &theirs) &&
           mine.dwVolumeSerialNumber == theirs.dwVolumeSerialNumber && mine.nFileIndexHigh == theirs.nFileIndexHigh &&
           mine.nFileIndexLow == theirs.nFileIndexLow;
}

bool OpenFile::syncToDisk() { return isOpen() && FlushFileBuffers(handleOf(handle_)); }

bool OpenFile::setMode(int) const { return isOpen(); }

bool OpenFile::moveOver(const QString& ownPath, const QString& to, bool durable)
{
    if (!isOpen())
        return false;
    const std::wstring from = win::longPath(ownPath);
    const std::wstring target = win::longPath(to);
    if (MoveFileExW(from.c_str(), target.c_str(), moveFlags(durable)))
        return true;
    // A file system that will not move an open file: closed first, then moved.
    if (GetLastError() != ERROR_SHARING_VIOLATION && GetLastError() != ERROR_ACCESS_DENIED)
        return false;
    close();
    return MoveFileExW(from.c_str(), target.c_str(), moveFlags(durable));
}

void OpenFile::close()
{
    if (handle_ != kNone)
        CloseHandle(handleOf(handle_));
    handle_ = kNone;
}

void OpenFile::removeOwn(const QString& ownPath)
{
    // The name is opened again, allowed to delete, and marked for deletion only when it is this
    // very file: whatever is at the name now, only our own file goes.
    if (isOpen()) {
        OpenFile named = adopt(nativeOf(openExisting(ownPath, DELETE | FILE_READ_ATTRIBUTES, kShareAll)));
        if (named.isOpen() && named.sameFileAs(*this)) {
            FILE_DISPOSITION_INFO disposition{};
            disposition.DeleteFile = TRUE;
            SetFileInformationByHandle(handleOf(named.handle_), FileDispositionInfo, &disposition, sizeof disposition);
        }
    }
    close();
}

OpenFile createUniqueFile(const QString& folder, const QString& prefix, QString* path)
{
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString name = prefix;
        for (int i = 0; i < 12; ++i)
            name += QLatin1Char(kLetters[QRandomGenerator::system()->bounded(62)]);
        const QString candidate = folder + QLatin1Char('/') + name;
        // CREATE_NEW never opens an existing name or a link. While it is open the file may be
        // opened by name as any other file of the data folder (its digest and signature are
        // checked, it is synced and renamed by name), but removeUnlessInUse, which shares
        // nothing, cannot open it at all: that is its lock. The handle itself has no right to
        // delete, so that those opens need not share deletion with it. The folders of the
        // user's profile give the user alone access, and new files inherit that.
        const HANDLE handle = CreateFileW(win::longPath(candidate).c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll,
                                          nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            if (path)
                *path = candidate;
            return OpenFile::adopt(nativeOf(handle));
        }
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS)
            return {};
    }
    return {};
}

OpenFile openOrdinaryFile(const QString& path, std::int64_t* size)
{
    const HANDLE handle = openExisting(path, GENERIC_READ, kShareAll);
    OpenFile file = OpenFile::adopt(nativeOf(handle));
    if (!file.isOpen() || !isOrdinary(handle, size))
        return {};
    return file;
}

bool isAbsentOrOrdinaryFile(const QString& path)
{
    const DWORD attributes = GetFileAttributesW(win::longPath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND;
    return !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE));
}

bool lastFailureWasNoSpace()
{
    const DWORD error = GetLastError();
    return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL;
}

bool syncFileToDisk(const QString& path)
{
    const HANDLE handle = openExisting(path, GENERIC_READ | GENERIC_WRITE, kShareAll);
    OpenFile file = OpenFile::adopt(nativeOf(handle));
    return file.isOpen() && isOrdinary(handle, nullptr) && file.syncToDisk();
}

bool replaceFile(const QString& from, const QString& to, bool durable)
{
    return MoveFileExW(win::longPath(from).c_str(), win::longPath(to).c_str(), moveFlags(durable));
}

bool removeFile(const QString& path)
{
    return !path.isEmpty() && DeleteFileW(win::longPath(path).c_str());
}

bool removeUnlessInUse(const QString& path)
{
    // Without sharing: the open fails while anyone holds the file open.
    const HANDLE handle = openExisting(path, DELETE | FILE_READ_ATTRIBUTES, 0);
    OpenFile file = OpenFile::adopt(nativeOf(handle));
    if (!file.isOpen() || !isOrdinary(handle, nullptr))
        return false;
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    return SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition);
}

}  // namespace platform
