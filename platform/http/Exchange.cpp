#include "platform/http/Exchange.h"

#include "platform/SupportLog.h"
#include "platform/http/Address.h"
#include "platform/http/Callbacks.h"
#include "platform/http/CurlLibrary.h"
#include "platform/http/Failure.h"
#include "platform/http/Sockets.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <string_view>

namespace platform::http {
namespace {

using Clock = std::chrono::steady_clock;

// libcurl's global state is set up once, before the first handle.
void ensureCurl()
{
    static const bool initialised = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)initialised;
}

bool isSuccess(long code) { return code >= 200 && code < 300; }

// A connection remembers the close callback's data of the request that opened it, and a
// shared connection may be closed long after that request has ended. The data is therefore
// a number that names the request, looked up among the requests still alive.
class LiveExchanges {
public:
    std::uintptr_t add(Exchange* exchange)
    {
        std::lock_guard lock(mutex_);
        const std::uintptr_t id = ++lastId_;
        live_.emplace(id, exchange);
        return id;
    }
    void remove(std::uintptr_t id)
    {
        std::lock_guard lock(mutex_);
        live_.erase(id);
    }
    Exchange* find(std::uintptr_t id)
    {
        std::lock_guard lock(mutex_);
        const auto it = live_.find(id);
        return it == live_.end() ? nullptr : it->second;
    }

private:
    std::mutex mutex_;
    std::uintptr_t lastId_ = 0;
    std::map<std::uintptr_t, Exchange*> live_;
};

LiveExchanges& liveExchanges()
{
    static LiveExchanges live;
    return live;
}

std::atomic<OptionVeto> optionVeto{nullptr};

std::string_view trimmed(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

// A Content-Length value: decimal digits only, small enough for 64 bits; -1 otherwise.
int64_t parseLength(std::string_view value)
{
    if (value.empty() || value.size() > 18)
        return -1;
    int64_t n = 0;
    for (char c : value) {
        if (c < '0' || c > '9')
            return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace

void setOptionVetoForTesting(OptionVeto veto) { optionVeto = veto; }

template <typename Value>
void Exchange::setOption(CURLoption option, const char* name, Value value, Need need)
{
    const OptionVeto veto = optionVeto.load(std::memory_order_relaxed);
    CURLcode result = veto ? veto(option) : CURLE_OK;
    if (result == CURLE_OK)
        result = curl_easy_setopt(easy_.get(), option, value);
    if (result == CURLE_OK || need == Need::BestEffort)
        return;
    if (need == Need::RequiredIfBuiltIn && result == CURLE_NOT_BUILT_IN)
        return;
    // The first refusal is the one that matters: the request is not sent.
    if (setup_ == HttpFailure::None)
        supportLog(QStringLiteral("libcurl rifiuta l'opzione %1 (codice %2): richiesta non inviata")
                       .arg(QLatin1String(name))
                       .arg(static_cast<int>(result)));
    setup_ = HttpFailure::OptionRefused;
}

// Names an option once, for the support log when libcurl refuses it.
#define VELMAR_OPTION(option) option, #option

Exchange::Exchange(Purpose purpose, WaitPass whileWaiting, Deadline* shared)
    : purpose_(purpose), whileWaiting_(std::move(whileWaiting)),
      pace_(timeouts().rateWindow, timeouts().minimumRate),
      own_(purpose == Purpose::Head ? timeouts().probe : timeouts().headers), shared_(shared)
{
    liveId_ = liveExchanges().add(this);
    setup_ = libraryRefusal();
    if (setup_ != HttpFailure::None)
        return;
    ensureCurl();
    easy_.reset(curl_easy_init());
    multi_.reset(curl_multi_init());
    if (!easy_ || !multi_) {
        setup_ = HttpFailure::Other;
        return;
    }
    const Timeouts limits = timeouts();
    const auto connect = purpose == Purpose::Head ? limits.probeConnect : limits.connect;
    // Without it a name lookup's timeout would raise a signal on whatever thread runs.
    setOption(VELMAR_OPTION(CURLOPT_NOSIGNAL), 1L);
    // Within a KeepAlive scope the request takes its connection from the scope's cache; without
    // it the request opens a connection of its own, only slower.
    share_ = currentConnectionShare();
    if (share_)
        setOption(VELMAR_OPTION(CURLOPT_SHARE), share_.get(), Need::BestEffort);
    // The address's own scheme and nothing else: an https address is never asked over http.
    setOption(VELMAR_OPTION(CURLOPT_PROTOCOLS_STR), "http,https");
    configureTls();
    // The firm's server logs are the plainer without it, the request is the same.
    setOption(VELMAR_OPTION(CURLOPT_USERAGENT), userAgent().c_str(), Need::BestEffort);  // libcurl copies the string
    // Redirections are followed by the caller, which checks where each one leads first.
    setOption(VELMAR_OPTION(CURLOPT_FOLLOWLOCATION), 0L);
    setOption(VELMAR_OPTION(CURLOPT_CONNECTTIMEOUT_MS), static_cast<long>(std::max<int64_t>(1, connect.count())));
    setOption(VELMAR_OPTION(CURLOPT_HEADERFUNCTION), &callbacks::onHeader);
    setOption(VELMAR_OPTION(CURLOPT_HEADERDATA), this);
    setOption(VELMAR_OPTION(CURLOPT_WRITEFUNCTION), &callbacks::onBody);
    setOption(VELMAR_OPTION(CURLOPT_WRITEDATA), this);
    // The debug callback sees the bytes as they come off the connection, before libcurl cuts
    // a body at its announced length: it feeds the pace check and shows a server that sends
    // more than it announced. Nothing is printed.
    setOption(VELMAR_OPTION(CURLOPT_DEBUGFUNCTION), &callbacks::onDebug);
    setOption(VELMAR_OPTION(CURLOPT_DEBUGDATA), this);
    setOption(VELMAR_OPTION(CURLOPT_VERBOSE), 1L);
    // The close callback shows bytes the server sent beyond the body when a connection closes.
    setOption(VELMAR_OPTION(CURLOPT_CLOSESOCKETFUNCTION), &callbacks::onCloseSocket);
    setOption(VELMAR_OPTION(CURLOPT_CLOSESOCKETDATA), reinterpret_cast<void*>(liveId_));
    if (purpose == Purpose::Head)
        setOption(VELMAR_OPTION(CURLOPT_NOBODY), 1L);
    if (purpose == Purpose::Body) {
        // Past a cache that ignores them the body is only older; its checks do not depend on it.
        curl_slist* list = curl_slist_append(nullptr, "Cache-Control: no-cache");
        if (list)
            list = curl_slist_append(list, "Pragma: no-cache");
        headers_.reset(list);
        setOption(VELMAR_OPTION(CURLOPT_HTTPHEADER), headers_.get(), Need::BestEffort);
        // Large receive chunks: each one costs a socket read and a pass through the multi
        // handle, and the caller takes the body in small blocks anyway. Smaller ones only cost time.
        setOption(VELMAR_OPTION(CURLOPT_BUFFERSIZE), static_cast<long>(kReceiveChunk), Need::BestEffort);
    }
}

void Exchange::configureTls()
{
    // An https server must show a certificate for its host name from a trusted authority;
    // these are libcurl's defaults, set here so that nothing can turn them off unseen.
    setOption(VELMAR_OPTION(CURLOPT_SSL_VERIFYPEER), 1L);
    setOption(VELMAR_OPTION(CURLOPT_SSL_VERIFYHOST), 2L);
    const std::string pinned = pinnedAuthorities();
    if (!pinned.empty()) {
        // Only the pinned authorities: no bundle file and no folder of the system's store (the
        // blob alone replaces the bundle, the folder must be cleared too). libcurl copies the blob.
        // A TLS library without folders of authorities has none to clear.
        curl_blob blob{const_cast<char*>(pinned.data()), pinned.size(), CURL_BLOB_COPY};
        setOption(VELMAR_OPTION(CURLOPT_CAINFO_BLOB), &blob);
        setOption(VELMAR_OPTION(CURLOPT_CAINFO), static_cast<const char*>(nullptr));
        setOption(VELMAR_OPTION(CURLOPT_CAPATH), static_cast<const char*>(nullptr), Need::RequiredIfBuiltIn);
        return;
    }
    if (const std::string authorities = certificateAuthorityFile(); !authorities.empty())
        setOption(VELMAR_OPTION(CURLOPT_CAINFO), authorities.c_str());  // libcurl copies the string
}

Exchange::~Exchange()
{
    end();
    // The connections close now, while the members their callback reads are still there.
    multi_.reset();
    easy_.reset();
    liveExchanges().remove(liveId_);
}

bool Exchange::begin(const std::string& url, int64_t expectedLength)
{
    end();
    const std::optional<Origin> origin = originOf(url);
    request_ = Request(expectedLength, origin && origin->scheme == "http");
    if (setup_ == HttpFailure::None)
        setOption(VELMAR_OPTION(CURLOPT_URL), url.c_str());
    if (setup_ != HttpFailure::None) {
        giveUp(setup_);
        return false;
    }
    if (shared_ && shared_->passed()) {
        giveUp(HttpFailure::Timeout);  // no request once the caller's time is spent
        return false;
    }
    if (curl_multi_add_handle(multi_.get(), easy_.get()) != CURLM_OK) {
        giveUp(HttpFailure::Other);
        return false;
    }
    attached_ = true;
    drive(0);
    if (request_.phase == Request::Phase::Draining && !request_.ended)
        drain();
    if (!request_.headersDone())
        request_.fail(HttpFailure::Other);  // ended without a response and without a reason
    return request_.headersDone();
}

std::ptrdiff_t Exchange::next(const char** data, std::size_t size)
{
    if (!request_.headersDone() || size == 0)
        return -1;
    drive(size);
    // What arrived before a failure is still handed out, so that progress shows it; a request
    // abandoned by its wait pass ends at once.
    if (request_.failed() && (available() == 0 || !attached_))
        return -1;
    const std::size_t n = std::min(size, available());
    *data = writer_ ? nullptr : buffer_.get() + request_.readPos;
    request_.readPos += n;
    return static_cast<std::ptrdiff_t>(n);
}

void Exchange::end()
{
    if (attached_) {
        curl_multi_remove_handle(multi_.get(), easy_.get());
        attached_ = false;
    }
}

void Exchange::giveUp(HttpFailure why)
{
    request_.fail(why);
    request_.ended = true;
    end();
}

void Exchange::drive(std::size_t needBytes)
{
    const auto satisfied = [&] {
        return request_.ended || (needBytes == 0 ? request_.headersDone() : available() >= needBytes);
    };
    auto nextPass = Clock::now() + kWaitPassInterval;
    while (!satisfied()) {
        if (request_.paused) {
            // The caller has made room: libcurl delivers what it kept back, then reads on.
            request_.paused = false;
            curl_easy_pause(easy_.get(), CURLPAUSE_CONT);
            continue;
        }
        const auto start = Clock::now();
        int running = 0;
        if (curl_multi_perform(multi_.get(), &running) != CURLM_OK) {
            finish(CURLE_FAILED_INIT);
            return;
        }
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi_.get(), &queued)) {
            if (msg->msg == CURLMSG_DONE)
                finish(msg->data.result);
        }
        if (satisfied() || request_.paused) {
            const auto waited = Clock::now() - start;
            pace_.advance(waited);
            if (!chargeDeadlines(waited) && !request_.ended) {
                giveUp(HttpFailure::Timeout);
                return;
            }
            continue;
        }
        const auto untilPass = std::chrono::duration_cast<std::chrono::milliseconds>(nextPass - Clock::now());
        const int wait = static_cast<int>(std::clamp<int64_t>(untilPass.count(), 0, kWaitPassInterval.count()));
        curl_multi_poll(multi_.get(), nullptr, 0, wait, nullptr);
        const auto waited = Clock::now();
        if (!pace_.advance(waited - start)) {
            giveUp(HttpFailure::TooSlow);
            return;
        }
        if (!chargeDeadlines(waited - start)) {
            giveUp(HttpFailure::Timeout);
            return;
        }
        if (waited >= nextPass) {
            if (whileWaiting_ && !whileWaiting_()) {
                giveUp(HttpFailure::Cancelled);  // abandoned by the caller
                return;
            }
            nextPass = Clock::now() + kWaitPassInterval;
        }
    }
}

void Exchange::finish(CURLcode result)
{
    request_.ended = true;
    if (!(request_.phase == Request::Phase::Stopped && result == CURLE_WRITE_ERROR))
        request_.fail(failureOf(result));
    // libcurl reads a body only up to its announced length. Bytes beyond it, whether read
    // together with the body's last ones or still waiting on the connection (or found there
    // when libcurl closed it, see connectionClosing), mean that the server sends more than it
    // announced: the body is not trusted.
    if (purpose_ == Purpose::Body && request_.response.length >= 0 && !request_.failed()) {
        curl_socket_t socket = CURL_SOCKET_BAD;
        curl_easy_getinfo(easy_.get(), CURLINFO_ACTIVESOCKET, &socket);
        if (request_.bodyReceived > request_.response.length || moreOnConnection(socket))
            request_.fail(HttpFailure::TooLarge);
    }
}

bool Exchange::chargeDeadlines(std::chrono::nanoseconds waited)
{
    bool inTime = true;
    // The exchange's own deadline covers a probe whole and any other request until its final
    // headers; the caller's covers everything.
    if (purpose_ == Purpose::Head || !request_.headersDone())
        inTime = own_.charge(waited);
    if (shared_)
        inTime = shared_->charge(waited) && inTime;
    return inTime;
}

bool Exchange::worthDraining() const
{
    // Only a shared connection outlives this exchange, and only a body framed by a length
    // that is soon read keeps it: on a real network a new connection costs a round trip, and
    // a few kilobytes cost less.
    return share_ && request_.response.length >= 0 && request_.response.length <= kDrainLimit;
}

void Exchange::drain()
{
    const auto deadline = Clock::now() + kWaitPassInterval;
    while (!request_.ended) {
        int running = 0;
        if (curl_multi_perform(multi_.get(), &running) != CURLM_OK)
            return;
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi_.get(), &queued)) {
            if (msg->msg == CURLMSG_DONE)
                finish(msg->data.result);
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (request_.ended || left.count() <= 0)
            return;
        curl_multi_poll(multi_.get(), nullptr, 0, static_cast<int>(left.count()), nullptr);
    }
}

bool Exchange::moreOnConnection(curl_socket_t socket) const
{
    if (!request_.plainHttp || socket == CURL_SOCKET_BAD)
        return false;
    return bytesWaiting(socket);
}

void Exchange::headerLine(const char* data, size_t size)
{
    const std::string_view line(data, size);
    if (line.substr(0, 5) == "HTTP/") {
        // A new response (after an interim one): its own headers count.
        request_.response = Response{};
        request_.noSingleLength = false;
        return;
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos)
        return;
    const std::string_view name = trimmed(line.substr(0, colon));
    const std::string_view value = trimmed(line.substr(colon + 1));
    Response& response = request_.response;
    if (sameName(name, "Content-Length")) {
        const int64_t length = parseLength(value);
        if (length < 0 || (response.length >= 0 && response.length != length))
            request_.noSingleLength = true;
        response.length = length;
    } else if (sameName(name, "Transfer-Encoding")) {
        request_.noSingleLength = true;  // the body is framed by the encoding, not by a length
    } else if (sameName(name, "Location")) {
        response.location = std::string(value);
    }
}

bool Exchange::bodyWanted() const
{
    return isSuccess(request_.response.status) &&
           (request_.expected < 0 || request_.response.length == request_.expected);
}

std::size_t Exchange::headerArrived(const char* data, std::size_t n)
{
    if (!trimmed(std::string_view(data, n)).empty()) {
        headerLine(data, n);
        return n;
    }
    long code = 0;
    curl_easy_getinfo(easy_.get(), CURLINFO_RESPONSE_CODE, &code);
    if (code >= 100 && code < 200)
        return n;  // an interim response; the final one follows
    request_.response.status = code;
    if (request_.noSingleLength)
        request_.response.length = -1;
    // Stop here when the body is not needed: returning less than was given ends the
    // transfer before any of it is received. A small body of a length query is read and
    // dropped instead, which keeps the connection for the request that follows.
    if (purpose_ == Purpose::Headers && worthDraining()) {
        request_.phase = Request::Phase::Draining;
        return n;
    }
    if (purpose_ == Purpose::Headers || (purpose_ == Purpose::Body && !bodyWanted())) {
        request_.phase = Request::Phase::Stopped;
        return 0;
    }
    request_.phase = Request::Phase::Body;
    return n;
}

std::size_t Exchange::bodyArrived(const char* data, std::size_t n)
{
    if (purpose_ != Purpose::Body)
        return n;
    if (available() >= kWindow) {
        request_.paused = true;
        return CURL_WRITEFUNC_PAUSE;  // libcurl keeps this data and offers it again on resume
    }
    // Nothing beyond the expected length is taken, whatever the response announced.
    if (request_.expected >= 0 && request_.bodyDelivered + static_cast<int64_t>(n) > request_.expected) {
        request_.fail(HttpFailure::TooLarge);
        return 0;
    }
    if (writer_ && !writer_(data, n)) {
        request_.fail(HttpFailure::Write);
        return 0;
    }
    request_.bodyDelivered += static_cast<int64_t>(n);
    if (writer_)
        request_.writePos += n;
    else
        keep(data, n);
    return n;
}

void Exchange::keep(const char* data, std::size_t size)
{
    // The unread rest moves to the front when it is small (less than one receive piece) or
    // when there is no room behind it: the window then stays within the same few hundred
    // kilobytes, warm in the processor's cache, and a move is rare and short.
    std::size_t& readPos = request_.readPos;
    std::size_t& writePos = request_.writePos;
    const std::size_t unread = available();
    if (readPos > 0 && (unread < kSmallRest || capacity_ - writePos < size)) {
        if (unread > 0)
            std::memmove(buffer_.get(), buffer_.get() + readPos, unread);
        readPos = 0;
        writePos = unread;
    }
    if (capacity_ - writePos < size) {
        const std::size_t capacity = std::max(unread + size, kWindow + kReceiveChunk);
        auto larger = std::make_unique_for_overwrite<char[]>(capacity);
        if (unread > 0)
            std::memcpy(larger.get(), buffer_.get(), unread);
        buffer_ = std::move(larger);
        capacity_ = capacity;
    }
    std::memcpy(buffer_.get() + writePos, data, size);
    writePos += size;
}

int Exchange::closeConnection(std::uintptr_t liveId, curl_socket_t socket)
{
    if (Exchange* exchange = liveExchanges().find(liveId))
        exchange->connectionClosing(socket);
    return closeSocket(socket);
}

void Exchange::connectionClosing(curl_socket_t socket)
{
    // Bytes left unread on a connection closed during a body of announced length: the server
    // sent more than it announced.
    if (purpose_ == Purpose::Body && request_.headersDone() && !request_.ended && request_.response.length >= 0 &&
        moreOnConnection(socket))
        request_.fail(HttpFailure::TooLarge);
}

void Exchange::bytesArrived(curl_infotype type, std::size_t size)
{
    if (type == CURLINFO_HEADER_IN || type == CURLINFO_DATA_IN)
        pace_.received(static_cast<int64_t>(size));
    if (type == CURLINFO_DATA_IN)
        request_.bodyReceived += static_cast<int64_t>(size);
}

#undef VELMAR_OPTION

}  // namespace platform::http
