#include "platform/http/Http.h"

#include "platform/http/Address.h"
#include "platform/http/Exchange.h"
#include "velmar_authorities.h"
#include "velmar_config.h"

#include <atomic>
#include <cstring>
#include <mutex>

namespace platform::http {
namespace {

constexpr int kMaxRedirects = 10;

std::atomic<int64_t> connectMs{Timeouts{}.connect.count()};
std::atomic<int64_t> probeConnectMs{Timeouts{}.probeConnect.count()};
std::atomic<int64_t> rateWindowMs{Timeouts{}.rateWindow.count()};
std::atomic<int64_t> minimumRate{Timeouts{}.minimumRate};
std::atomic<int64_t> probeMs{Timeouts{}.probe.count()};
std::atomic<int64_t> headersMs{Timeouts{}.headers.count()};
std::atomic<int64_t> configurationMs{Timeouts{}.configuration.count()};

std::mutex authorityMutex;
std::string authorityFile;   // "" : the system's store
// The build's own authorities, when it pins them.
std::string pinned(reinterpret_cast<const char*>(velmar::config::kPinnedAuthorities),
                   velmar::config::kPinnedAuthoritiesSize);

bool isSuccess(long code) { return code >= 200 && code < 300; }

bool isRedirect(long code) { return code == 301 || code == 302 || code == 303 || code == 307 || code == 308; }

// Runs the exchange for url and for every redirection that stays on url's site, and leaves
// the last response in the exchange. A redirection elsewhere (another scheme, host or port,
// or an address that cannot be resolved) is not followed: its own response is the last.
// False when no response arrived.
bool beginWithinSite(Exchange& exchange, const std::string& url, int64_t expectedLength = -1)
{
    const std::optional<Origin> site = originOf(url);
    if (!site)
        return false;
    std::string current = url;
    for (int hop = 0;; ++hop) {
        if (!exchange.begin(current, expectedLength))
            return false;
        const Exchange::Response& response = exchange.response();
        if (!isRedirect(response.status) || response.location.empty() || hop == kMaxRedirects)
            return true;
        const std::optional<std::string> target = resolveReference(current, response.location);
        if (!target || originOf(*target) != site)
            return true;
        current = *target;
    }
}

}  // namespace

Timeouts timeouts()
{
    using std::chrono::milliseconds;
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
#ifdef _WIN32
    const char* system = "Windows";
#else
    const char* system = "Linux";
#endif
    return "VelmarAssistenza/" + std::to_string(velmar::config::kVersionMajor) + "." +
           std::to_string(velmar::config::kVersionMinor) + "." + std::to_string(velmar::config::kVersionRevision) +
           " (" + system + ")";
}

int headStatus(const std::string& url, const WaitPass& whileWaiting)
{
    Exchange exchange(Exchange::Purpose::Head, whileWaiting);
    if (!beginWithinSite(exchange, url))
        return 0;
    return static_cast<int>(exchange.response().status);
}

int64_t contentLength(const std::string& url, const WaitPass& whileWaiting, Deadline* deadline)
{
    Exchange exchange(Exchange::Purpose::Headers, whileWaiting, deadline);
    if (!beginWithinSite(exchange, url) || !isSuccess(exchange.response().status))
        return -1;
    return exchange.response().length;
}

struct BodyStream::Impl {
    Exchange exchange;
    Impl(WaitPass whileWaiting, Deadline* deadline)
        : exchange(Exchange::Purpose::Body, std::move(whileWaiting), deadline)
    {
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
    close();
    impl_ = std::make_unique<Impl>(std::move(whileWaiting), deadline);
    Exchange& exchange = impl_->exchange;
    exchange.setWriter(std::move(writer));
    const bool ok = beginWithinSite(exchange, url, expectedLength) && isSuccess(exchange.response().status) &&
                    (expectedLength < 0 || exchange.response().length == expectedLength);
    if (!ok)
        close();
    return ok;
}

std::ptrdiff_t BodyStream::read(char* out, std::size_t size)
{
    const char* data = nullptr;
    const std::ptrdiff_t n = readInPlace(&data, size);
    if (n > 0 && data)
        std::memcpy(out, data, static_cast<std::size_t>(n));
    return n;
}

std::ptrdiff_t BodyStream::readInPlace(const char** data, std::size_t size)
{
    if (!impl_)
        return -1;
    return impl_->exchange.next(data, size);
}

std::ptrdiff_t BodyStream::skip(std::size_t size)
{
    const char* data = nullptr;
    return readInPlace(&data, size);
}

void BodyStream::close() { impl_.reset(); }

}  // namespace platform::http
