#pragma once
// Safety checks around the tool executables that the configuration file names: which names
// may be used at all, the optional SHA-256 digest a copy must match before it starts, owner-only
// permissions, and a transfer that installs a fresh copy only once it has been verified.

#include <QString>

namespace services {
class ProgressSink;
}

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
