#include "services/transfer/TempFiles.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

namespace services {

platform::OpenFile OpenTemporaryBeside(const QString& destination, QString* path)
{
    return platform::createUniqueFile(QFileInfo(destination).path(), QString::fromLatin1(kTemporaryPrefix), path);
}

QString CreateTemporaryBeside(const QString& destination)
{
    QString path;
    return OpenTemporaryBeside(destination, &path).isOpen() ? path : QString();
}

StagedFile::StagedFile(const QString& destination) { file_ = OpenTemporaryBeside(destination, &path_); }

StagedFile::~StagedFile() { discard(); }

StagedFile::StagedFile(StagedFile&& other) noexcept
    : file_(std::move(other.file_)), path_(std::exchange(other.path_, QString()))
{
}

StagedFile& StagedFile::operator=(StagedFile&& other) noexcept
{
    if (this != &other) {
        discard();
        file_ = std::move(other.file_);
        path_ = std::exchange(other.path_, QString());
    }
    return *this;
}

bool StagedFile::renameTo(const QString& destination, bool durable)
{
    if (!file_.moveOver(path_, destination, durable))
        return false;
    path_.clear();
    file_.close();
    return true;
}

void StagedFile::discard()
{
    // Only our own file goes: a file put at its name by someone else stays.
    file_.removeOwn(path_);
    path_.clear();
}

bool ReplaceFileDurably(const QString& path, QByteArrayView bytes, int mode)
{
    if (!platform::isAbsentOrOrdinaryFile(path))
        return false;  // a link, a folder, a device: never written through
    StagedFile staged(path);
    platform::OpenFile& file = staged.file();
    if (!staged.isOpen() || !file.writeAll(bytes.data(), static_cast<std::size_t>(bytes.size())) ||
        !file.setMode(mode) || !file.syncToDisk())
        return false;
    // Checked again just before the move, which replaces a link itself rather than its target.
    return platform::isAbsentOrOrdinaryFile(path) && staged.renameTo(path, true);
}

void RemoveStaleTemporaries(const QString& folder)
{
    const QDir dir(folder);
    const QStringList names = dir.entryList({QString::fromLatin1(kTemporaryPrefix) + QLatin1Char('*')},
                                            QDir::Files | QDir::Hidden | QDir::System);
    // A file that a running transfer holds locked stays; links are not followed.
    for (const QString& name : names)
        platform::removeUnlessInUse(dir.filePath(name));
}

}  // namespace services
