#pragma once
// HTTP through libcurl: the status of a HEAD request, the announced length of a GET, and a
// GET body read as a pull stream in blocks of the caller's size. Only http and https are
// spoken, and a redirection is followed only within the site of the address asked for (same
// scheme, host and port): a request to any other host is never made, nor one in another
// scheme, and a failed TLS handshake is a failed request like any other. Every request has a
// connection timeout, fails when it receives too little for too long, and has an overall
// deadline (see Timeouts), so that a dead, dripping or stalling server cannot hold the caller.
// Every request carries the launcher's User-Agent, and goes into the support log with its
// outcome (its address without any user name or password) and, when it failed, the reason.
//
// No request is sent with a libcurl that is missing or older than the options the requests
// rely on, nor when libcurl refuses one of the options that keep a request safe (TLS checks,
// allowed protocols, redirections, timeouts, the checks on what arrives): such a request fails
// at once with the reason, without a connection.
//
// A request waits for the server on the caller's thread. A caller that must stay responsive
// passes a wait pass: it is called at least every kWaitPassInterval while the request waits,
// never from inside libcurl, and answering false abandons the request at once.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform::http {

// Why a request gave no usable answer.
enum class HttpFailure {
    None,             // a 2xx answer as asked for (or a request that has not failed)
    LibraryMissing,   // libcurl cannot be loaded
    LibraryTooOld,    // libcurl is older than the requests need (see libraryStatus())
    OptionRefused,    // libcurl refused an option the request relies on: nothing was sent
    BadAddress,       // not an http or https address that can be parsed
    NameNotResolved,  // the host name is unknown
    Refused,          // the connection was refused
    Timeout,          // a connection timeout, the request's own deadline or the caller's passed
    TooSlow,          // too little arrived for too long (the pace check)
    Tls,              // the TLS handshake or the server's certificate failed
    ConnectionLost,   // the connection broke, or the body ended before its announced length
    TooLarge,         // more body than announced or expected
    BadLength,        // no single length announced, or not the one expected
    HttpStatus,       // the final status is not 2xx
    Redirect,         // a redirection off the site, or too many of them: not followed
    Cancelled,        // the wait pass answered false
    Write,            // the caller's writer refused a piece of the body
    Other,            // anything else libcurl reports
};

// A few words on the reason, in the support log's language.
const char* describeFailure(HttpFailure failure);

// One line on the HTTP library in use, for --version and the support log: its name and
// version (and TLS library), or why requests refuse it ("libcurl non disponibile", or its
// version and the oldest one accepted).
std::string libraryStatus();

