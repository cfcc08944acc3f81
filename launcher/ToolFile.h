#pragma once
// Safety checks around the tool executables that the configuration file names: which names
// may be used at all, the optional SHA-256 digest a copy must match before it starts, and a
// transfer that installs a fresh copy only once it has been verified.

#include "services/Download.h"

#include "services/ToolFileChecks.h"

#include <QString>

namespace launcher {

// The message shown when a fetched tool does not match its configured digest.
inline const QString kToolNotIntactMessage = QStringLiteral("Il file scaricato non è integro: avvio annullato");

// The name and digest checks live with the file services, which the publishing tool shares;
// launcher callers keep using them under these names.
using services::FileSha256;
using services::IsPlainFileName;
using services::MatchesSha256;

// One transfer of a tool into the data folder. With no expected digest the body goes straight to
// the local path (the download replaces the previous file only once the whole body arrived). With
// one, it goes to a staging file of our own temporary name beside the local path, and Install()
// moves it over the local path only when its digest matches. The staging file never outlives
// the object.
class ToolDownload {
public:
    ToolDownload(QString localPath, QString expectedSha256);
    ~ToolDownload();
    ToolDownload(const ToolDownload&) = delete;
    ToolDownload& operator=(const ToolDownload&) = delete;

    services::TransferResult Run(const QString& url, services::ProgressSink& sink,
                                 const services::TransferOptions& options);

    // What may be opened after a transfer that was not cancelled.
    enum class Outcome {
        Fresh,      // the fresh copy, now at the local path
        Previous,   // the transfer failed; the earlier copy (matching the digest, if one is set) stays
        NotIntact,  // the fresh copy does not match the digest: removed, the earlier copy kept
        Failed,     // the transfer failed and no usable copy is there
        DiskFull,   // the same, because the disk had no room for the transfer
    };
    Outcome Install(services::TransferResult result);

private:
    bool usable(const QString& path) const;

    QString localPath;
    QString expected;
    QString stagingPath;
};

}  // namespace launcher
