#include "services/Download.h"

#include "platform/http/Http.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include <unistd.h>

namespace services {
namespace {

constexpr size_t kBlockSize = 4096;
constexpr int kTwipsPerPercent = 56;

// Destinations with a transfer running. A nested transfer (started by a click handled during
// another transfer's event pass) to the same destination is refused, as an open file without
// sharing would refuse it.
QSet<QString>& activeDestinations()
{
    static QSet<QString> set;
    return set;
}

class DestinationClaim {
public:
    explicit DestinationClaim(QString path) : path_(std::move(path))
    {
        claimed_ = !activeDestinations().contains(path_);
        if (claimed_)
            activeDestinations().insert(path_);
    }
    ~DestinationClaim()
    {
        if (claimed_)
            activeDestinations().remove(path_);
    }
    DestinationClaim(const DestinationClaim&) = delete;
    DestinationClaim& operator=(const DestinationClaim&) = delete;
    explicit operator bool() const { return claimed_; }

private:
    QString path_;
    bool claimed_ = false;
};

// The body is written to a temporary file beside the destination, which replaces the
// destination only when the whole body arrived; otherwise it is removed and the previous
// file stays as it was.
class TemporaryFile {
public:
    explicit TemporaryFile(const QString& destination) : destination_(QFile::encodeName(destination))
    {
        const QString folder = QFileInfo(destination).path();
        QByteArray pattern = QFile::encodeName(folder) + "/.velmar-dl-XXXXXX";
        const int fd = ::mkstemp(pattern.data());
        if (fd < 0)
            return;
        file_ = ::fdopen(fd, "wb");
        if (!file_) {
            ::close(fd);
            ::unlink(pattern.constData());
            return;
        }
        path_ = pattern;
        std::setvbuf(file_, nullptr, _IOFBF, 256 * 1024);
    }

    ~TemporaryFile()
    {
        if (file_)
            std::fclose(file_);
        if (!path_.isEmpty())
            ::unlink(path_.constData());
    }

    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool isOpen() const { return file_ != nullptr; }

    // The number of bytes written: all of them, or fewer when the write failed.
    size_t write(const char* data, size_t size) { return size == 0 ? 0 : std::fwrite(data, 1, size, file_); }

    // Closes the file and moves it over the destination. False when either step failed, in
    // which case the temporary file is removed by the destructor.
    bool commit()
    {
        std::FILE* f = file_;
        file_ = nullptr;
        if (std::fclose(f) != 0)
            return false;
        if (std::rename(path_.constData(), destination_.constData()) != 0)
            return false;
        path_.clear();
        return true;
    }

private:
    QByteArray destination_;
    QByteArray path_;
    std::FILE* file_ = nullptr;
};

// Percentage of the announced length, rounded to the nearest whole number with a tie going
// to the even one. A length of 0 counts as complete rather than dividing by zero.
int percentOf(int64_t written, int announced)
{
    if (announced <= 0)
        return 100;
    const double percent = static_cast<double>(written) / static_cast<double>(announced) * 100.0;
    const double rounded = std::nearbyint(percent);  // default rounding mode: ties to even
    if (rounded > std::numeric_limits<int>::max() / kTwipsPerPercent)
        return std::numeric_limits<int>::max() / kTwipsPerPercent;
    return static_cast<int>(rounded);
}

void letEventsRun()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

}  // namespace

int QueryContentLength(const QString& url)
{
    const int64_t length = platform::http::contentLength(url.toStdString());
    // The length is kept as a 32-bit number; a larger one cannot be had.
    if (length < 0 || length > std::numeric_limits<int>::max())
        return -1;
    return static_cast<int>(length);
}

void DownloadFile(const QString& url, const QString& destination, ProgressSink& sink)
{
    DownloadFile(url, destination, sink, TransferOptions{});
}

TransferResult DownloadFile(const QString& url, const QString& destination, ProgressSink& sink,
                            const TransferOptions& options)
{
    const int announced = QueryContentLength(url);
    if (announced < 0 || (options.maxBytes >= 0 && announced > options.maxBytes))
        return TransferResult::Failed;

    DestinationClaim claim(QFileInfo(destination).absoluteFilePath());
    if (!claim)
        return TransferResult::Failed;
    TemporaryFile file(destination);
    if (!file.isOpen())
        return TransferResult::Failed;
    platform::http::BodyStream body;
    if (!body.open(url.toStdString()))
        return TransferResult::Failed;

    int64_t written = 0;
    bool complete = false;
    QString caption;
    int captionPercent = -1;
    for (;;) {
        // Each block is read in place from the stream's receive buffer, not copied out first.
        const char* block = nullptr;
        const std::ptrdiff_t got = body.readInPlace(&block, kBlockSize);
        if (got < 0)
            break;
        const size_t n = static_cast<size_t>(got);
        const size_t wrote = file.write(block, n);
        if (wrote != n)
            break;
        written += static_cast<int64_t>(wrote);

        // Every block, the final empty read included, updates the sink; the sink itself
        // repaints only when what it shows changes.
        const int percent = percentOf(written, announced);
        if (percent != captionPercent) {
            caption = QString::number(percent) + QLatin1Char('%');
            captionPercent = percent;
        }
        sink.setBarWidthTwips(percent * kTwipsPerPercent);
        sink.setPercentCaption(caption);
        letEventsRun();
        if (options.cancelled && options.cancelled())
            return TransferResult::Cancelled;
        if (n == 0) {
            complete = true;
            break;
        }
    }
    body.close();
    if (complete && file.commit())
        return TransferResult::Complete;
    return TransferResult::Failed;
}

}  // namespace services