struct Timeouts {
    std::chrono::milliseconds connect{30'000};       // time allowed to open a transfer's connection
    std::chrono::milliseconds probeConnect{10'000};  // the same for a HEAD probe, so that two sites
                                                     // that drop packets are given up within 25 s
    // A request fails once it has received fewer than minimumRate bytes a second, on average,
    // over rateWindow of waiting. Only time spent waiting for the server counts: time the
    // caller spends between reads, or inside its wait pass, does not.
    std::chrono::milliseconds rateWindow{60'000};
    int64_t minimumRate = 100;
    // Overall limits on the time spent waiting for the server, whatever arrives meanwhile
    // (endless interim "100 Continue" responses, headers a byte at a time), so that a server
    // that keeps a request just alive cannot hold the caller. A HEAD probe ends within probe,
    // redirections included; any other request must have its final response's headers within
    // headers (its body is then held to the pace above, and to a Deadline the caller gives).
    std::chrono::milliseconds probe{30'000};
    std::chrono::milliseconds headers{30'000};
    // The whole fetch of the launcher's configuration (its length query and body, and those of
    // its signature): the caller makes a Deadline of it.
    std::chrono::milliseconds configuration{60'000};
};

Timeouts timeouts();
// Replaces the timeouts of later requests (tests shorten them).
void setTimeouts(const Timeouts& value);

// The certificate authorities an https server's certificate (and host name) is checked
// against: "" (the default) is the system's store. A certificate that does not verify fails
// the request. Tests point it at an authority they made.
std::string certificateAuthorityFile();
void setCertificateAuthorityFile(const std::string& path);

// Sets the authority file for as long as it lives, then restores the previous one.
class CertificateAuthorityOverride {
public:
    explicit CertificateAuthorityOverride(const std::string& path) : previous_(certificateAuthorityFile())
    {
        setCertificateAuthorityFile(path);
    }
    ~CertificateAuthorityOverride() { setCertificateAuthorityFile(previous_); }
    CertificateAuthorityOverride(const CertificateAuthorityOverride&) = delete;
    CertificateAuthorityOverride& operator=(const CertificateAuthorityOverride&) = delete;

private:
    std::string previous_;
};

// The authorities an https site's certificate must come from when the build pins them: the
// PEM text of one or more certificates, embedded from a build setting. While it is not empty,
// neither the system's store nor the file above is consulted, so a certificate that any other
// authority issued fails the request. "" (the default of a build without the setting): not
// pinned. Tests replace it.
std::string pinnedAuthorities();
void setPinnedAuthorities(const std::string& pem);

// Pins the given authorities for as long as it lives, then restores the previous ones.
class PinnedAuthoritiesOverride {
public:
    explicit PinnedAuthoritiesOverride(const std::string& pem) : previous_(pinnedAuthorities())
    {
        setPinnedAuthorities(pem);
    }
    ~PinnedAuthoritiesOverride() { setPinnedAuthorities(previous_); }
    PinnedAuthoritiesOverride(const PinnedAuthoritiesOverride&) = delete;
    PinnedAuthoritiesOverride& operator=(const PinnedAuthoritiesOverride&) = delete;

private:
    std::string previous_;
};

// The User-Agent every request carries: "VelmarAssistenza/<version> (<system>)", so that the
// firm's server logs show which versions its customers run.
std::string userAgent();

// A budget of waiting time that one or more requests share, such as the files of one fetch.
// Each request charges it with the time it spends waiting for the server (not the time spent
// in its wait pass or by its caller between reads), and the request under way fails once it
// is spent. It belongs to its caller: one thread, no locking.
class Deadline {
public:
    explicit Deadline(std::chrono::nanoseconds allowed) : left_(allowed) {}
    // Takes waited off the budget; false once it is spent.
    bool charge(std::chrono::nanoseconds waited)
    {
        left_ -= waited;
        return !passed();
    }
    bool passed() const { return left_ <= std::chrono::nanoseconds::zero(); }

private:
    std::chrono::nanoseconds left_;
};

using WaitPass = std::function<bool()>;
// Takes a piece of a body as it arrives; false when it cannot, which fails the request.
using BodyWriter = std::function<bool(const char* data, std::size_t size)>;
inline constexpr std::chrono::milliseconds kWaitPassInterval{25};

// The final status of a HEAD request; 0 when no response arrived. A redirection that leaves
// the site, or too many of them, ends with the redirection's own status.
int headStatus(const std::string& url, const WaitPass& whileWaiting = {});
// The same, and *failure (when not null) tells why the status is not 2xx.
int headStatus(const std::string& url, const WaitPass& whileWaiting, HttpFailure* failure);

// The Content-Length of a successful (2xx) plain GET, read from its headers; the body is not
// transferred, except within a KeepAlive scope a small one that arrives at once, which is read
// and dropped so that the connection serves the next request. -1 when the server is
// unreachable, answers another status or announces no single length (none, conflicting ones,
// or a transfer encoding).
// A deadline, when given, is charged as well.
int64_t contentLength(const std::string& url, const WaitPass& whileWaiting = {}, Deadline* deadline = nullptr);
// The same, and *failure (when not null) tells why the answer is -1.
int64_t contentLength(const std::string& url, const WaitPass& whileWaiting, Deadline* deadline, HttpFailure* failure);

// While a KeepAlive lives, the requests of this thread share their connections: a request to
// a site that an earlier one in the same scope reached reuses its kept-alive connection
// instead of opening another (on a real network each connection saved is a round trip the
// user does not wait for). The connections close when the outermost scope ends. Without a
// scope every request has a connection of its own. Scopes nest.
class KeepAlive {
public:
    KeepAlive();
    // Joins the scope whose connections() another thread passed: requests of this thread then
    // share that scope's connections (a null value opens a scope as the default constructor does).
    explicit KeepAlive(std::shared_ptr<void> connections);
    ~KeepAlive();
    // The connections of this thread's innermost scope, for a worker thread to join; null
    // outside any scope.
    static std::shared_ptr<void> connections();
    KeepAlive(const KeepAlive&) = delete;
    KeepAlive& operator=(const KeepAlive&) = delete;

private:
    std::shared_ptr<void> share_;
    std::shared_ptr<void> previous_;
};

// A GET body as a pull stream. The request bypasses caches ("no-cache") and is driven only
// while the caller reads, so memory stays bounded whatever the body's size.
class BodyStream {
public:
    BodyStream();
    ~BodyStream();
    BodyStream(const BodyStream&) = delete;
    BodyStream& operator=(const BodyStream&) = delete;

    // Sends the request and waits for the response's headers; false when there is none, its
    // status is not 2xx, or expectedLength is given (>= 0) and the response does not announce
    // exactly that length.
    bool open(const std::string& url, int64_t expectedLength = -1, WaitPass whileWaiting = {});
    // The same, with the body handed to writer as it arrives (at most about a megabyte ahead of
    // the reads), so that it is not copied into the stream's buffer first: reads then only say
    // how much of it has come, through skip().
    // A deadline, when given, is charged for the whole request, its body included.
    bool open(const std::string& url, int64_t expectedLength, WaitPass whileWaiting, BodyWriter writer,
              Deadline* deadline = nullptr);
    // Copies up to size bytes of the body; 0 once the whole body was read, -1 on failure (a
    // broken connection, a body shorter or longer than announced, too slow a transfer, or the
    // wait pass answering false).
    std::ptrdiff_t read(char* buffer, std::size_t size);
    // The same block without copying it: *data points into the stream's own buffer and stays
    // valid until the next read or close.
    std::ptrdiff_t readInPlace(const char** data, std::size_t size);
    // The same block without its bytes, for a stream opened with a writer, which already has them.
    std::ptrdiff_t skip(std::size_t size);
    // Ends the request (also done by the destructor). A body read to its end leaves its
    // connection open for the next request to the same site; one cut short closes it.
    void close();

    // Why the last open() or read failed; None after a successful open and reads that have not
    // failed.
    HttpFailure failure() const { return failure_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    HttpFailure failure_ = HttpFailure::None;
};

}  // namespace platform::http
