#include "services/TempFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace services {

int OpenTemporaryBeside(const QString& destination, QString* path)
{
    QByteArray pattern = QFile::encodeName(QFileInfo(destination).path()) + '/' + kTemporaryPrefix + "XXXXXX";
    // mkostemp makes the file exclusively (never through an existing name or link), readable
    // and writable by the owner only.
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return -1;
    // Held while the descriptor is open, so that another instance starting meanwhile does
    // not take the file for one left by a killed run.
    ::flock(fd, LOCK_EX | LOCK_NB);
    if (path)
        *path = QFile::decodeName(pattern);
    return fd;
}

QString CreateTemporaryBeside(const QString& destination)
{
    QString path;
    const int fd = OpenTemporaryBeside(destination, &path);
    if (fd < 0)
        return QString();
    ::close(fd);
    return path;
}

namespace {

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

bool writeAll(int fd, const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

void syncFolder(const QString& path)
{
    const int folder = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

}  // namespace

StagedFile::StagedFile(const QString& destination) { fd_ = OpenTemporaryBeside(destination, &path_); }

StagedFile::~StagedFile() { discard(); }

StagedFile::StagedFile(StagedFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::exchange(other.path_, QString()))
{
}

StagedFile& StagedFile::operator=(StagedFile&& other) noexcept
{
    if (this != &other) {
        discard();
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::exchange(other.path_, QString());
    }
    return *this;
}

bool StagedFile::renameTo(const QString& destination)
{
    if (fd_ < 0 ||
        std::rename(QFile::encodeName(path_).constData(), QFile::encodeName(destination).constData()) != 0)
        return false;
    path_.clear();
    ::close(fd_);
    fd_ = -1;
    return true;
}

void StagedFile::discard()
{
    if (fd_ < 0)
        return;
    // Only our own file goes: the name is removed while it still names the file we hold.
    const QByteArray name = QFile::encodeName(path_);
    struct stat held {}, named {};
    if (::fstat(fd_, &held) == 0 && ::lstat(name.constData(), &named) == 0 && sameFile(held, named))
        ::unlink(name.constData());
    ::close(fd_);
    fd_ = -1;
    path_.clear();
}

bool ReplaceFileDurably(const QString& path, QByteArrayView bytes, int mode)
{
    struct stat existing {};
    if (::lstat(QFile::encodeName(path).constData(), &existing) == 0 && !S_ISREG(existing.st_mode))
        return false;  // a link, a folder, a device: never written through
    StagedFile staged(path);
    if (!staged.isOpen() || !writeAll(staged.descriptor(), bytes.data(), bytes.size()) ||
        ::fchmod(staged.descriptor(), static_cast<mode_t>(mode)) != 0 || ::fsync(staged.descriptor()) != 0)
        return false;
    // Checked again just before the rename, which replaces a link itself rather than its target.
    if (::lstat(QFile::encodeName(path).constData(), &existing) == 0 && !S_ISREG(existing.st_mode))
        return false;
    if (!staged.renameTo(path))
        return false;
    syncFolder(path);
    return true;
}

void RemoveStaleTemporaries(const QString& folder)
{
    const QDir dir(folder);
    const QStringList names = dir.entryList({QString::fromLatin1(kTemporaryPrefix) + QLatin1Char('*')},
                                            QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        // Opened without following a link; a file that a running transfer holds locked stays.
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.constData());
        ::close(fd);
    }
}

}  // namespace services
