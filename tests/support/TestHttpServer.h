#pragma once
// A real HTTP server on 127.0.0.1 for tests. It listens on a free port from construction to
// destruction, serves files from an in-memory map and/or a folder, lets a test bend the answer
// for one path (status, redirect, no length, a body longer or shorter than announced, a dropped
// connection, a large generated body, a stall before the answer or in the body, a trickle, a
// status for GET only, another answer from the second GET on), and logs every request it
// receives.
//
// Paths: a name without a leading "/" lies under the base path "/assistenza/"; a name with a
// leading "/" is taken as the full request path.

#include "platform/http/Http.h"

#include <QString>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace testsupport {

// How one path answers instead of the plain file.
struct HttpOverride {
    int status = 200;
    std::string location;                   // with a 3xx status: the redirect target (absolute URL or path)
    std::optional<std::string> body;        // replaces the file's body
    std::optional<uint64_t> generatedSize;  // a body of this many bytes made by generatedByte()
    bool chunked = false;                   // send without Content-Length (chunked transfer)
    std::optional<uint64_t> announcedLength;  // Content-Length to send instead of the body's size
    std::optional<uint64_t> dropAfter;      // send this many body bytes, then close the connection
    std::chrono::milliseconds delay{0};     // wait before answering (ends early when the server stops)
    std::optional<uint64_t> stallAfter;     // send this many body bytes, then stay silent for stallFor
    std::chrono::milliseconds stallFor{std::chrono::hours(1)};  // (ends early when the server stops)
    std::optional<int> tricklePerSecond;    // send the body at about this many bytes a second
    std::optional<int> getStatus;           // GET answers this status without a body; HEAD as usual
    // From the second GET of this path on, answer like this instead (the length query is the
    // first GET of a transfer, the body the second).
    std::shared_ptr<const HttpOverride> later;
};

struct HttpRequestRecord {
    std::string method;  // "GET", "HEAD", ...
    std::string path;    // request path without the query
    std::map<std::string, std::string> headers;
    int remotePort = -1;  // tells the connections apart
};

// The certificate (PEM, with its chain) and private key an https server shows.
struct TlsFiles {
    std::string certificate;
    std::string privateKey;
};

class TestHttpServer {
public:
    // Starts listening at once; the constructor returns when the server accepts connections.
    TestHttpServer();
    // The same server speaking https with the given certificate; its URLs start with "https://".
    explicit TestHttpServer(const TlsFiles& tls);
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:PORT/assistenza/" (https for an https server)
    QString baseUrl() const;
    // "http://127.0.0.1:PORT" (or https) followed by the path for name.
    QString url(const std::string& name) const;
    // "127.0.0.1:PORT"
    QString host() const;

    void setFile(const std::string& name, std::string body);
    void removeFile(const std::string& name);
    // Files not in the map are looked up in this folder (relative to the base path).
    void serveFolder(const std::string& folder);
    void setOverride(const std::string& name, HttpOverride answer);
    void clearOverride(const std::string& name);

    // Called on the server's thread as each request arrives, while the client still waits for
    // the answer (so it may look at what the client shows meanwhile); nullptr removes it.
    void setRequestObserver(std::function<void(const HttpRequestRecord&)> observer);

    std::vector<HttpRequestRecord> requests() const;
    // "HEAD /assistenza/velmarassist.ini", one line per request, in arrival order.
    std::vector<std::string> requestLines() const;
    size_t count(const std::string& method, const std::string& name) const;
    // The connections that carried at least one request.
    size_t connectionCount() const;
    // Every connection the server accepted, whether or not a request came over it.
    size_t acceptedConnections() const;
    void clearLog();

    // Stops the server (also done by the destructor); further requests are refused.
    void stop();

    // The byte at offset i of a generated body: a pattern that catches shifted or lost blocks.
    static char generatedByte(uint64_t i) { return static_cast<char>((i * 131u + (i >> 12)) & 0xffu); }
    // A base URL on 127.0.0.1 whose port nothing listens on: a "site that is down".
    static QString deadBaseUrl();

    std::string pathFor(const std::string& name) const;

private:
    TestHttpServer(std::unique_ptr<httplib::Server> server, const char* scheme);

    struct State;
    std::shared_ptr<State> state_;
    std::unique_ptr<httplib::Server> server_;
    const char* scheme_ = "http";
    std::thread thread_;
    int port_ = 0;
};

// A site that drops packets: it listens on 127.0.0.1 with a full accept queue, so that a new
// connection attempt gets no answer at all (not a refusal) until the client's connect timeout.
class DroppingSite {
public:
    DroppingSite();
    ~DroppingSite();
    DroppingSite(const DroppingSite&) = delete;
    DroppingSite& operator=(const DroppingSite&) = delete;
    // "http://127.0.0.1:PORT/assistenza/"
    QString baseUrl() const;

private:
    std::intptr_t listener_ = -1;      // sockets of the operating system
    std::vector<std::intptr_t> fillers_;
    int port_ = 0;
};

// Replaces the HTTP layer's timeouts for one test and puts the old ones back.
class ScopedTimeouts {
public:
    explicit ScopedTimeouts(const platform::http::Timeouts& value) : saved_(platform::http::timeouts())
    {
        platform::http::setTimeouts(value);
    }
    ~ScopedTimeouts() { platform::http::setTimeouts(saved_); }
    ScopedTimeouts(const ScopedTimeouts&) = delete;
    ScopedTimeouts& operator=(const ScopedTimeouts&) = delete;

private:
    platform::http::Timeouts saved_;
};

}  // namespace testsupport
