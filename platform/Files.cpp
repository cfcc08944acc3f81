#include "platform/Files.h"

#include <QFile>

#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// A descriptor of the path itself, never of what a link points to; closed when it goes.
class NoFollowHandle {
public:
    NoFollowHandle(const QString& path, int flags)
    {
        if (!path.isEmpty())
            fd_ = ::open(QFile::encodeName(path).constData(), flags | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    }
    ~NoFollowHandle()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    NoFollowHandle(const NoFollowHandle&) = delete;
    NoFollowHandle& operator=(const NoFollowHandle&) = delete;

    int fd() const { return fd_; }
    bool is(mode_t type) const
    {
        struct stat st {};
        return fd_ >= 0 && ::fstat(fd_, &st) == 0 && (st.st_mode & S_IFMT) == type;
    }

private:
    int fd_ = -1;
};

}  // namespace

bool folderListsAnEntry(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    DIR* dir = ::opendir(native.constData());
    if (!dir)
        return false;
    const bool found = ::readdir(dir) != nullptr;
    ::closedir(dir);
    return found;
}

bool createFolder(const QString& path)
{
    if (path.isEmpty())
        return false;
    return ::mkdir(QFile::encodeName(path).constData(), 0700) == 0;
}

bool createFolderPath(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(native.constData(), &st) == 0)
        return S_ISDIR(st.st_mode);
    // Each missing level from the top down; a level another process made meanwhile is fine.
    for (qsizetype slash = native.indexOf('/', 1); slash > 0; slash = native.indexOf('/', slash + 1)) {
        const QByteArray level = native.left(slash);
        if (::mkdir(level.constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    return ::lstat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isPrivateFolder(const QString& path)
{
    const NoFollowHandle folder(path, O_RDONLY | O_DIRECTORY);
    struct stat st {};
    if (folder.fd() < 0 || ::fstat(folder.fd(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    if (st.st_uid != ::geteuid() || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return false;
    // Asked of the folder itself, with the effective identity: a read-only file system or
    // a folder its owner took the write right from both answer no.
    return ::faccessat(folder.fd(), ".", W_OK | X_OK, AT_EACCESS) == 0;
}

bool restrictFolderToOwner(const QString& path)
{
    const NoFollowHandle folder(path, O_RDONLY | O_DIRECTORY);
    struct stat st {};
    if (folder.fd() < 0 || ::fstat(folder.fd(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    if ((st.st_mode & 07777) == 0700)
        return true;
    return ::fchmod(folder.fd(), 0700) == 0;
}

bool regularFileExists(const QString& path)
{
    struct stat st {};
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isNativeProgramHead(QByteArrayView head)
{
    if (head.size() >= 4 && head.first(4) == QByteArrayView("\x7f" "ELF"))
        return true;
    return head.size() >= 2 && head.first(2) == QByteArrayView("#!");
}

bool setOwnerOnlyFile(const QString& path, bool executable)
{
    // Opened without following a link, so the change reaches this file and nothing else.
    const mode_t mode = executable ? 0700 : 0600;
    const NoFollowHandle file(path, O_RDONLY);
    if (file.fd() >= 0)
        return file.is(S_IFREG) && ::fchmod(file.fd(), mode) == 0;
    // A file its owner may not read: changed by name, still without following a link.
    return regularFileExists(path)
        && ::fchmodat(AT_FDCWD, QFile::encodeName(path).constData(), mode, AT_SYMLINK_NOFOLLOW) == 0;
}

}  // namespace platform
