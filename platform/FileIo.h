#pragma once
// Files written safely: a new file of our own made beside its destination, written, synced
// and moved over the destination in one step, so that a crash never leaves a partial file
// under the destination's name. Links are never followed and nothing blocks on a pipe or a
// device put in a file's place. Each operating system has its own implementation.

#include <QString>

#include <cstddef>
#include <cstdint>

namespace platform {

// An open file, closed when it goes.
class OpenFile {
public:
    OpenFile() = default;
    ~OpenFile() { close(); }
    OpenFile(OpenFile&& other) noexcept : handle_(other.handle_) { other.handle_ = kNone; }
    OpenFile& operator=(OpenFile&& other) noexcept
    {
        if (this != &other) {
            close();
            handle_ = other.handle_;
            other.handle_ = kNone;
        }
        return *this;
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    bool isOpen() const { return handle_ != kNone; }
    // Writes all size bytes; false when the file does not take them all.
    bool writeAll(const char* data, std::size_t size);
    // Reads up to size bytes: how many were read, 0 at the end, -1 on an error.
    std::int64_t read(char* data, std::size_t size);
    // Reads up to size bytes from offset on, leaving the file's position alone: how many were
    // read, 0 at the end, -1 on an error.
    std::int64_t readAt(std::int64_t offset, char* data, std::size_t size) const;
    // The size in bytes; -1 when it cannot be had.
    std::int64_t size() const;
    // Whether other is this very file (the same file on the same volume), by whatever name.
    bool sameFileAs(const OpenFile& other) const;
    // Writes what the file holds through to the disk.
    bool syncToDisk();
    // Gives the file the POSIX permission bits mode. On Windows a file in the user's profile
    // takes the profile's access list, which already gives the user alone access; nothing is
    // changed there (a read-only attribute would only stop the next copy from replacing it).
    bool setMode(int mode) const;
    // Moves the file, still open (it stays locked until it carries its new name), from
    // ownPath over `to`, replacing what is there. With durable the move has reached the disk
    // when this returns. False when it could not be moved; the file is then still at ownPath.
    bool moveOver(const QString& ownPath, const QString& to, bool durable);
    void close();
    // Removes the file's name ownPath while that name still names this open file (a file put
    // in its place by someone else stays), then closes it.
    void removeOwn(const QString& ownPath);

    // The descriptor (POSIX) or handle (Windows).
    std::intptr_t native() const { return handle_; }
    static OpenFile adopt(std::intptr_t native) { OpenFile file; file.handle_ = native; return file; }

private:
    static constexpr std::intptr_t kNone = -1;  // also the platform's invalid handle value
    std::intptr_t handle_ = kNone;
};

// Makes a new, empty file in folder under a random name that starts with prefix: exclusively
// (never through an existing name or a link), open for writing, for its owner only, and locked
// against removeUnlessInUse for as long as it stays open. Not open when it cannot be made;
// *path receives its path.
OpenFile createUniqueFile(const QString& folder, const QString& prefix, QString* path);

// Opens an ordinary file for reading: not open for a link, a folder, a device or anything but
// an ordinary file. *size receives its size.
OpenFile openOrdinaryFile(const QString& path, std::int64_t* size = nullptr);

// True when nothing is at path or an ordinary file is (not a link, a folder or a device).
bool isAbsentOrOrdinaryFile(const QString& path);

// Whether the last file operation of this thread that failed found no room on the disk (or
// the user's quota exhausted).
bool lastFailureWasNoSpace();

// Writes the ordinary file at path through to the disk.
bool syncFileToDisk(const QString& path);

// Moves a closed file over another in the same folder, replacing it. With durable the move
// has reached the disk when this returns.
bool replaceFile(const QString& from, const QString& to, bool durable);

// Removes an ordinary file (never what a link points to); false when it could not.
bool removeFile(const QString& path);

// Removes an ordinary file that no file made by createUniqueFile holds open (in this process
// or another); links, folders and held files stay.
bool removeUnlessInUse(const QString& path);

}  // namespace platform
