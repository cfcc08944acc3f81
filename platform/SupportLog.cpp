/*
 * Appends timestamped one-line events to a support log. Until the folder is set, up to
 * kSupportLogPendingLines lines wait in memory and are written once it is. One mutex guards the
 * path, the queue and each file write, so callers on any thread are serialized. Before an append
 * would pass kSupportLogMaxBytes, the older half of the file is dropped.
 */
#include "platform/SupportLog.h"

#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <mutex>

namespace platform {
namespace {

struct LogState {
    std::mutex mutex;
    QString path;          // "" while the folder is not known
    QStringList pending;   // lines waiting for the folder
};

LogState& state()
{
    static LogState log;
    return log;
}

// Keeps the newer half of the file, from the first whole line on.
void dropOlderHalf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray all = file.readAll();
    file.close();
    // For "ab\ncd\nef\n" (9 bytes) the middle is 4, the newline is at 5, and "ef\n" is kept; with
    // no newline the file is emptied.
    qsizetype from = all.size() / 2;
    const qsizetype lineEnd = all.indexOf('\n', from);
    from = lineEnd < 0 ? all.size() : lineEnd + 1;
    // The new content replaces the file only on commit, so a failed write leaves the old file as
    // it was.
    QSaveFile rewritten(path);
    if (!rewritten.open(QIODevice::WriteOnly))
        return;
    rewritten.write(all.constData() + from, all.size() - from);
    rewritten.commit();
}

void append(const QString& path, const QByteArray& line)
{
    QFile file(path);
    if (file.exists() && file.size() + line.size() > kSupportLogMaxBytes)
        dropOlderHalf(path);
    if (!file.open(QIODevice::Append | QIODevice::WriteOnly))
        return;  // a log that cannot be written is no reason to stop anything
    // Permissions are set again on each append, keeping the file readable and writable by its
    // owner alone.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(line);
}

}  // namespace

void setSupportLogFolder(const QString& folder)
{
    LogState& log = state();
    std::lock_guard lock(log.mutex);
    // An empty folder clears the path, so later lines are queued again.
    log.path = folder.isEmpty() ? QString() : folder + QLatin1Char('/') + kSupportLogName;
    if (log.path.isEmpty())
        return;
    for (const QString& line : std::as_const(log.pending))
        append(log.path, line.toUtf8());
    log.pending.clear();
}

void supportLog(const QString& event)
{
    QString text = event;
    // Carriage returns and newlines become spaces, so each event stays on one line.
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString line =
        QDateTime::currentDateTime().toString(Qt::ISODateWithMs) + QLatin1Char(' ') + text + QLatin1Char('\n');
    LogState& log = state();
    std::lock_guard lock(log.mutex);
    if (log.path.isEmpty()) {
        // Once the queue is full, further lines are dropped.
        if (log.pending.size() < kSupportLogPendingLines)
            log.pending << line;
        return;
    }
    append(log.path, line.toUtf8());
}

}  // namespace platform
