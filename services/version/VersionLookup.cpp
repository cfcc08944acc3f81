#include "services/version/VersionLookup.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace services {
namespace {

// The file's bytes, read on demand with a seek and a read for each range the parser asks for.
// Unbuffered, so that a few hundred bytes of a large file are all that is ever read.
class FileByteSource final : public pe::ByteSource {
public:
    explicit FileByteSource(const QString& path) : file_(path) {}

    bool open()
    {
        // Only regular files: opening a pipe or a device could block or never end.
        if (!QFileInfo(file_.fileName()).isFile())
            return false;
        if (!file_.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            return false;
        size_ = static_cast<std::uint64_t>(std::max<qint64>(file_.size(), 0));
        return true;
    }

    std::uint64_t size() const override { return size_; }

    bool readAt(std::uint64_t offset, std::span<std::byte> out) override
    {
        if (offset > size_ || out.size() > size_ - offset)
            return false;
        if (!file_.seek(static_cast<qint64>(offset)))
            return false;
        std::size_t done = 0;
        while (done < out.size()) {
            const qint64 got = file_.read(reinterpret_cast<char*>(out.data() + done),
                                          static_cast<qint64>(out.size() - done));
            if (got <= 0)
                return false;  // error, or the file shrank under us
            done += static_cast<std::size_t>(got);
        }
        return true;
    }

private:
    QFile file_;  // closed by its destructor on every path
    std::uint64_t size_ = 0;
};

}  // namespace

// The file is closed again before the caller shows any message.
pe::VersionLookupResult LookUpFixedFileInfo(const QString& path, std::uint16_t userLanguage)
{
    FileByteSource source(path);
    if (!source.open())
        return {};  // missing or unreadable: no version information
    return pe::findFixedFileInfo(source, userLanguage);
}

}  // namespace services
