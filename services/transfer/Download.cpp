#include "services/transfer/Download.h"

#include "platform/CoarseClock.h"
#include "platform/http/Http.h"
#include "services/transfer/TempFiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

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
// destination only when the whole body arrived and is on disk; otherwise it is removed and the
// previous file stays as it was. What arrives is gathered in a buffer of its own and reaches
// the file in writes of 256 KiB: one system call per 64 blocks instead of one per block.
class TemporaryFile {
public:
    explicit TemporaryFile(const QString& destination) : destination_(destination), staged_(destination)
    {
        if (!staged_.isOpen())
            noteFailure();
    }

    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool isOpen() const { return staged_.isOpen(); }
    // Whether a failure so far came from a full disk or an exhausted quota.
    bool outOfSpace() const { return outOfSpace_; }

    // Takes size bytes; false once a write to the file has failed.
    bool write(const char* data, size_t size)
    {
        while (size > 0) {
            if (used_ == kBufferSize && !flush())
                return false;
            const size_t n = std::min(size, kBufferSize - used_);
            std::memcpy(buffer_.get() + used_, data, n);
            used_ += n;
            data += n;
            size -= n;
        }
        return true;
    }

    // Writes the file through to the disk and moves it over the destination, then makes the
    // move itself durable: a power cut never leaves an empty or partial file under the
    // destination's name. It is moved while still open, so that it stays locked until it
    // carries its final name. False when the file could not be completed, in which case it is
    // removed by the destructor and the destination is untouched. Without `durable` the two
    // syncs are left out: the move still shows a complete file or none.
    bool commit(bool durable)
    {
        if (sameAsDestination())
            return true;  // the destructor removes the temporary file, which never held a byte on disk
        return complete(durable) && staged_.renameTo(destination_, durable);
    }

    // Leaves the complete body in the staged file, still open and locked, and hands it to the
    // caller instead of moving it over the destination. False when it could not be completed.
    bool release(bool durable, StagedFile& out)
    {
        if (!complete(durable))
            return false;
        out = std::move(staged_);
        return true;
    }

private:
    static constexpr size_t kBufferSize = 256 * 1024;

    // Empties the buffer into the file and, with durable, writes it through to the disk.
    bool complete(bool durable)
    {
        if (!flush())
            return false;
        if (durable && !staged_.file().syncToDisk()) {
            noteFailure();  // a file system may find out only now that the blocks have no room
            return false;
        }
        return true;
    }

    // Whether everything received is still in the buffer and the destination is an ordinary
    // file holding exactly those bytes. The configuration is fetched on every start and is
    // nearly always unchanged: leaving it in place saves two disk syncs and a move, and the
    // file's bytes are the same either way. A link or anything but an ordinary file is replaced
    // as usual.
    bool sameAsDestination() const
    {
        if (flushed_)
            return false;
        std::int64_t size = -1;
        platform::OpenFile existing = platform::openOrdinaryFile(destination_, &size);
        if (!existing.isOpen() || size != static_cast<std::int64_t>(used_))
            return false;
        std::unique_ptr<char[]> held = std::make_unique_for_overwrite<char[]>(used_ + 1);
        size_t got = 0;
        // One byte more than expected is asked for, so that a file that grew since the size
        // was taken does not pass as equal.
        while (got <= used_) {
            const std::int64_t n = existing.read(held.get() + got, used_ + 1 - got);
            if (n <= 0)
                break;
            got += static_cast<size_t>(n);
        }
        return got == used_ && std::memcmp(held.get(), buffer_.get(), used_) == 0;
    }

    // Empties the buffer into the file; false when the file does not take it all.
    bool flush()
    {
        if (!staged_.file().writeAll(buffer_.get(), used_)) {
            noteFailure();
            return false;
        }
        used_ = 0;
        flushed_ = true;
        return true;
    }

    // Keeps whether the file operation that just failed found no room.
    void noteFailure()
    {
        if (platform::lastFailureWasNoSpace())
            outOfSpace_ = true;
    }

    QString destination_;
    StagedFile staged_;
    std::unique_ptr<char[]> buffer_ = std::make_unique_for_overwrite<char[]>(kBufferSize);
    size_t used_ = 0;
    bool flushed_ = false;  // part of the body has gone to the file: the buffer no longer holds all of it
    bool outOfSpace_ = false;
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

// The event pass of a transfer: pending window events run, then the caller may stop the
// transfer. It runs after every block and, while the server keeps us waiting, every few
// milliseconds from inside the HTTP layer.
//
// On a fast network a pass comes every few microseconds, and asking the event dispatcher each
// time would cost a system call per block (it polls for input, due timers and socket activity)
// and a repaint for every pixel the bar grows. So a pass asks the dispatcher only once
// kDispatchInterval has gone by since it last did (measured on a clock that advances in steps
// of a few milliseconds): input, timers, repaints and the other posted events wait a few
// milliseconds at most, less than one frame of a screen and well within the wait pass's own
// interval while the server is slow. Queued calls (a zero-delay single shot, a signal from
// another thread) run in every pass, which costs no system call.
class EventPass {
public:
    explicit EventPass(const TransferOptions& options) : options_(options) {}

