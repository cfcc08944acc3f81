// The configuration reader. A file is read and indexed once per change of its size and
// modification time: the start-up sequence and the alternative-tools dialog ask for many
// values of the same file, and each of those calls then costs a status query and two binary
// searches, whatever the file's size.

#include "services/ini/ReadIni.h"

#include "services/ini/IniIndex.h"
#include "services/ini/IniText.h"

#include <QFile>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace services {
namespace {

namespace fs = std::filesystem;

// Time stamps are coarse (a few milliseconds, seconds on some file systems): a file changed
// this shortly before it was read may change again with the same size and time stamp, so its
// index is not kept and the next call reads it again.
constexpr auto kSettleTime = std::chrono::seconds(2);

// The launcher reads one file; a few more paths (tests, a second data folder) stay cheap.
constexpr std::size_t kCachedFiles = 4;

struct Stamp {
    std::uintmax_t size = 0;
    fs::file_time_type modified;
    bool operator==(const Stamp&) const = default;
};

// Size and modification time of a regular file; nothing for anything else (no file, a folder,
// a device or pipe that reading would block on).
std::optional<Stamp> stampOf(const fs::path& path)
{
    std::error_code error;
    Stamp stamp;
    stamp.size = fs::file_size(path, error);   // fails for anything but a regular file
    if (error)
        return std::nullopt;
    stamp.modified = fs::last_write_time(path, error);
    if (error)
        return std::nullopt;
    return stamp;
}

std::shared_ptr<const IniIndex> readIndex(const QString& file, const Stamp& stamp)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return nullptr;
    const qint64 length = static_cast<qint64>(std::min<std::uintmax_t>(stamp.size, kMaxIniBytes));
    const QByteArray bytes = length > 0 ? in.read(length) : QByteArray();
    return std::make_shared<const IniIndex>(decodeIniText(bytes, stamp.size > std::uintmax_t(kMaxIniBytes)));
}

struct CachedFile {
    QString file;
    Stamp stamp;
    std::shared_ptr<const IniIndex> index;
};

class IniCache {
public:
    // The index of the file as it is now; null when it cannot be read.
    std::shared_ptr<const IniIndex> index(const QString& file)
    {
        const fs::path path(QFile::encodeName(file).toStdString());
        const std::optional<Stamp> before = stampOf(path);
        std::lock_guard lock(mutex_);
        const auto cached = std::find_if(files_.begin(), files_.end(), [&](const CachedFile& c) { return c.file == file; });
        if (before && cached != files_.end() && cached->stamp == *before) {
            std::rotate(files_.begin(), cached, cached + 1);   // most recently used first
            return files_.front().index;
        }
        if (cached != files_.end())
            files_.erase(cached);
        if (!before)
            return nullptr;

        const auto readAt = fs::file_time_type::clock::now();
        std::shared_ptr<const IniIndex> index = readIndex(file, *before);
        // Kept only when the file stayed the same while it was read and has settled since its
        // last change.
        if (index && stampOf(path) == before && before->modified + kSettleTime <= readAt) {
            files_.insert(files_.begin(), CachedFile{file, *before, index});
            if (files_.size() > kCachedFiles)
                files_.pop_back();
        }
        return index;
    }

private:
    std::mutex mutex_;
    std::vector<CachedFile> files_;
};

}  // namespace

QString ReadIni(const QString& file, const QString& section, const QString& key)
{
    static IniCache cache;
    const std::shared_ptr<const IniIndex> index = cache.index(file);
    return index ? index->value(section, key) : QString();
}

}  // namespace services
