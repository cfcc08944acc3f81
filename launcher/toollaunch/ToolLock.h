#pragma once
// A tool's download and start never run twice at once for the same data folder, whether the
// second attempt comes from this launcher or from another process: a lock file per tool file,
// in the user's runtime folder, held for the whole fetch and start. A lock whose process has
// gone (a crash) is taken over.

#include <QString>

#include <memory>

class QLockFile;

namespace launcher {

class ToolLock {
public:
    // Tries to take the lock of the tool at localPath, without waiting.
    explicit ToolLock(const QString& localPath);
    ~ToolLock();
    ToolLock(const ToolLock&) = delete;
    ToolLock& operator=(const ToolLock&) = delete;

    // False when another launch of the same tool file holds it: this one does nothing.
    bool held() const { return held_; }

    // The lock file's path for the tool at localPath.
    static QString lockPathFor(const QString& localPath);

private:
    std::unique_ptr<QLockFile> lock_;
    bool held_ = false;
};

}  // namespace launcher
