#include "platform/http/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

namespace platform::http {
namespace {

// libcurl's global state is set up once, before the first handle.
void ensureCurl()
{
    static const bool initialised = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)initialised;
}

struct EasyDeleter {
    void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
struct MultiDeleter {
    void operator()(CURLM* h) const { curl_multi_cleanup(h); }
};
struct ListDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;
using Multi = std::unique_ptr<CURLM, MultiDeleter>;
using HeaderList = std::unique_ptr<curl_slist, ListDeleter>;

std::atomic<int64_t> connectMs{Timeouts{}.connect.count()};
std::atomic<int64_t> stallMs{Timeouts{}.stall.count()};

// A handle with the options every request shares.
Easy newEasy(const std::string& url)
{
    ensureCurl();
    Easy easy(curl_easy_init());
    if (!easy)
        return easy;
    CURL* h = easy.get();
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectMs.load()));
    // A transfer slower than one byte per second for the stall time is abandoned; this also
    // ends the wait for a server that accepts the connection and then stays silent.
    const long stallSeconds = std::max<long>(1, static_cast<long>((stallMs.load() + 999) / 1000));
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, stallSeconds);
    return easy;
}

long responseCode(CURL* h)
{
    long code = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &code);
    return code;
}

bool isSuccess(long code) { return code >= 200 && code < 300; }

size_t discardBody(char*, size_t size, size_t count, void*) { return size * count; }
// Stops the length query at its first body byte: the headers are all it needs.
size_t abortAtBody(char*, size_t, size_t, void*) { return 0; }

}  // namespace

Timeouts timeouts() { return Timeouts{std::chrono::milliseconds(connectMs.load()), std::chrono::milliseconds(stallMs.load())}; }

void setTimeouts(const Timeouts& value)
{
    connectMs = value.connect.count();
    stallMs = value.stall.count();
}

int headStatus(const std::string& url)
{
    Easy easy = newEasy(url);
    if (!easy)
        return 0;
    curl_easy_setopt(easy.get(), CURLOPT_NOBODY, 1L);
    curl_easy_setopt(easy.get(), CURLOPT_WRITEFUNCTION, discardBody);
    if (curl_easy_perform(easy.get()) != CURLE_OK)
        return 0;
    return static_cast<int>(responseCode(easy.get()));
}

int64_t contentLength(const std::string& url)
{
    Easy easy = newEasy(url);
    if (!easy)
        return -1;
    curl_easy_setopt(easy.get(), CURLOPT_WRITEFUNCTION, abortAtBody);
    const CURLcode rc = curl_easy_perform(easy.get());
    // Aborting at the first body byte is the expected way out; an empty body ends with OK.
    if (rc != CURLE_OK && rc != CURLE_WRITE_ERROR)
        return -1;
    if (!isSuccess(responseCode(easy.get())))
        return -1;
    curl_off_t length = -1;
    if (curl_easy_getinfo(easy.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK)
        return -1;
    return length < 0 ? -1 : static_cast<int64_t>(length);
}

// The body stream keeps what libcurl delivered and the caller has not yet read. When that
// holds a full window the transfer is paused, so memory does not grow with the body.
struct BodyStream::Impl {
    static constexpr size_t kWindow = 1024 * 1024;
    static constexpr size_t kReceiveChunk = 256 * 1024;

    Easy easy;
    Multi multi;
    HeaderList headers;
    bool attached = false;
    bool paused = false;
    bool done = false;
    CURLcode result = CURLE_OK;
    std::vector<char> buffer;
    size_t readPos = 0;

    size_t available() const { return buffer.size() - readPos; }

    static size_t onData(char* data, size_t size, size_t count, void* user)
    {
        auto* self = static_cast<Impl*>(user);
        const size_t n = size * count;
        if (self->available() >= kWindow) {
            self->paused = true;
            return CURL_WRITEFUNC_PAUSE;  // libcurl keeps this data and offers it again on resume
        }
        // What was read goes; the unread rest (less than one block) moves to the front, so
        // that a block is always one contiguous piece of the buffer.
        if (self->readPos > 0) {
            self->buffer.erase(self->buffer.begin(), self->buffer.begin() + static_cast<std::ptrdiff_t>(self->readPos));
            self->readPos = 0;
        }
        self->buffer.insert(self->buffer.end(), data, data + n);
        return n;
    }

    // Runs the transfer until at least `need` bytes are buffered or it has finished. False
    // when it failed and nothing is left to read.
    bool pump(size_t need)
    {
        while (available() < need && !done) {
            if (paused) {
                paused = false;
                curl_easy_pause(easy.get(), CURLPAUSE_CONT);
                continue;
            }
            const size_t before = available();
            int running = 0;
            if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
                done = true;
                result = CURLE_FAILED_INIT;
                break;
            }
            int queued = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi.get(), &queued)) {
                if (msg->msg == CURLMSG_DONE) {
                    done = true;
                    result = msg->data.result;
                }
            }
            if (available() >= need || done)
                break;
            if (available() == before)
                curl_multi_poll(multi.get(), nullptr, 0, 100, nullptr);
        }
        return !(done && available() == 0 && result != CURLE_OK);
    }

    // The next block of up to `size` bytes, in place in the buffer: full unless the body
    // ends or fails first. 0 at the end of the body, -1 on failure.
    std::ptrdiff_t next(const char** data, size_t size)
    {
        if (!pump(size))
            return -1;
        const size_t n = std::min(size, available());
        *data = buffer.data() + readPos;
        readPos += n;
        return static_cast<std::ptrdiff_t>(n);
    }

    void detach()
    {
        if (attached) {
            curl_multi_remove_handle(multi.get(), easy.get());
            attached = false;
        }
    }
};

BodyStream::BodyStream() = default;

BodyStream::~BodyStream() { close(); }

bool BodyStream::open(const std::string& url)
{
    close();
    auto impl = std::make_unique<Impl>();
    impl->easy = newEasy(url);
    impl->multi.reset(curl_multi_init());
    if (!impl->easy || !impl->multi)
        return false;
    curl_slist* list = curl_slist_append(nullptr, "Cache-Control: no-cache");
    if (list)
        list = curl_slist_append(list, "Pragma: no-cache");
    impl->headers.reset(list);
    CURL* h = impl->easy.get();
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, impl->headers.get());
    // Large receive chunks: each one costs a socket read and a pass through the multi
    // handle, and the caller takes the body in small blocks anyway.
    curl_easy_setopt(h, CURLOPT_BUFFERSIZE, static_cast<long>(Impl::kReceiveChunk));
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &Impl::onData);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, impl.get());
    if (curl_multi_add_handle(impl->multi.get(), h) != CURLM_OK)
        return false;
    impl->attached = true;
    impl_ = std::move(impl);

    // The first body byte (or the end of the transfer) comes after the final response's
    // headers, so the status read then is the one that counts.
    if (!impl_->pump(1) || !isSuccess(responseCode(h))) {
        close();
        return false;
    }
    return true;
}

std::ptrdiff_t BodyStream::read(char* out, std::size_t size)
{
    const char* data = nullptr;
    const std::ptrdiff_t n = readInPlace(&data, size);
    if (n > 0)
        std::memcpy(out, data, static_cast<std::size_t>(n));
    return n;
}

std::ptrdiff_t BodyStream::readInPlace(const char** data, std::size_t size)
{
    if (!impl_)
        return -1;
    return impl_->next(data, size);
}

void BodyStream::close()
{
    if (!impl_)
        return;
    impl_->detach();
    impl_.reset();
}

}  // namespace platform::http
