#include "services/TempFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>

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
