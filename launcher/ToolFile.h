#pragma once
// Safety checks around the tool executables that the configuration file names: which names
// may be used at all, the optional SHA-256 digest a copy must match before it starts, owner-only
// permissions, and a transfer that installs a fresh copy only once it has been verified.

#include "services/ToolFileChecks.h"

#include <QString>

namespace services {
class ProgressSink;
}

namespace launcher {

// The message shown when a fetched tool does not match its configured digest.
inline const QString kToolNotIntactMessage = QStringLiteral("Il file scaricato non è integro: avvio annullato");

// The name and digest checks live with the file services, which the publishing tool shares;
// launcher callers keep using them under these names.
using services::FileSha256;
using services::IsPlainFileName;
using services::MatchesSha256;

// Lets only the file's owner read, write and run it (Linux); no effect when it is missing.
void MakeOwnerExecutable(const QString& path);

// One transfer of a tool into the data folder. With no expected digest the body goes straight to
// the local path (the download keeps the previous file if it does not complete). With one, it goes
// to a staging file beside the local path, and Install() moves it over the local path only when
// its digest matches. The staging file never outlives the object.
class ToolDownload {
public:
    ToolDownload(QString localPath, QString expectedSha256);
    ~ToolDownload();
    ToolDownload(const ToolDownload&) = delete;
    ToolDownload& operator=(const ToolDownload&) = delete;

    void Run(const QString& url, services::ProgressSink& sink);

    // Decides whether the local path may be started. Without a digest: always (whatever lies
    // there is started, as after any transfer). With one: when the fresh copy, or the previous
    // file if no fresh copy arrived, matches it; otherwise the fresh copy is removed, the previous
    // file kept, and the not-intact message shown.
    bool Install();

private:
    QString localPath;
    QString expected;
    QString stagingPath;
};

}  // namespace launcher
