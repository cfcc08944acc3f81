/*
 * Public entry points of the HTTP layer: process-wide settings (timeouts as atomics, the
 * certificate authority file and pinned authorities under a mutex), the user agent, and three
 * kinds of request. headStatus, contentLength and BodyStream each build an Exchange and run it
 * through beginWithinSite, which follows redirections only within the first address's origin. Each
 * request writes one support log line. BodyStream keeps its Exchange in Impl so the body can be
 * read piece by piece. Its log line is written when Impl is destroyed: on close(), on reopening or
 * on destruction.
 */
#include "platform/http/Http.h"

#include "platform/http/Address.h"
#include "platform/http/Exchange.h"
#include "platform/PlatformName.h"
#include "platform/SupportLog.h"
#include "velmar_authorities.h"
#include "velmar_config.h"

#include <atomic>
#include <cstring>
#include <mutex>

namespace platform::http {
namespace {

// hop counts from 0, so begin runs at most 11 times: the first request plus 10 redirections. An
// 11th redirect status is reported as Redirect.
constexpr int kMaxRedirects = 10;

// Each field is stored in milliseconds (the rate as it is), so timeouts() and setTimeouts() take
// no lock. The starting values come from a default-constructed Timeouts.
std::atomic<int64_t> connectMs{Timeouts{}.connect.count()};
std::atomic<int64_t> probeConnectMs{Timeouts{}.probeConnect.count()};
std::atomic<int64_t> rateWindowMs{Timeouts{}.rateWindow.count()};
std::atomic<int64_t> minimumRate{Timeouts{}.minimumRate};
std::atomic<int64_t> probeMs{Timeouts{}.probe.count()};
std::atomic<int64_t> headersMs{Timeouts{}.headers.count()};
std::atomic<int64_t> configurationMs{Timeouts{}.configuration.count()};

// Guards both authorityFile and pinned.
std::mutex authorityMutex;
std::string authorityFile;   // "" : the system's store
// The build's own authorities, when it pins them.
std::string pinned(reinterpret_cast<const char*>(velmar::config::kPinnedAuthorities),
                   velmar::config::kPinnedAuthoritiesSize);

// The address as the support log shows it: without a user name or password it may carry.
QString addressForLog(const std::string& url)
{
    QString address = QString::fromStdString(url);
    const qsizetype authority = address.indexOf(QLatin1String("://"));
    if (authority >= 0) {
        const qsizetype hostStart = authority + 3;
        qsizetype hostEnd = address.indexOf(QLatin1Char('/'), hostStart);
        if (hostEnd < 0)
            hostEnd = address.size();
        const qsizetype at = address.lastIndexOf(QLatin1Char('@'), hostEnd - 1);
        if (at >= hostStart)
            address.remove(hostStart, at + 1 - hostStart);
    }
    return address;
}

// One request and its outcome in the support log: "<method> <address>: <outcome>".
void logRequest(const char* method, const std::string& url, const QString& outcome)
{
    supportLog(QString::fromLatin1(method) + QLatin1Char(' ') + addressForLog(url) + QStringLiteral(": ") + outcome);
}

QString statusForLog(long status)
{
    // A status of 0 means no response arrived, for example after a failure to connect.
    return status == 0 ? QStringLiteral("nessuna risposta") : QString::number(status);
}

bool isSuccess(long code) { return code >= 200 && code < 300; }

// Only these five codes are followed. Any other 3xx, such as 304, is a final response and becomes
// HttpStatus because it is not 2xx.
bool isRedirect(long code) { return code == 301 || code == 302 || code == 303 || code == 307 || code == 308; }

// A failure's reason as the support log adds it to the request's line; nothing for a status,
// which the line shows already.
QString reasonForLog(HttpFailure failure)
{
    if (failure == HttpFailure::None || failure == HttpFailure::HttpStatus)
        return {};
    return QStringLiteral(" (") + QString::fromUtf8(describeFailure(failure)) + QLatin1Char(')');
}

// The last response of a request and its redirections: its status (0 when none arrived) and
// why it is not a usable answer (None for a 2xx).
struct Outcome {
    long status = 0;
    HttpFailure failure = HttpFailure::None;
};

// Runs the exchange for url and for every redirection that stays on url's site, and leaves
// the last response in the exchange. A redirection elsewhere (another scheme, host or port,
// or an address that cannot be resolved) is not followed: its own response is the last.
Outcome beginWithinSite(Exchange& exchange, const std::string& url, int64_t expectedLength = -1)
{
    // A failed setup sends nothing and reports status 0.
    if (exchange.setupFailure() != HttpFailure::None)
        return {0, exchange.setupFailure()};
    // The origin is taken once from the first address. Every redirection is compared with it, not
    // with the hop before it.
    const std::optional<Origin> site = originOf(url);
    if (!site)
        return {0, HttpFailure::BadAddress};
    std::string current = url;
    for (int hop = 0;; ++hop) {
        if (!exchange.begin(current, expectedLength))
            return {0, exchange.failure()};
        const Exchange::Response& response = exchange.response();
        const long status = response.status;
        // A redirect status with no Location header is final, and is reported as HttpStatus.
        if (!isRedirect(status) || response.location.empty())
            return {status, isSuccess(status) ? HttpFailure::None : HttpFailure::HttpStatus};
        if (hop == kMaxRedirects)
            return {status, HttpFailure::Redirect};
        // A relative Location is resolved against the address just requested.
        const std::optional<std::string> target = resolveReference(current, response.location);
        if (!target || originOf(*target) != site)
            return {status, HttpFailure::Redirect};
        current = *target;
    }
}

}  // namespace

Timeouts timeouts()
{
    using std::chrono::milliseconds;
    // The aggregate is filled by position, so this order must match the order of Timeouts'
    // members.
    return Timeouts{milliseconds(connectMs.load()),   milliseconds(probeConnectMs.load()),
                    milliseconds(rateWindowMs.load()), minimumRate.load(),
                    milliseconds(probeMs.load()),      milliseconds(headersMs.load()),
                    milliseconds(configurationMs.load())};
}

void setTimeouts(const Timeouts& value)
{
    connectMs = value.connect.count();
    probeConnectMs = value.probeConnect.count();
    rateWindowMs = value.rateWindow.count();
    minimumRate = value.minimumRate;
    probeMs = value.probe.count();
    headersMs = value.headers.count();
    configurationMs = value.configuration.count();
}

std::string certificateAuthorityFile()
{
    std::lock_guard lock(authorityMutex);
    return authorityFile;
}

void setCertificateAuthorityFile(const std::string& path)
{
    std::lock_guard lock(authorityMutex);
    authorityFile = path;
}

std::string pinnedAuthorities()
{
    std::lock_guard lock(authorityMutex);
    return pinned;
}

void setPinnedAuthorities(const std::string& pem)
{
    std::lock_guard lock(authorityMutex);
    pinned = pem;
}

std::string userAgent()
{
    // For version 2.1.0 this gives the fixed name followed by "/2.1.0 (" + systemName() + ")".
    return "VelmarAssistenza/" + std::to_string(velmar::config::kVersionMajor) + "." +
           std::to_string(velmar::config::kVersionMinor) + "." + std::to_string(velmar::config::kVersionRevision) +
           " (" + platform::systemName() + ")";
}

int headStatus(const std::string& url, const WaitPass& whileWaiting)
{
    return headStatus(url, whileWaiting, nullptr);
}

// The result is 0 when no response arrived; failure, when given, receives the reason.
int headStatus(const std::string& url, const WaitPass& whileWaiting, HttpFailure* failure)
{
    Exchange exchange(Exchange::Purpose::Head, whileWaiting);
    const Outcome outcome = beginWithinSite(exchange, url);
    const int status = static_cast<int>(outcome.status);
    logRequest("HEAD", url, statusForLog(status) + reasonForLog(outcome.failure));
    if (failure)
        *failure = outcome.failure;
    return status;
}

int64_t contentLength(const std::string& url, const WaitPass& whileWaiting, Deadline* deadline)
{
    return contentLength(url, whileWaiting, deadline, nullptr);
}

int64_t contentLength(const std::string& url, const WaitPass& whileWaiting, Deadline* deadline, HttpFailure* failure)
{
    Exchange exchange(Exchange::Purpose::Headers, whileWaiting, deadline);
    const Outcome outcome = beginWithinSite(exchange, url);
    const long status = outcome.status;
    // The length counts only for a 2xx. Otherwise it is -1, even when the response announced one.
    const int64_t length = isSuccess(status) ? exchange.response().length : -1;
    QString line = statusForLog(status);
    if (isSuccess(status))
        line += length < 0 ? QStringLiteral(", lunghezza non annunciata")
                           : QStringLiteral(", %1 byte annunciati").arg(length);
    logRequest("GET (lunghezza)", url, line + reasonForLog(outcome.failure));
    if (failure)
        *failure = outcome.failure == HttpFailure::None && length < 0 ? HttpFailure::BadLength : outcome.failure;
    return length;
}

// The request, and what its body came to, for the support log when it ends.
struct BodyStream::Impl {
    Exchange exchange;
    std::string url;
    int64_t received = 0;
    bool ended = false;   // the whole body was read
    bool failed = false;  // a read failed
    bool opened = false;  // the response was the one asked for: its body is logged when it ends
    Impl(WaitPass whileWaiting, Deadline* deadline, std::string address)
        : exchange(Exchange::Purpose::Body, std::move(whileWaiting), deadline), url(std::move(address))
    {
    }
    ~Impl()
    {
        // A failed open has already logged its line in open(), so only opened streams log here.
        if (!opened)
            return;
        const int64_t announced = exchange.response().length;
        // The line shows the bytes read, the announced length when there is one, and whether the
        // body was complete, failed (with its reason) or interrupted by closing early.
        const QString of = announced < 0 ? QString() : QStringLiteral(" su %1").arg(announced);
        logRequest("GET", url,
                   QStringLiteral("%1 byte%2, %3")
                       .arg(received)
                       .arg(of, ended    ? QStringLiteral("completo")
                                : failed ? QStringLiteral("non riuscito") + reasonForLog(exchange.failure())
                                         : QStringLiteral("interrotto")));
    }
};

BodyStream::BodyStream() = default;

BodyStream::~BodyStream() { close(); }

bool BodyStream::open(const std::string& url, int64_t expectedLength, WaitPass whileWaiting)
{
    return open(url, expectedLength, std::move(whileWaiting), BodyWriter{});
}

bool BodyStream::open(const std::string& url, int64_t expectedLength, WaitPass whileWaiting, BodyWriter writer,
                      Deadline* deadline)
{
    // Closing first writes the previous stream's log line before the new request runs. impl
    // reaches impl_ only on success, so after a failed open, reads return -1.
    close();
    auto impl = std::make_unique<Impl>(std::move(whileWaiting), deadline, url);
    Exchange& exchange = impl->exchange;
    exchange.setWriter(std::move(writer));
    const Outcome outcome = beginWithinSite(exchange, url, expectedLength);
    const long status = outcome.status;
    failure_ = outcome.failure;
    if (!isSuccess(status)) {
        logRequest("GET", url, statusForLog(status) + reasonForLog(outcome.failure));
        return false;
    }
    // begin() already avoids receiving such a body, but the status may still be 2xx. Here the
    // mismatch is rejected: expecting 1000 bytes when 900 are announced returns false with
    // BadLength.
    if (expectedLength >= 0 && exchange.response().length != expectedLength) {
        failure_ = HttpFailure::BadLength;
        logRequest("GET", url, QStringLiteral("%1, %2 byte annunciati invece di %3, rifiutato")
                                   .arg(status)
                                   .arg(exchange.response().length)
                                   .arg(expectedLength));
        return false;
    }
    impl->opened = true;
    impl_ = std::move(impl);
    return true;
}

std::ptrdiff_t BodyStream::read(char* out, std::size_t size)
{
    const char* data = nullptr;
    const std::ptrdiff_t n = readInPlace(&data, size);
    // With a writer, data stays null because the bytes already went to the writer. Nothing is
    // copied, yet n is still returned.
    if (n > 0 && data)
        std::memcpy(out, data, static_cast<std::size_t>(n));
    return n;
}

std::ptrdiff_t BodyStream::readInPlace(const char** data, std::size_t size)
{
    if (!impl_)
        return -1;
    // A positive n adds to the logged count and 0 marks the body complete. A negative n copies the
    // exchange's reason into failure_, so failure() reports it.
    const std::ptrdiff_t n = impl_->exchange.next(data, size);
    if (n > 0) {
        impl_->received += n;
    } else if (n == 0) {
        impl_->ended = true;
    } else {
        impl_->failed = true;
        failure_ = impl_->exchange.failure();
    }
    return n;
}

// Skipped bytes are read in place and dropped. They still count as received in the log line.
std::ptrdiff_t BodyStream::skip(std::size_t size)
{
    const char* data = nullptr;
    return readInPlace(&data, size);
}

// Destroying Impl writes its log line and then ends the exchange in Exchange's destructor.
void BodyStream::close() { impl_.reset(); }


}  // namespace platform::http
