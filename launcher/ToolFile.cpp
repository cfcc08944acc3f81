#include "launcher/ToolFile.h"

#include "platform/Messages.h"
#include "services/Download.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace launcher {

bool IsPlainFileName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':'))
            return false;
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

QString FileSha256(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}

bool MatchesSha256(const QString& path, const QString& expected)
{
    if (expected.size() != 64)
        return false;
    for (const QChar c : expected) {
        if (!c.isDigit() && !(c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')))
            return false;
    }
    const QString actual = FileSha256(path);
    return !actual.isEmpty() && actual.compare(expected, Qt::CaseInsensitive) == 0;
}

void CreateDataFolder(const QString& path)
{
    if (path.isEmpty() || QFileInfo(path).isDir())
        return;
    if (!QDir().mkdir(path))
        return;
#ifndef Q_OS_WIN
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
#endif
}

void MakeOwnerExecutable(const QString& path)
{
#ifndef Q_OS_WIN
    if (QFileInfo(path).isFile())
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
#else
    Q_UNUSED(path);
#endif
}

ToolDownload::ToolDownload(QString localPath_, QString expectedSha256)
    : localPath(std::move(localPath_)), expected(std::move(expectedSha256))
{
    if (!expected.isEmpty()) {
        // Beside the tool so that installing it is a rename within one folder.
        stagingPath = localPath + QStringLiteral(".verify");
        QFile::remove(stagingPath);
    }
}

ToolDownload::~ToolDownload()
{
    if (!stagingPath.isEmpty())
        QFile::remove(stagingPath);
}

void ToolDownload::Run(const QString& url, services::ProgressSink& sink)
{
    services::DownloadFile(url, stagingPath.isEmpty() ? localPath : stagingPath, sink);
}

bool ToolDownload::Install()
{
    if (expected.isEmpty())
        return true;
    if (QFileInfo(stagingPath).isFile()) {
        if (MatchesSha256(stagingPath, expected)) {
            // Replaces the previous copy in one step, so it stays whole if the move fails.
            std::error_code error;
            std::filesystem::rename(QFile::encodeName(stagingPath).toStdString(),
                                    QFile::encodeName(localPath).toStdString(), error);
            if (!error)
                return true;
        }
        QFile::remove(stagingPath);
    } else if (MatchesSha256(localPath, expected)) {
        // The transfer did not complete, but the previous copy is the configured one.
        return true;
    }
    platform::showMessage(kToolNotIntactMessage);
    return false;
}

}  // namespace launcher