    // False once the transfer is to stop.
    bool operator()()
    {
        letEventsRun();
        if (!cancelled_ && options_.cancelled && options_.cancelled())
            cancelled_ = true;
        return !cancelled_;
    }
    bool cancelled() const { return cancelled_; }
    platform::http::WaitPass whileWaiting()
    {
        return [this] { return (*this)(); };
    }

private:
    static constexpr std::chrono::milliseconds kDispatchInterval{5};

    // A coarse monotonic clock is all the interval needs, and it is read thousands of times a
    // second.
    static std::chrono::nanoseconds coarseNow() { return platform::coarseMonotonicNow(); }

    void letEventsRun()
    {
        if (!QCoreApplication::instance())
            return;
        if (coarseNow() - lastDispatch_ >= kDispatchInterval) {
            QCoreApplication::processEvents();
            lastDispatch_ = coarseNow();
        } else {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        }
    }

    const TransferOptions& options_;
    bool cancelled_ = false;
    std::chrono::nanoseconds lastDispatch_ = -kDispatchInterval;  // the first pass always asks the dispatcher
};

TransferResult transfer(const QString& url, const QString& destination, ProgressSink& sink,
                        const TransferOptions& options, StagedFile* keep);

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
    return transfer(url, destination, sink, options, nullptr);
}

TransferResult DownloadToStaging(const QString& url, const QString& destination, ProgressSink& sink,
                                 const TransferOptions& options, StagedFile& staged)
{
    staged.discard();
    return transfer(url, destination, sink, options, &staged);
}

namespace {

// The transfer itself: into a staged file beside destination, which then replaces destination
// or, with keep set, is handed to the caller.
TransferResult transfer(const QString& url, const QString& destination, ProgressSink& sink,
                        const TransferOptions& options, StagedFile* keep)
{
    EventPass pass(options);
    const std::string address = url.toStdString();
    // The length query lets events run while it waits, like the body, and can be stopped too.
    const int64_t length = platform::http::contentLength(address, pass.whileWaiting(), options.deadline);
    if (pass.cancelled())
        return TransferResult::Cancelled;
    // The length is kept as a 32-bit number; a larger one cannot be had.
    if (length < 0 || length > kMaxTransferBytes || (options.maxBytes >= 0 && length > options.maxBytes))
        return TransferResult::Failed;
    if (options.expectedBytes >= 0 && length != options.expectedBytes)
        return TransferResult::LengthMismatch;
    const int announced = static_cast<int>(length);

    DestinationClaim claim(QFileInfo(destination).absoluteFilePath());
    if (!claim)
        return TransferResult::Failed;
    TemporaryFile file(destination);
    // A failure that the file met is reported as what it was: no room on the disk, or another one.
    const auto failed = [&file] { return file.outOfSpace() ? TransferResult::DiskFull : TransferResult::Failed; };
    if (!file.isOpen())
        return failed();
    // The body must announce the same length, and nothing past it is taken. It goes into the
    // file's buffer straight from the connection's, as it arrives, rather than through the
    // stream's own buffer: one copy fewer. The blocks below follow it, each one counted as
    // written once it is there; a write that fails fails the next block.
    platform::http::BodyStream body;
    const auto toFile = [&file](const char* data, size_t size) { return file.write(data, size); };
    if (!body.open(address, announced, pass.whileWaiting(), toFile, options.deadline))
        return pass.cancelled() ? TransferResult::Cancelled : failed();

    int64_t written = 0;
    QString caption;
    int captionPercent = -1;
    for (;;) {
        const std::ptrdiff_t got = body.skip(kBlockSize);
        if (got < 0)
            return pass.cancelled() ? TransferResult::Cancelled : failed();
        const size_t n = static_cast<size_t>(got);
        written += static_cast<int64_t>(n);

        // Every block, the final empty read included, updates the sink; the sink itself
        // repaints only when what it shows changes.
        const int percent = percentOf(written, announced);
        if (percent != captionPercent) {
            caption = QString::number(percent) + QLatin1Char('%');
            captionPercent = percent;
        }
        sink.setBarWidthTwips(percent * kTwipsPerPercent);
        sink.setPercentCaption(caption);
        if (!pass())
            return TransferResult::Cancelled;
        if (n == 0)
            break;
    }
    body.close();
    if (keep)
        return file.release(options.durable, *keep) ? TransferResult::Complete : failed();
    return file.commit(options.durable) ? TransferResult::Complete : failed();
}

}  // namespace

}  // namespace services
