#include "launcher/toollaunch/ToolLock.h"

#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QLockFile>

namespace launcher {

QString ToolLock::lockPathFor(const QString& localPath)
{
    // The runtime folder may be shared (the temporary folder): the name carries the tool's
    // full path, hashed, so that two data folders never share a lock and the name stays short.
    const QByteArray digest = QCryptographicHash::hash(localPath.toUtf8(), QCryptographicHash::Sha256).toHex();
    return platform::userRuntimeFolder() + QStringLiteral("/velmar-tool-") + QString::fromLatin1(digest.left(32)) +
           QStringLiteral(".lock");
}

ToolLock::ToolLock(const QString& localPath) : lock_(std::make_unique<QLockFile>(lockPathFor(localPath)))
{
    // A transfer may take minutes: only a holder that has gone makes the lock stale, never age.
    lock_->setStaleLockTime(0);
    held_ = lock_->tryLock(0);
}

ToolLock::~ToolLock() = default;  // QLockFile removes the lock file it holds

}  // namespace launcher
