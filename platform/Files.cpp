#include "platform/Files.h"

#include <QFile>

#include <dirent.h>
#include <sys/stat.h>

namespace platform {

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

bool regularFileExists(const QString& path)
{
    struct stat st {};
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace platform
