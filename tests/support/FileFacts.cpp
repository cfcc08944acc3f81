/*
 * POSIX versions of the test file helpers: each one turns the path into the local 8-bit encoding
 * with QFile::encodeName, makes one or a few system calls and reports failure as 0 or false rather
 * than an error. lstat is used so that a link is examined itself and not followed.
 */
#include "support/FileFacts.h"

#include <QFile>

#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace testsupport {

std::uint64_t fileIdentity(const QString& path)
{
    struct stat info {};
    // The identity is the inode number, 0 when lstat fails.
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

unsigned fileMode(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode : 0;
}

bool makeSymbolicLink(const QString& target, const QString& link)
{
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) == 0;
}

bool makeNamedPipe(const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }

bool giveToAnotherAccountOpenToAll(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // The root check comes first, so other accounts get false without trying, and chmod runs only
    // after chown has succeeded.
    return ::geteuid() == 0 && ::chown(name.constData(), 65534, 65534) == 0 && ::chmod(name.constData(), 0777) == 0;
}

bool leaveDeadLocalSocket(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    // sun_path must also hold the terminating zero; the zero-initialised address supplies it after
    // the memcpy.
    if (size_t(name.size()) >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                       ::listen(fd, 1) == 0;
    // Closing the bound socket leaves its file on disk, since nothing unlinks it.
    if (fd >= 0)
        ::close(fd);
    return bound;
}

}  // namespace testsupport
