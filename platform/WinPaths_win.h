#pragma once
// Text and paths at the edge of the Windows API: Qt's strings become UTF-16 file names, with
// the long-path prefix where a path may exceed the classic limit of 260 characters.

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <string>

namespace platform::win {

inline std::wstring wide(const QString& text) { return text.toStdWString(); }

// The path in the platform's own form: absolute, cleaned, with backslashes.
inline QString nativePath(const QString& path)
{
    return QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
}

// The path with the "\\?\" prefix that lifts the length limit ("\\?\UNC\" for a share).
inline std::wstring longPath(const QString& path)
{
    const QString native = nativePath(path);
    if (native.startsWith(QLatin1String("\\\\?\\")))
        return wide(native);
    if (native.startsWith(QLatin1String("\\\\")))
        return wide(QLatin1String("\\\\?\\UNC\\") + native.mid(2));
    return wide(QLatin1String("\\\\?\\") + native);
}

}  // namespace platform::win
