#pragma once
// Safety checks around the tool executables that the configuration file names: which names
// may be used at all, the optional SHA-256 digest a copy must match before it starts, and a
// transfer that installs a fresh copy only once it has been verified.

#include "services/Download.h"

#include <QString>

namespace launcher {

// The message shown when a fetched tool does not match its configured digest.
inline const QString kToolNotIntactMessage = QStringLiteral("Il file scaricato non è integro: avvio annullato");

// True when name is a plain file name that stays inside the data folder and directly under the
// base URL: not empty, not "." or "..", without "/" or "\", without a drive or scheme prefix
// (no ":"), without control characters.
bool IsPlainFileName(const QString& name);

// The lower-case hexadecimal SHA-256 of a file's content; "" when it cannot be read.
QString FileSha256(const QString& path);

// True when the file's digest equals expected (64 hexadecimal digits, either case). A malformed
// expected value matches nothing, so a mistyped key never lets a copy start unchecked.
bool MatchesSha256(const QString& path, const QString& expected);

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
    };
    Outcome Install(services::TransferResult result);

private:
    bool usable(const QString& path) const;

    QString localPath;
    QString expected;
    QString stagingPath;
};

}  // namespace launcher
