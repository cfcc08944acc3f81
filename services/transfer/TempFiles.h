#pragma once
// Temporary files in the data folder: a transfer's body and a tool's staging copy live beside
// their destination under names of our own ("." + "velmar-dl-" + random), so that they can never
// collide with a file the configuration names and can be recognised after a killed run.

#include "platform/FileIo.h"

#include <QByteArrayView>
#include <QString>

namespace services {

// The name prefix of every temporary file we make.
inline constexpr char kTemporaryPrefix[] = ".velmar-dl-";

// Creates a new, empty, owner-only temporary file in the folder of destination and returns its
// path; "" when it cannot be made.
QString CreateTemporaryBeside(const QString& destination);

// The same, handing over the file open for writing and locked for as long as it stays open
// (not open when the file cannot be made). *path receives its path.
platform::OpenFile OpenTemporaryBeside(const QString& destination, QString* path);

// A temporary file of ours beside a destination, open for writing and locked for as long as the
// object lives, so that no other instance takes it for a leftover of a killed run while it is
// filled, checked and moved into place. The file is removed when the object goes, unless it was
// renamed to its destination first.
class StagedFile {
public:
    StagedFile() = default;
    explicit StagedFile(const QString& destination);
    ~StagedFile();
    StagedFile(StagedFile&& other) noexcept;
    StagedFile& operator=(StagedFile&& other) noexcept;
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    bool isOpen() const { return file_.isOpen(); }
    platform::OpenFile& file() { return file_; }
    const platform::OpenFile& file() const { return file_; }
    const QString& path() const { return path_; }

    // Moves the file over destination while the lock is still held, then closes it; with
    // durable the move has reached the disk when this returns. False (and the file kept) when
    // the move fails.
    bool renameTo(const QString& destination, bool durable = false);
    // Closes and removes the file now.
    void discard();

private:
    platform::OpenFile file_;
    QString path_;
};

// Replaces path with bytes through a temporary file beside it that is written, synced, given
// mode and renamed over it, after which the folder is synced: the file holds the old bytes or
// the new ones, never a part. False when any step fails, and when path is a symbolic link or
// anything but a regular file (nothing is written through a link).
bool ReplaceFileDurably(const QString& path, QByteArrayView bytes, int mode);

// Removes the temporary files of earlier runs directly inside folder: only regular files
// carrying our prefix that no open descriptor holds locked; links are not followed.
void RemoveStaleTemporaries(const QString& folder);

}  // namespace services
