#pragma once
// Checks on a tool file that the configuration names: whether its name may be used at all and
// whether its content matches a SHA-256 digest. Shared by the launcher, which decides whether a
// copy may start, and by the publishing tool, which writes and checks the digests of a site.

#include <QString>
#include <QStringView>

namespace platform {
class OpenedFile;
}

namespace services {

// True when name is a plain file name that stays inside the data folder and directly under the
// base URL: not empty, not "." or "..", without "/" or "\", without a drive or scheme prefix
// (no ":"), without control characters.
bool IsPlainFileName(const QString& name);

// True when text is a SHA-256 digest as the configuration carries it: exactly 64 hexadecimal
// digits, either case, nothing around them.
bool IsWellFormedSha256(QStringView text);

// The lower-case hexadecimal SHA-256 of a file's content; "" when it cannot be read.
QString FileSha256(const QString& path);

// True when the file's digest equals expected (64 hexadecimal digits, either case). A malformed
// expected value matches nothing, so a mistyped key never lets a copy start unchecked.
bool MatchesSha256(const QString& path, const QString& expected);

// The same checks on a file held open, which is then the file that gets used: its digest must
// equal expectedSha256 when that is given, and its size equal expectedSize when that is not
// negative. With neither given, any open file passes.
bool OpenedFileMatches(const platform::OpenedFile& file, const QString& expectedSha256, qint64 expectedSize);

}  // namespace services
