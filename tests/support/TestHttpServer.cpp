#include "support/TestHttpServer.h"

#include "support/Loopback.h"

// The https form of the server needs cpp-httplib's OpenSSL support.
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#include <httplib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>

namespace testsupport {
namespace {

// Names without a leading "/" are put under this prefix, and folder lookups strip it again.
constexpr const char* kBasePath = "/assistenza/";
// The most bytes written to the sink in one step.
constexpr size_t kProviderChunk = 64 * 1024;

}  // namespace

// The handlers capture this by shared_ptr rather than capturing the server, and every field but
// the condition variable is read or written only with the mutex held.
struct TestHttpServer::State {
    mutable std::mutex mutex;
    std::condition_variable stopped;
    // Set once by stop(); it ends delays, stalls and trickle pauses early.
    bool stopping = false;
    std::map<std::string, std::string> files;
    std::map<std::string, HttpOverride> overrides;
    std::string folder;
    std::vector<HttpRequestRecord> log;
    std::map<std::string, int> gets;  // GET requests per path, for HttpOverride::later
    size_t accepted = 0;              // connections accepted since the log was last cleared

    // Waits for the given time or until the server stops; false when it stops.
    bool pause(std::chrono::milliseconds time)
    {
        // wait_for with a predicate returns the predicate's value, so this yields true when the
        // full time passed and false when stopping was set.
        std::unique_lock lock(mutex);
        return !stopped.wait_for(lock, time, [&] { return stopping; });
    }
    // Called with the mutex held, so an observer must not call methods of this server that lock
    // it.
    std::function<void(const HttpRequestRecord&)> observer;
};

namespace {

// Where a body comes from: a string in memory, a generated pattern or a file on disk.
struct BodySource {
    // At most one of text, generated and filePath is in use, which writeBody checks in that order.
    std::shared_ptr<const std::string> text;
    std::optional<uint64_t> generated;
    std::string filePath;
    // The body length in bytes; for text it is filled in from the string just before answering.
    uint64_t size = 0;
};

// Writes body bytes [offset, offset + length) to the sink in chunks.
bool writeBody(const BodySource& source, std::ifstream* file, uint64_t offset, uint64_t length,
               httplib::DataSink& sink)
{
    std::string chunk;
    while (length > 0) {
        const uint64_t n = std::min<uint64_t>(length, kProviderChunk);
        if (source.text) {
            // Example: a 10-byte text asked for from offset 12 has 0 bytes available, so the write
            // gives up.
            const uint64_t available = offset < source.text->size() ? source.text->size() - offset : 0;
            const uint64_t take = std::min(n, available);
            if (take == 0)
                return false;  // the body is shorter than announced: give up, closing the connection
            if (!sink.write(source.text->data() + offset, take))
                return false;
            offset += take;
            length -= take;
            continue;
        }
        // Generated and file bodies go through this buffer, which is reused from one step to the
        // next.
        chunk.resize(n);
        if (source.generated) {
            for (uint64_t i = 0; i < n; ++i)
                chunk[i] = TestHttpServer::generatedByte(offset + i);
        } else {
            // Seeks on every step because the provider may be called at any offset and the stream
            // is shared between its calls.
            file->seekg(static_cast<std::streamoff>(offset));
            file->read(chunk.data(), static_cast<std::streamsize>(n));
            if (static_cast<uint64_t>(file->gcount()) != n)
                return false;
        }
        if (!sink.write(chunk.data(), n))
            return false;
        offset += n;
        length -= n;
    }
    return true;
}

// The server hands every connection it accepts to its task queue: counting there counts the
// accepted connections, including those that never carry a request.
class CountingTaskQueue final : public httplib::TaskQueue {
public:
    // The pool size comes from cpp-httplib's default thread count, passed in by the factory.
    CountingTaskQueue(std::function<void()> onAccepted, size_t threads)
        : onAccepted_(std::move(onAccepted)), pool_(threads)
    {
    }
    void enqueue(std::function<void()> fn) override
    {
        // Counted before the connection is queued, so a test sees it even if no request follows.
        onAccepted_();
        pool_.enqueue(std::move(fn));
    }
    void shutdown() override { pool_.shutdown(); }
    void on_idle() override { pool_.on_idle(); }

private:
    std::function<void()> onAccepted_;
    httplib::ThreadPool pool_;
};

}  // namespace

TestHttpServer::TestHttpServer() : TestHttpServer(std::make_unique<httplib::Server>(), "http") {}

TestHttpServer::TestHttpServer(const TlsFiles& tls)
    : TestHttpServer(std::make_unique<httplib::SSLServer>(tls.certificate.c_str(), tls.privateKey.c_str()), "https")
{
}

TestHttpServer::TestHttpServer(std::unique_ptr<httplib::Server> server, const char* scheme)
    : state_(std::make_shared<State>()), server_(std::move(server)), scheme_(scheme)
{
    // An https server whose certificate or key cannot be loaded reports itself invalid here.
    if (!server_->is_valid())
        throw std::runtime_error("test HTTP server: certificate or key not usable");
    // A client that gives up mid-body must not end the test process.
    ignoreBrokenPipes();
    // Idle kept-alive connections close after one second.
    server_->set_keep_alive_timeout(1);
    // Headers and body go out in separate writes. Without this, the body of an answer on a
    // kept-alive connection waits for the client's delayed acknowledgement of the headers
    // (tens of milliseconds), which no real server makes its clients wait.
    server_->set_tcp_nodelay(true);
    // The factory captures the shared State, not this, so the counting stays valid inside the
    // server's own threads.
    server_->new_task_queue = [state = state_] {
        const auto accepted = [state] {
            std::lock_guard lock(state->mutex);
            ++state->accepted;
        };
        return new CountingTaskQueue(accepted, CPPHTTPLIB_THREAD_POOL_COUNT);
    };
    // Returning Unhandled lets routing continue, so every request is logged whatever answers it.
    server_->set_pre_routing_handler([state = state_](const httplib::Request& req, httplib::Response&) {
        HttpRequestRecord record{req.method, req.path, {}, req.remote_port};
        for (const auto& [k, v] : req.headers)
            record.headers.emplace(k, v);
        std::lock_guard lock(state->mutex);
        if (state->observer)
            state->observer(record);
        state->log.push_back(std::move(record));
        return httplib::Server::HandlerResponse::Unhandled;
    });

    // The ".*" pattern routes every path to this one handler.
    server_->Get(".*", [state = state_](const httplib::Request& req, httplib::Response& res) {
        HttpOverride answer;
        bool overridden = false;
        BodySource source;
        bool found = false;
        {
            std::unique_lock lock(state->mutex);
            if (auto it = state->overrides.find(req.path); it != state->overrides.end()) {
                answer = it->second;
                overridden = true;
                // Only GETs of overridden paths are counted; the first GET gives a count of 1 and
                // the plain answer, the second a count of 2 and the later answer, while HEAD
                // leaves the count alone.
                if (req.method == "GET" && ++state->gets[req.path] >= 2 && answer.later) {
                    // Copied first because the assignment replaces the very object that holds the
                    // pointer to the later answer.
                    HttpOverride later = *answer.later;
                    answer = std::move(later);
                }
            }
            if (auto it = state->files.find(req.path); it != state->files.end()) {
                // A copy, so the body stays valid after the lock is released, even if setFile
                // replaces it meanwhile.
                source.text = std::make_shared<const std::string>(it->second);
                found = true;
            } else if (!state->folder.empty() && req.path.rfind(kBasePath, 0) == 0) {
                const std::string rel = req.path.substr(std::char_traits<char>::length(kBasePath));
                const std::filesystem::path p = std::filesystem::path(state->folder) / rel;
                std::error_code ec;
                // A relative path containing ".." is refused so lookups stay inside the folder,
                // and the error_code forms keep filesystem errors from throwing.
                if (rel.find("..") == std::string::npos && std::filesystem::is_regular_file(p, ec)) {
                    source.filePath = p.string();
                    source.size = std::filesystem::file_size(p, ec);
                    found = !ec;
                }
            }
            // wait_for releases the mutex while it waits, so other requests and the test's own
            // calls go on during the delay.
            if (answer.delay.count() > 0)
                state->stopped.wait_for(lock, answer.delay, [&] { return state->stopping; });
        }

        // HEAD skips this and answers as usual.
        if (overridden && req.method == "GET" && answer.getStatus) {
            res.status = *answer.getStatus;
            return;
        }
        // A 3xx status without a location falls through and is sent with a body or as not found.
        if (overridden && answer.status >= 300 && answer.status < 400 && !answer.location.empty()) {
            res.set_redirect(answer.location, answer.status);
            return;
        }
        // An override's body or generated size takes the place of any file at that path.
        if (answer.body) {
            source = BodySource{std::make_shared<const std::string>(*answer.body), {}, {}, 0};
            found = true;
        } else if (answer.generatedSize) {
            source = BodySource{nullptr, answer.generatedSize, {}, *answer.generatedSize};
            found = true;
        }
        // Example: an override with status 500 and nothing to send answers 500, while the default
        // status 200 turns into 404.
        if (!found) {
            res.status = overridden ? answer.status : 404;
            if (res.status == 200)
                res.status = 404;
            return;
        }
        if (source.text)
            source.size = source.text->size();
        res.status = answer.status;

        // Opened once per request and shared with the provider lambdas, which are copied and
        // outlive this handler.
        std::shared_ptr<std::ifstream> file;
        if (!source.filePath.empty()) {
            file = std::make_shared<std::ifstream>(source.filePath, std::ios::binary);
            if (!*file) {
                res.status = 404;
                return;
            }
        }
        const uint64_t bodySize = source.size;
        const std::optional<uint64_t> dropAfter = answer.dropAfter;

        // Each call sends up to 64 KiB of what is left and ends the body once all bodySize bytes
        // are sent; an empty body ends at the first call.
        if (answer.chunked) {
            auto sent = std::make_shared<uint64_t>(0);
            res.set_chunked_content_provider(
                "application/octet-stream", [source, file, bodySize, sent](size_t, httplib::DataSink& sink) {
                    const uint64_t n = std::min<uint64_t>(bodySize - *sent, kProviderChunk);
                    if (n > 0 && !writeBody(source, file.get(), *sent, n, sink))
                        return false;
                    *sent += n;
                    if (*sent >= bodySize)
                        sink.done();
                    return true;
                });
            return;
        }

        const std::optional<uint64_t> stallAfter = answer.stallAfter;
        const std::chrono::milliseconds stallFor = answer.stallFor;
        const std::optional<int> trickle = answer.tricklePerSecond;
        // Without any shaping the body goes out in one piece with its own length.
        if (source.text && !answer.announcedLength && !dropAfter && !stallAfter && !trickle) {
            res.set_content(*source.text, "application/octet-stream");  // also right for an empty body
            return;
        }
        const uint64_t announced = answer.announcedLength.value_or(bodySize);
        // A trickle sends small pieces twenty times a second.
        const uint64_t piece = trickle ? static_cast<uint64_t>(std::max(1, *trickle / 20)) : kProviderChunk;
        const auto period = trickle ? std::chrono::milliseconds(1000 * piece / static_cast<uint64_t>(*trickle))
                                    : std::chrono::milliseconds(0);
        // The provider is called once per piece, and this flag keeps the stall to a single pause.
        auto stalled = std::make_shared<bool>(false);
        res.set_content_provider(
            announced, "application/octet-stream",
            [state, source, file, bodySize, announced, dropAfter, stallAfter, stallFor, piece, period,
             stalled](size_t offset, size_t, httplib::DataSink& sink) {
                if (dropAfter && offset >= *dropAfter)
                    return false;  // cut the body short: the connection is closed
                if (stallAfter && offset >= *stallAfter && !*stalled) {
                    *stalled = true;
                    if (!state->pause(stallFor))
                        return false;
                }
                // A body longer than announced goes out whole in the first call.
                if (offset == 0 && bodySize > announced)
                    return writeBody(source, file.get(), 0, bodySize, sink);  // more than announced
                // The piece is cut so the drop and stall points fall exactly on call boundaries:
                // with stallAfter 1000 the first call sends 1000 bytes and the next one stalls.
                uint64_t n = std::min<uint64_t>({announced - offset, kProviderChunk, piece});
                if (dropAfter)
                    n = std::min<uint64_t>(n, *dropAfter - offset);
                if (stallAfter && offset < *stallAfter)
                    n = std::min<uint64_t>(n, *stallAfter - offset);
                // Fewer bytes than announced: returning false closes the connection.
                if (offset >= bodySize)
                    return false;  // shorter than announced
                n = std::min<uint64_t>(n, bodySize - offset);
                if (!writeBody(source, file.get(), offset, n, sink))
                    return false;
                // A false pause, meaning the server is stopping, ends the body.
                return period.count() == 0 || state->pause(period);
            });
    });

    // Lets the system pick a free port on the loopback address.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0)
        throw std::runtime_error("test HTTP server: cannot bind to 127.0.0.1");
    // The thread uses this, which is why stop() joins it before the members go away.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // Waits at most about two seconds for the server to accept connections.
    for (int i = 0; i < 2000 && !server_->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestHttpServer::~TestHttpServer() { stop(); }

void TestHttpServer::stop()
{
    {
        // Set and notified before the server stops, so handlers waiting in a delay, stall or
        // trickle return at once.
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    state_->stopped.notify_all();
    // After the first join the thread is no longer joinable, so a second call, as from the
    // destructor, only sets the flag again.
    if (thread_.joinable()) {
        server_->stop();
        thread_.join();
    }
}

std::string TestHttpServer::pathFor(const std::string& name) const
{
    // Example: "a.ini" becomes "/assistenza/a.ini", while "/other" stays as it is.
    if (!name.empty() && name.front() == '/')
        return name;
    return kBasePath + name;
}

QString TestHttpServer::host() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }

QString TestHttpServer::baseUrl() const
{
    return QStringLiteral("%1://%2%3").arg(QString::fromLatin1(scheme_), host(), kBasePath);
}

QString TestHttpServer::url(const std::string& name) const
{
    return QStringLiteral("%1://%2").arg(QString::fromLatin1(scheme_), host()) + QString::fromStdString(pathFor(name));
}

void TestHttpServer::setFile(const std::string& name, std::string body)
{
    std::lock_guard lock(state_->mutex);
    // Replaces any earlier body for the same path.
    state_->files[pathFor(name)] = std::move(body);
}

void TestHttpServer::removeFile(const std::string& name)
{
    std::lock_guard lock(state_->mutex);
    state_->files.erase(pathFor(name));
}

void TestHttpServer::serveFolder(const std::string& folder)
{
    std::lock_guard lock(state_->mutex);
    // An empty folder turns folder lookups off again.
    state_->folder = folder;
}

void TestHttpServer::setOverride(const std::string& name, HttpOverride answer)
{
    std::lock_guard lock(state_->mutex);
    state_->overrides[pathFor(name)] = std::move(answer);
}

void TestHttpServer::setRequestObserver(std::function<void(const HttpRequestRecord&)> observer)
{
    std::lock_guard lock(state_->mutex);
    state_->observer = std::move(observer);
}

void TestHttpServer::clearOverride(const std::string& name)
{
    std::lock_guard lock(state_->mutex);
    state_->overrides.erase(pathFor(name));
}

std::vector<HttpRequestRecord> TestHttpServer::requests() const
{
    std::lock_guard lock(state_->mutex);
    // Returns a copy taken under the lock, so the caller can read it while requests keep arriving.
    return state_->log;
}

std::vector<std::string> TestHttpServer::requestLines() const
{
    std::vector<std::string> lines;
    for (const auto& r : requests())
        lines.push_back(r.method + " " + r.path);
    return lines;
}

size_t TestHttpServer::count(const std::string& method, const std::string& name) const
{
    // Compared against the full path, so count takes the same names as setFile.
    const std::string path = pathFor(name);
    std::lock_guard lock(state_->mutex);
    return std::count_if(state_->log.begin(), state_->log.end(),
                         [&](const HttpRequestRecord& r) { return r.method == method && r.path == path; });
}

size_t TestHttpServer::connectionCount() const
{
    std::lock_guard lock(state_->mutex);
    // Requests are grouped by client port, so two requests from one kept-alive connection count
    // once.
    std::set<int> ports;
    for (const auto& r : state_->log)
        ports.insert(r.remotePort);
    return ports.size();
}

size_t TestHttpServer::acceptedConnections() const
{
    std::lock_guard lock(state_->mutex);
    return state_->accepted;
}

void TestHttpServer::clearLog()
{
    std::lock_guard lock(state_->mutex);
    state_->log.clear();
    state_->gets.clear();
    // The GET counts are reset too, so the next GET of an overridden path counts as the first
    // again.
    state_->accepted = 0;
}

QString TestHttpServer::deadBaseUrl()
{
    return QStringLiteral("http://127.0.0.1:%1/assistenza/").arg(unusedLoopbackPort());
}

QString DroppingSite::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1/assistenza/").arg(port_); }

}  // namespace testsupport
