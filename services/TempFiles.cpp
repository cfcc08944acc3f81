#include "services/TempFiles.h"

#include <QDir>
#include <QFileInfo>

namespace services {

platform::OpenFile OpenTemporaryBeside(const QString& destination, QString* path)
{
    return platform::createUniqueFile(QFileInfo(destination).path(), QString::fromLatin1(kTemporaryPrefix), path);
}

QString CreateTemporaryBeside(const QString& destination)
{
    QString path;
    const platform::OpenFile file = OpenTemporaryBeside(destination, &path);
    return file.isOpen() ? path : QString();
}

void RemoveStaleTemporaries(const QString& folder)
{
    const QDir dir(folder);
    const QStringList names = dir.entryList({QString::fromLatin1(kTemporaryPrefix) + QLatin1Char('*')},
                                            QDir::Files | QDir::Hidden | QDir::System);
    // A file that a running transfer holds, and anything but an ordinary file, stays.
    for (const QString& name : names)
        platform::removeUnlessInUse(dir.filePath(name));
}

}  // namespace services
