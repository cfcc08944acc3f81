#include "platform/FileIo.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

int fdOf(std::intptr_t handle) { return static_cast<int>(handle); }

// Makes a rename in the folder durable; a folder that cannot be synced changes nothing.
void syncFolderOf(const QByteArray& path)
{
    const int folder = ::open(QFile::encodeName(QFileInfo(QFile::decodeName(path)).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

}  // namespace

bool OpenFile::writeAll(const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fdOf(handle_), data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

std::int64_t OpenFile::read(char* data, std::size_t size)
{
    for (;;) {
        const ssize_t n = ::read(fdOf(handle_), data, size);
        if (n < 0 && errno == EINTR)
            continue;
        return n;
    }
}

std::int64_t OpenFile::readAt(std::int64_t offset, char* data, std::size_t size) const
{
    for (;;) {
        const ssize_t n = ::pread(fdOf(handle_), data, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        return n;
    }
}

std::int64_t OpenFile::size() const
{
    struct stat info {};
    if (!isOpen() || ::fstat(fdOf(handle_), &info) != 0)
        return -1;
    return info.st_size;
}

bool OpenFile::sameFileAs(const OpenFile& other) const
{
    struct stat mine {}, theirs {};
    return isOpen() && other.isOpen() && ::fstat(fdOf(handle_), &mine) == 0 &&
           ::fstat(fdOf(other.handle_), &theirs) == 0 && mine.st_dev == theirs.st_dev && mine.st_ino == theirs.st_ino;
}

bool OpenFile::syncToDisk() { return isOpen() && ::fsync(fdOf(handle_)) == 0; }

bool OpenFile::setMode(int mode) const { return isOpen() && ::fchmod(fdOf(handle_), static_cast<mode_t>(mode)) == 0; }

bool OpenFile::moveOver(const QString& ownPath, const QString& to, bool durable)
{
    // A descriptor keeps its file (and its lock) across a rename.
    return isOpen() && replaceFile(ownPath, to, durable);
}

void OpenFile::close()
{
    if (handle_ != kNone)
        ::close(fdOf(handle_));
    handle_ = kNone;
}

void OpenFile::removeOwn(const QString& ownPath)
{
    if (!isOpen())
        return;
    const QByteArray name = QFile::encodeName(ownPath);
    struct stat held {}, named {};
    if (::fstat(fdOf(handle_), &held) == 0 && ::lstat(name.constData(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino)
        ::unlink(name.constData());
    close();
}

OpenFile createUniqueFile(const QString& folder, const QString& prefix, QString* path)
{
    QByteArray pattern = QFile::encodeName(folder) + '/' + QFile::encodeName(prefix) + "XXXXXX";
    // mkostemp makes the file exclusively (never through an existing name or link), readable
    // and writable by the owner only.
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return {};
    // Held while the descriptor is open, so that another instance starting meanwhile does
    // not take the file for one left by a killed run.
    ::flock(fd, LOCK_EX | LOCK_NB);
    if (path)
        *path = QFile::decodeName(pattern);
    return OpenFile::adopt(fd);
}

OpenFile openOrdinaryFile(const QString& path, std::int64_t* size)
{
    if (path.isEmpty())
        return {};
    // Without following a link, and without blocking on a pipe or device in the file's place.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    OpenFile file = OpenFile::adopt(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    if (size)
        *size = info.st_size;
    return file;
}

bool isAbsentOrOrdinaryFile(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return errno == ENOENT;
    return S_ISREG(info.st_mode);
}

bool lastFailureWasNoSpace() { return errno == ENOSPC || errno == EDQUOT; }

bool syncFileToDisk(const QString& path)
{
    OpenFile file = openOrdinaryFile(path);
    return file.syncToDisk();
}

bool replaceFile(const QString& from, const QString& to, bool durable)
{
    const QByteArray target = QFile::encodeName(to);
    if (std::rename(QFile::encodeName(from).constData(), target.constData()) != 0)
        return false;
    if (durable)
        syncFolderOf(target);
    return true;
}

bool removeFile(const QString& path)
{
    return !path.isEmpty() && ::unlink(QFile::encodeName(path).constData()) == 0;
}

bool removeUnlessInUse(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    // Opened without following a link; a file that a running transfer holds locked stays.
    const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    const bool removed =
        ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(native.constData()) == 0;
    ::close(fd);
    return removed;
}

}  // namespace platform
