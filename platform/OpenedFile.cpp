/*
 * Opens ordinary files and keeps the handle, so that size, content and program checks all look at
 * that one file even if its name is later pointed elsewhere. reopen accepts a fresh handle only
 * when it is the same file as one already held. Reads pass explicit offsets starting at zero.
 */
#include "platform/OpenedFile.h"

#include "platform/Files.h"

#include <memory>

namespace platform {

OpenedFile OpenedFile::open(const QString& path)
{
    OpenedFile file;
    file.file_ = openOrdinaryFile(path);
    // The path is kept only on success, so a failed open leaves both handle and path empty.
    if (file.isOpen())
        file.path_ = path;
    return file;
}

OpenedFile OpenedFile::reopen(const OpenFile& held, const QString& path)
{
    OpenedFile file = open(path);
    // A handle that opened a different file becomes a closed OpenedFile; a failed open is already
    // closed.
    if (file.isOpen() && !file.file_.sameFileAs(held))
        return OpenedFile();
    return file;
}

qint64 OpenedFile::size() const { return file_.size(); }

bool OpenedFile::read(const std::function<void(QByteArrayView)>& consumer) const
{
    if (!isOpen())
        return false;
    constexpr size_t kPiece = 256 * 1024;
    const std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(kPiece);
    // Ends at the first zero-byte read; a 600 KiB file read in full pieces comes as 256, 256 and
    // 88 KiB.
    for (std::int64_t offset = 0;;) {
        const std::int64_t n = file_.readAt(offset, buffer.get(), kPiece);
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        consumer(QByteArrayView(buffer.get(), n));
        offset += n;
    }
}

bool OpenedFile::isNativeProgram() const
{
    char head[4] = {};
    // A closed file or a failed read gives -1, and an empty file gives 0; both answer false.
    const std::int64_t got = isOpen() ? file_.readAt(0, head, sizeof head) : -1;
    return got > 0 && isNativeProgramHead(QByteArrayView(head, got));
}

bool OpenedFile::setOwnerOnlyMode(bool program) const
{
    return isOpen() && file_.setMode(program ? 0700 : 0400);
}

}  // namespace platform
