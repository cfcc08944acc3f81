#include "launcher/toollaunch/ToolDownload.h"

namespace launcher {

ToolDownload::ToolDownload(QString localPath_, QString expectedSha256, qint64 expectedSize_)
    : localPath(std::move(localPath_)), expected(std::move(expectedSha256)), expectedSize(expectedSize_)
{
}

ToolDownload::~ToolDownload() = default;

services::TransferResult ToolDownload::Run(const QString& url, services::ProgressSink& sink,
                                           services::TransferOptions options)
{
    // A body announced with another length than the configured one is refused before a byte
    // of it is written.
    options.expectedBytes = expectedSize;
    return services::DownloadToStaging(url, localPath, sink, options, staged);
}

ToolDownload::Outcome ToolDownload::Install(services::TransferResult result)
{
    if (result == services::TransferResult::Complete && staged.isOpen()) {
        // Checked through a handle of its own on the staged file, which is what then starts.
        platform::OpenedFile fresh = platform::OpenedFile::reopen(staged.file(), staged.path());
        if (!services::OpenedFileMatches(fresh, expected, expectedSize))
            return Outcome::NotIntact;  // the staged file goes with the object
        // Replaces the previous copy in one step, so it stays whole if the move fails.
        if (staged.renameTo(localPath, true)) {
            fresh.setPath(localPath);
            opened_ = std::move(fresh);
            return Outcome::Fresh;
        }
    }
    staged.discard();
    // Another length than the signed one: not the file the configuration names.
    if (result == services::TransferResult::LengthMismatch)
        return Outcome::NotIntact;
    platform::OpenedFile previous = platform::OpenedFile::open(localPath);
    if (!services::OpenedFileMatches(previous, expected, expectedSize))
        return result == services::TransferResult::DiskFull ? Outcome::DiskFull : Outcome::Failed;
    opened_ = std::move(previous);
    return Outcome::Previous;
}

}  // namespace launcher
