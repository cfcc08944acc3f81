#pragma once
// A real HTTP server on 127.0.0.1 for tests. It listens on a free port from construction to
// destruction, serves files from an in-memory map and/or a folder, lets a test bend the answer
// for one path (status, redirect, no length, a body longer or shorter than announced, a dropped
// connection, a large generated body, a stall), and logs every request it receives.
//
// Paths: a name without a leading "/" lies under the base path "/assistenza/"; a name with a
// leading "/" is taken as the full request path.

#include <QString>

#include <chrono>
#include <condition_variable>
#include <cstdint>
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
};

struct HttpRequestRecord {
    std::string method;  // "GET", "HEAD", ...
    std::string path;    // request path without the query
    std::map<std::string, std::string> headers;
    std::string connection;  // the client's address and port: one per connection that the client opened
};

class TestHttpServer {
public:
    // Starts listening at once; the constructor returns when the server accepts connections.
    TestHttpServer();
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:PORT/assistenza/"
    QString baseUrl() const;
    // "http://127.0.0.1:PORT" followed by the path for name.
    QString url(const std::string& name) const;
    // "127.0.0.1:PORT"
    QString host() const;

    void setFile(const std::string& name, std::string body);
    void removeFile(const std::string& name);
    // Files not in the map are looked up in this folder (relative to the base path).
    void serveFolder(const std::string& folder);
    void setOverride(const std::string& name, HttpOverride answer);
    void clearOverride(const std::string& name);

    std::vector<HttpRequestRecord> requests() const;
    // "HEAD /assistenza/velmarassist.ini", one line per request, in arrival order.
    std::vector<std::string> requestLines() const;
    size_t count(const std::string& method, const std::string& name) const;
    // The connections that carried the logged requests (a client that keeps its connection
    // alive sends several requests over one).
    size_t connectionCount() const;
    void clearLog();

    // Stops the server (also done by the destructor); further requests are refused.
    void stop();

    // The byte at offset i of a generated body: a pattern that catches shifted or lost blocks.
    static char generatedByte(uint64_t i) { return static_cast<char>((i * 131u + (i >> 12)) & 0xffu); }
    // A base URL on 127.0.0.1 whose port nothing listens on: a "site that is down".
    static QString deadBaseUrl();

    std::string pathFor(const std::string& name) const;

private:
    struct State;
    std::shared_ptr<State> state_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace testsupport
