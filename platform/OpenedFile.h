#pragma once
// A file held open for reading, so that what is checked (its digest, its size, whether it is a
// program) is the very file that is then started or opened: a name can be pointed at another
// file between a check and a use, an open file cannot. Links are never followed.

#include "platform/FileIo.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

namespace platform {

class OpenedFile {
public:
    OpenedFile() = default;
    // Opens the ordinary file at path for reading (a link, a folder or a device is not opened).
    static OpenedFile open(const QString& path);
    // The same for the open file held, which must be the ordinary file at path: a new
    // read-only handle on it, not open unless path still names that very file.
    static OpenedFile reopen(const OpenFile& held, const QString& path);

    bool isOpen() const { return file_.isOpen(); }
    const OpenFile& file() const { return file_; }
    // The name it was opened under (a rename of the file does not change it; see setPath).
    const QString& path() const { return path_; }
    void setPath(const QString& path) { path_ = path; }

    // The size in bytes; -1 when it cannot be had.
    qint64 size() const;
    // Hands the whole content, from its first byte, to consumer in pieces; false on a read error.
    bool read(const std::function<void(QByteArrayView)>& consumer) const;
    // True when the content is a program this system runs directly: an ELF file or a "#!" script.
    bool isNativeProgram() const;
    // Gives the file to its owner alone: read, write and run for a program (which is started
    // from this open file), read only for anything else, which the desktop's opener reads by its
    // name (nobody changes what was checked in place). False when that could not be done.
    bool setOwnerOnlyMode(bool program) const;

private:
    OpenFile file_;
    QString path_;
};

}  // namespace platform
