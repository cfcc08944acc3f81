#pragma once
// Safety checks around the tool executables that the configuration file names: which names
// may be used at all, the optional SHA-256 digest a copy must match before it starts, and a
// transfer that installs a fresh copy only once it has been verified.

#include "services/transfer/Download.h"

#include "platform/OpenedFile.h"
#include "services/transfer/TempFiles.h"
#include "services/transfer/ToolFileChecks.h"

#include <QString>

namespace launcher {

// The message shown when a fetched tool does not match its configured digest.
inline const QString kToolNotIntactMessage = QStringLiteral("Il file scaricato non è integro: avvio annullato");

// The name and digest checks live with the file services, which the publishing tool shares;
// launcher callers keep using them under these names.
using services::FileSha256;
using services::IsPlainFileName;
using services::MatchesSha256;

// One transfer of a tool into the data folder. The body goes to a staging file of our own
// temporary name beside the local path, which stays open and locked from its creation to its
// rename, so that no other instance removes it meanwhile. Install() checks the expected digest
// and size (when configured) on an open handle of that file, moves it over the local path only
// when they match, and keeps the handle: the file that was checked is the one that is started.
// The staging file never outlives the object.
class ToolDownload {
public:
    // expectedSize: the configured "dimensione", or -1 when none is configured.
    ToolDownload(QString localPath, QString expectedSha256, qint64 expectedSize = -1);
    ~ToolDownload();
    ToolDownload(const ToolDownload&) = delete;
    ToolDownload& operator=(const ToolDownload&) = delete;

    services::TransferResult Run(const QString& url, services::ProgressSink& sink,
                                 services::TransferOptions options);

    // What may be opened after a transfer that was not cancelled.
    enum class Outcome {
        Fresh,      // the fresh copy, now at the local path
        Previous,   // the transfer failed; the earlier copy (matching the digest and size, if set) stays
        NotIntact,  // the fresh copy does not match the digest or size: removed, the earlier copy kept
        Failed,     // the transfer failed and no usable copy is there
        DiskFull,   // the same, because the disk had no room for the transfer
    };
    Outcome Install(services::TransferResult result);

    // After Fresh or Previous: the checked copy, held open, under the local path.
    platform::OpenedFile& opened() { return opened_; }

private:
    QString localPath;
    QString expected;
    qint64 expectedSize;
    services::StagedFile staged;
    platform::OpenedFile opened_;
};

}  // namespace launcher
