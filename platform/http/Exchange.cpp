#include "platform/http/Exchange.h"

#include "platform/http/Address.h"
#include "platform/http/Sockets.h"

#include <algorithm>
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

Exchange::Exchange(Purpose purpose, WaitPass whileWaiting, Deadline* shared)
    : purpose_(purpose), whileWaiting_(std::move(whileWaiting)),
      pace_(timeouts().rateWindow, timeouts().minimumRate),
      own_(purpose == Purpose::Head ? timeouts().probe : timeouts().headers), shared_(shared)
{
    ensureCurl();
    liveId_ = liveExchanges().add(this);
    easy_.reset(curl_easy_init());
    multi_.reset(curl_multi_init());
    if (!easy_ || !multi_)
        return;
    CURL* h = easy_.get();
    const Timeouts limits = timeouts();
    const auto connect = purpose == Purpose::Head ? limits.probeConnect : limits.connect;
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // Within a KeepAlive scope the request takes its connection from the scope's cache.
    share_ = currentConnectionShare();
    if (share_)
        curl_easy_setopt(h, CURLOPT_SHARE, share_.get());
    // The address's own scheme and nothing else: an https address is never asked over http.
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    configureTls(h);
    curl_easy_setopt(h, CURLOPT_USERAGENT, userAgent().c_str());  // libcurl copies the string
    // Redirections are followed by the caller, which checks where each one leads first.
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::max<int64_t>(1, connect.count())));
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &Exchange::onHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &Exchange::onBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, this);
    // The debug callback sees the bytes as they come off the connection, before libcurl cuts
    // a body at its announced length: it feeds the pace check and shows a server that sends
    // more than it announced. Nothing is printed.
    curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, &Exchange::onDebug);
    curl_easy_setopt(h, CURLOPT_DEBUGDATA, this);
    curl_easy_setopt(h, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(h, CURLOPT_CLOSESOCKETFUNCTION, &Exchange::onCloseSocket);
    curl_easy_setopt(h, CURLOPT_CLOSESOCKETDATA, reinterpret_cast<void*>(liveId_));
    if (purpose == Purpose::Head)
        curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    if (purpose == Purpose::Body) {
        curl_slist* list = curl_slist_append(nullptr, "Cache-Control: no-cache");
        if (list)
            list = curl_slist_append(list, "Pragma: no-cache");
        headers_.reset(list);
        curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers_.get());
        // Large receive chunks: each one costs a socket read and a pass through the multi
        // handle, and the caller takes the body in small blocks anyway.
        curl_easy_setopt(h, CURLOPT_BUFFERSIZE, static_cast<long>(kReceiveChunk));
    }
}

void Exchange::configureTls(CURL* h)
{
    // An https server must show a certificate for its host name from a trusted authority;
    // these are libcurl's defaults, set here so that nothing can turn them off unseen.
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    const std::string pinned = pinnedAuthorities();
    if (!pinned.empty()) {
        // Only the pinned authorities: no bundle file and no folder of the system's store (the
        // blob alone replaces the bundle, the folder must be cleared too). libcurl copies the blob.
        curl_blob blob{const_cast<char*>(pinned.data()), pinned.size(), CURL_BLOB_COPY};
        curl_easy_setopt(h, CURLOPT_CAINFO_BLOB, &blob);
        curl_easy_setopt(h, CURLOPT_CAINFO, static_cast<const char*>(nullptr));
        curl_easy_setopt(h, CURLOPT_CAPATH, static_cast<const char*>(nullptr));
        return;
    }
    if (const std::string authorities = certificateAuthorityFile(); !authorities.empty())
        curl_easy_setopt(h, CURLOPT_CAINFO, authorities.c_str());   // libcurl copies the string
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
    expected_ = expectedLength;
    response_ = Response{};
    headersDone_ = conflictingLength_ = transferEncoded_ = false;
    stoppedOnPurpose_ = draining_ = overrun_ = writeFailed_ = paused_ = done_ = failed_ = false;
    bodyReceived_ = bodyDelivered_ = 0;
    unreadAtClose_ = false;
    const std::optional<Origin> origin = originOf(url);
    plainHttp_ = origin && origin->scheme == "http";
    readPos_ = writePos_ = 0;
    if (!easy_ || !multi_ || (shared_ && shared_->passed()))
        return false;  // no request once the caller's time is spent
    curl_easy_setopt(easy_.get(), CURLOPT_URL, url.c_str());
    if (curl_multi_add_handle(multi_.get(), easy_.get()) != CURLM_OK)
        return false;
    attached_ = true;
    drive(0);
    if (draining_ && !done_)
        drain();
    return headersDone_;
}

