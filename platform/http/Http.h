#pragma once
// HTTP through libcurl: the status of a HEAD request, the announced length of a GET, and a
// GET body read as a pull stream in blocks of the caller's size. Redirections are followed;
// only http and https are spoken. Every request has a connection timeout and fails when the
// transfer stalls, so that a dead server cannot block the caller forever.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform::http {

struct Timeouts {
    std::chrono::milliseconds connect{30'000};  // time allowed to open the connection
    std::chrono::milliseconds stall{60'000};    // time a transfer may go without receiving a byte
};

Timeouts timeouts();
// Replaces the timeouts of later requests (tests shorten them).
void setTimeouts(const Timeouts& value);

// The final status of a HEAD request, redirections followed; 0 when no response arrived.
int headStatus(const std::string& url);

// The Content-Length of a successful (2xx) plain GET, read from its headers; the body is not
// transferred. -1 when the server is unreachable, answers another status or announces none.
int64_t contentLength(const std::string& url);

// A GET body as a pull stream. The request bypasses caches ("no-cache") and is driven only
// while the caller reads, so memory stays bounded whatever the body's size.
class BodyStream {
public:
    BodyStream();
    ~BodyStream();
    BodyStream(const BodyStream&) = delete;
    BodyStream& operator=(const BodyStream&) = delete;

    // Sends the request and waits for the response; false when there is none or its status
    // is not 2xx.
    bool open(const std::string& url);
    // Copies up to size bytes of the body; 0 once the whole body was read, -1 on failure
    // (a broken connection, a body shorter than announced, a stall).
    std::ptrdiff_t read(char* buffer, std::size_t size);
    // The same block without copying it: *data points into the stream's own buffer and stays
    // valid until the next read or close.
    std::ptrdiff_t readInPlace(const char** data, std::size_t size);
    // Ends the request (also done by the destructor).
    void close();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::http
