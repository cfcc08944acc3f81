#include "launcher/ToolFile.h"

#include "platform/Messages.h"
#include "services/Download.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace launcher {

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