std::ptrdiff_t Exchange::next(const char** data, std::size_t size)
{
    if (!headersDone_ || size == 0)
        return -1;
    drive(size);
    // What arrived before a failure is still handed out, so that progress shows it; a request
    // abandoned by its wait pass ends at once.
    if (failed_ && (available() == 0 || !attached_))
        return -1;
    const std::size_t n = std::min(size, available());
    *data = writer_ ? nullptr : buffer_.get() + readPos_;
    readPos_ += n;
    return static_cast<std::ptrdiff_t>(n);
}

void Exchange::end()
{
    if (attached_) {
        curl_multi_remove_handle(multi_.get(), easy_.get());
        attached_ = false;
    }
}

void Exchange::drive(std::size_t needBytes)
{
    const auto satisfied = [&] { return done_ || (needBytes == 0 ? headersDone_ : available() >= needBytes); };
    auto nextPass = Clock::now() + kWaitPassInterval;
    while (!satisfied()) {
        if (paused_) {
            // The caller has made room: libcurl delivers what it kept back, then reads on.
            paused_ = false;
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
        if (satisfied() || paused_) {
            const auto waited = Clock::now() - start;
            pace_.advance(waited);
            if (!chargeDeadlines(waited) && !done_) {
                failed_ = done_ = true;  // out of time: given up
                end();
                return;
            }
            continue;
        }
        const auto untilPass = std::chrono::duration_cast<std::chrono::milliseconds>(nextPass - Clock::now());
        const int wait = static_cast<int>(std::clamp<int64_t>(untilPass.count(), 0, kWaitPassInterval.count()));
        curl_multi_poll(multi_.get(), nullptr, 0, wait, nullptr);
        const auto waited = Clock::now();
        if (!pace_.advance(waited - start) || !chargeDeadlines(waited - start)) {
            failed_ = done_ = true;  // too slow or out of time: given up
            end();
            return;
        }
        if (waited >= nextPass) {
            if (whileWaiting_ && !whileWaiting_()) {
                failed_ = done_ = true;  // abandoned by the caller
                end();
                return;
            }
            nextPass = Clock::now() + kWaitPassInterval;
        }
    }
}

void Exchange::finish(CURLcode result)
{
    done_ = true;
    if (result != CURLE_OK && !(stoppedOnPurpose_ && result == CURLE_WRITE_ERROR))
        failed_ = true;
    // libcurl reads a body only up to its announced length. Bytes beyond it, whether read
    // together with the body's last ones or still waiting on the connection (or found there
    // when libcurl closed it), mean that the server sends more than it announced: the body is
    // not trusted.
    if (purpose_ == Purpose::Body && response_.length >= 0 && !failed_) {
        curl_socket_t socket = CURL_SOCKET_BAD;
        curl_easy_getinfo(easy_.get(), CURLINFO_ACTIVESOCKET, &socket);
        if (bodyReceived_ > response_.length || unreadAtClose_ || moreOnConnection(socket))
            failed_ = true;
    }
    if (overrun_ || writeFailed_)
        failed_ = true;
}

bool Exchange::chargeDeadlines(std::chrono::nanoseconds waited)
{
    bool inTime = true;
    // The exchange's own deadline covers a probe whole and any other request until its final
    // headers; the caller's covers everything.
    if (purpose_ == Purpose::Head || !headersDone_)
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
    return share_ && response_.length >= 0 && response_.length <= kDrainLimit;
}

void Exchange::drain()
{
    const auto deadline = Clock::now() + kWaitPassInterval;
    while (!done_) {
        int running = 0;
        if (curl_multi_perform(multi_.get(), &running) != CURLM_OK)
            return;
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi_.get(), &queued)) {
            if (msg->msg == CURLMSG_DONE)
                finish(msg->data.result);
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (done_ || left.count() <= 0)
            return;
        curl_multi_poll(multi_.get(), nullptr, 0, static_cast<int>(left.count()), nullptr);
    }
}

bool Exchange::moreOnConnection(curl_socket_t socket) const
{
    if (!plainHttp_ || socket == CURL_SOCKET_BAD)
        return false;
    return bytesWaiting(socket);
}

