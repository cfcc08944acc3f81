#include "launcher/ToolFile.h"

#include "platform/Files.h"
#include "services/TempFiles.h"

#include <QFile>

#include <cstdio>

namespace launcher {

ToolDownload::ToolDownload(QString localPath_, QString expectedSha256)
    : localPath(std::move(localPath_)), expected(std::move(expectedSha256))
{
    // Beside the tool so that installing it is a rename within one folder; under a temporary
    // name of our own, so that it never meets a file the configuration names.
    if (!expected.isEmpty())
        stagingPath = services::CreateTemporaryBeside(localPath);
}

ToolDownload::~ToolDownload()
{
    if (!stagingPath.isEmpty())
        QFile::remove(stagingPath);
}

services::TransferResult ToolDownload::Run(const QString& url, services::ProgressSink& sink,
                                           const services::TransferOptions& options)
{
    if (!expected.isEmpty() && stagingPath.isEmpty())
        return services::TransferResult::Failed;  // no room for the staging file
    return services::DownloadFile(url, stagingPath.isEmpty() ? localPath : stagingPath, sink, options);
}

bool ToolDownload::usable(const QString& path) const
{
    return platform::regularFileExists(path) && (expected.isEmpty() || MatchesSha256(path, expected));
}

ToolDownload::Outcome ToolDownload::Install(services::TransferResult result)
{
    if (result == services::TransferResult::Complete) {
        if (expected.isEmpty())
            return Outcome::Fresh;
        if (!MatchesSha256(stagingPath, expected))
            return Outcome::NotIntact;  // the destructor removes the staging file
        // Replaces the previous copy in one step, so it stays whole if the move fails.
        if (std::rename(QFile::encodeName(stagingPath).constData(), QFile::encodeName(localPath).constData()) == 0) {
            stagingPath.clear();
            return Outcome::Fresh;
        }
    }
    if (usable(localPath))
        return Outcome::Previous;
    return result == services::TransferResult::DiskFull ? Outcome::DiskFull : Outcome::Failed;
}

}  // namespace launcher
