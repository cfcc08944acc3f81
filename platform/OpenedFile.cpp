#include "platform/OpenedFile.h"

#include <QFile>

#include <cerrno>
#include <memory>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

OpenedFile OpenedFile::open(const QString& path)
{
    OpenedFile file;
    // Without blocking on a pipe put in the file's place, and without following a link.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return file;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return file;
    }
    file.fd_ = fd;
    file.path_ = path;
    return file;
}

OpenedFile OpenedFile::reopen(int descriptor, const QString& path)
{
    OpenedFile file = open(path);
    struct stat held {}, opened {};
    if (file.isOpen() && (::fstat(descriptor, &held) != 0 || ::fstat(file.fd_, &opened) != 0 ||
                          held.st_dev != opened.st_dev || held.st_ino != opened.st_ino))
        return OpenedFile();
    return file;
}

OpenedFile::~OpenedFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

OpenedFile::OpenedFile(OpenedFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::exchange(other.path_, QString()))
{
}

OpenedFile& OpenedFile::operator=(OpenedFile&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::exchange(other.path_, QString());
    }
    return *this;
}

qint64 OpenedFile::size() const
{
    struct stat info {};
    if (fd_ < 0 || ::fstat(fd_, &info) != 0)
        return -1;
    return static_cast<qint64>(info.st_size);
}

bool OpenedFile::read(const std::function<void(QByteArrayView)>& consumer) const
{
    if (fd_ < 0)
        return false;
    constexpr size_t kPiece = 256 * 1024;
    const std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(kPiece);
    off_t offset = 0;
    for (;;) {
        const ssize_t n = ::pread(fd_, buffer.get(), kPiece, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        consumer(QByteArrayView(buffer.get(), n));
        offset += n;
    }
}

bool OpenedFile::isNativeProgram() const
{
    unsigned char head[4] = {};
    const ssize_t got = fd_ < 0 ? -1 : ::pread(fd_, head, sizeof head, 0);
    if (got >= 4 && head[0] == 0x7f && head[1] == 'E' && head[2] == 'L' && head[3] == 'F')
        return true;
    return got >= 2 && head[0] == '#' && head[1] == '!';
}

bool OpenedFile::setOwnerOnlyMode(bool program) const
{
    return fd_ >= 0 && ::fchmod(fd_, program ? 0700 : 0400) == 0;
}

}  // namespace platform