void Exchange::headerLine(const char* data, size_t size)
{
    const std::string_view line(data, size);
    if (line.substr(0, 5) == "HTTP/") {
        // A new response (after an interim one): its own headers count.
        response_ = Response{};
        conflictingLength_ = transferEncoded_ = false;
        return;
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos)
        return;
    const std::string_view name = trimmed(line.substr(0, colon));
    const std::string_view value = trimmed(line.substr(colon + 1));
    if (sameName(name, "Content-Length")) {
        const int64_t length = parseLength(value);
        if (length < 0 || (response_.length >= 0 && response_.length != length))
            conflictingLength_ = true;
        response_.length = length;
    } else if (sameName(name, "Transfer-Encoding")) {
        transferEncoded_ = true;  // the body is framed by the encoding, not by a length
    } else if (sameName(name, "Location")) {
        response_.location = std::string(value);
    }
}

bool Exchange::bodyWanted() const
{
    return isSuccess(response_.status) && (expected_ < 0 || response_.length == expected_);
}

size_t Exchange::onHeader(char* data, size_t size, size_t count, void* user)
{
    auto* self = static_cast<Exchange*>(user);
    const size_t n = size * count;
    const std::string_view line(data, n);
    if (trimmed(line).empty()) {
        long code = 0;
        curl_easy_getinfo(self->easy_.get(), CURLINFO_RESPONSE_CODE, &code);
        if (code >= 100 && code < 200)
            return n;  // an interim response; the final one follows
        self->response_.status = code;
        if (self->conflictingLength_ || self->transferEncoded_)
            self->response_.length = -1;
        self->headersDone_ = true;
        // Stop here when the body is not needed: returning less than was given ends the
        // transfer before any of it is received. A small body of a length query is read and
        // dropped instead, which keeps the connection for the request that follows.
        if (self->purpose_ == Purpose::Headers && self->worthDraining()) {
            self->draining_ = true;
            return n;
        }
        if (self->purpose_ == Purpose::Headers || (self->purpose_ == Purpose::Body && !self->bodyWanted())) {
            self->stoppedOnPurpose_ = true;
            return 0;
        }
        return n;
    }
    self->headerLine(data, n);
    return n;
}

size_t Exchange::onBody(char* data, size_t size, size_t count, void* user)
{
    auto* self = static_cast<Exchange*>(user);
    const size_t n = size * count;
    if (self->purpose_ != Purpose::Body)
        return n;
    if (self->available() >= kWindow) {
        self->paused_ = true;
        return CURL_WRITEFUNC_PAUSE;  // libcurl keeps this data and offers it again on resume
    }
    // Nothing beyond the expected length is taken, whatever the response announced.
    if (self->expected_ >= 0 && self->bodyDelivered_ + static_cast<int64_t>(n) > self->expected_) {
        self->overrun_ = true;
        return 0;
    }
    if (self->writer_ && !self->writer_(data, n)) {
        self->writeFailed_ = true;
        return 0;
    }
    self->bodyDelivered_ += static_cast<int64_t>(n);
    if (self->writer_)
        self->writePos_ += n;
    else
        self->keep(data, n);
    return n;
}

void Exchange::keep(const char* data, std::size_t size)
{
    // The unread rest moves to the front when it is small (less than one receive piece) or
    // when there is no room behind it: the window then stays within the same few hundred
    // kilobytes, warm in the processor's cache, and a move is rare and short.
    const std::size_t unread = available();
    if (readPos_ > 0 && (unread < kSmallRest || capacity_ - writePos_ < size)) {
        if (unread > 0)
            std::memmove(buffer_.get(), buffer_.get() + readPos_, unread);
        readPos_ = 0;
        writePos_ = unread;
    }
    if (capacity_ - writePos_ < size) {
        const std::size_t capacity = std::max(unread + size, kWindow + kReceiveChunk);
        auto larger = std::make_unique_for_overwrite<char[]>(capacity);
        if (unread > 0)
            std::memcpy(larger.get(), buffer_.get(), unread);
        buffer_ = std::move(larger);
        capacity_ = capacity;
    }
    std::memcpy(buffer_.get() + writePos_, data, size);
    writePos_ += size;
}

int Exchange::onCloseSocket(void* user, curl_socket_t socket)
{
    Exchange* self = liveExchanges().find(reinterpret_cast<std::uintptr_t>(user));
    if (self && self->purpose_ == Purpose::Body && self->headersDone_ && !self->done_ && self->moreOnConnection(socket))
        self->unreadAtClose_ = true;
    return closeSocket(socket);
}

int Exchange::onDebug(CURL*, curl_infotype type, char*, size_t size, void* user)
{
    auto* self = static_cast<Exchange*>(user);
    if (type == CURLINFO_HEADER_IN || type == CURLINFO_DATA_IN)
        self->pace_.received(static_cast<int64_t>(size));
    if (type == CURLINFO_DATA_IN)
        self->bodyReceived_ += static_cast<int64_t>(size);
    return 0;
}

}  // namespace platform::http
