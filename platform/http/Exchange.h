#pragma once
// One HTTP request and its response, driven by our own loop on a multi handle of its own:
// the loop waits for the network in short slices, runs the caller's wait pass between them,
// and keeps the pace check. libcurl's callbacks only record what arrives; every decision is
// taken here, outside them.

#include "platform/http/Http.h"
#include "platform/http/Pace.h"

#include <curl/curl.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform::http {

struct EasyDeleter {
    void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
struct MultiDeleter {
    void operator()(CURLM* h) const { curl_multi_cleanup(h); }
};
// The connection cache of the innermost KeepAlive scope, or none.
std::shared_ptr<void> currentConnectionShare();

struct ListDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

// For tests: consulted before libcurl whenever a request sets an option; an answer other than
// CURLE_OK is taken as libcurl's refusal of that option. Null (the default): libcurl answers.
using OptionVeto = CURLcode (*)(CURLoption option);
void setOptionVetoForTesting(OptionVeto veto);

class Exchange {
public:
    enum class Purpose {
        Head,     // a HEAD request: the status is all
        Headers,  // a GET whose headers are all that is needed; it stops before the body,
                  // unless the body is small enough to be read and dropped (see drain)
        Body,     // a GET whose body is read through next()
    };

    // What the final response's headers said.
    struct Response {
        long status = 0;
        int64_t length = -1;   // the one Content-Length announced; -1 for none or no single one
        std::string location;  // the Location header as sent
    };

    // The exchange has its own deadline (Timeouts' probe for a HEAD, headers for a GET) across
    // all the requests it sends; a shared deadline, when given, is charged as well, throughout.
    Exchange(Purpose purpose, WaitPass whileWaiting, Deadline* shared = nullptr);
    ~Exchange();
    Exchange(const Exchange&) = delete;
    Exchange& operator=(const Exchange&) = delete;

    // Why no request can be sent at all (the library refused, an option refused, no handle);
    // None when requests can be sent.
    HttpFailure setupFailure() const { return setup_; }

    // Sends a request for url (replacing any earlier one of this exchange) and waits for the
    // final response's headers. With the Body purpose, a body that is not wanted (a status
    // other than 2xx, or a length other than expectedLength when that is >= 0) is not
    // received. False when no response arrived; failure() then tells why.
    bool begin(const std::string& url, int64_t expectedLength = -1);
    const Response& response() const { return request_.response; }
    // Why the request under way failed; None while it has not.
    HttpFailure failure() const { return request_.failure; }

    // Hands the body to writer as it arrives instead of keeping it for next(); a writer that
    // answers false fails the request. Set before begin().
    void setWriter(BodyWriter writer) { writer_ = std::move(writer); }

    // The next block of the body, of up to size bytes: full unless the body ends or fails
    // first. 0 at the end of the body, -1 on failure. *data points to it in place in the
    // exchange's buffer; with a writer the block has already gone to the writer and *data is
    // null.
    std::ptrdiff_t next(const char** data, std::size_t size);

    // Ends the request. A connection whose response was read to its end goes back to the
    // shared cache for the next request to the same site; any other is closed.
    void end();

    // What libcurl's callbacks (Callbacks.cpp) hand over.
    std::size_t headerArrived(const char* data, std::size_t size);
    std::size_t bodyArrived(const char* data, std::size_t size);
    void bytesArrived(curl_infotype type, std::size_t size);
    // Closes a connection of the live exchange liveId names (or of one that has ended).
    static int closeConnection(std::uintptr_t liveId, curl_socket_t socket);

private:
    static constexpr std::size_t kWindow = 1024 * 1024;
    static constexpr std::size_t kReceiveChunk = 256 * 1024;
    static constexpr std::size_t kSmallRest = 16 * 1024;
    // A response that is not wanted but announces at most this many body bytes is read to its
    // end and dropped, within a KeepAlive scope, so that its connection stays open.
    static constexpr int64_t kDrainLimit = 64 * 1024;

    // How much a request depends on an option.
    enum class Need {
        Required,           // never sent without it
        RequiredIfBuiltIn,  // the same, but a library built without the feature has nothing
                            // for it to turn off
        BestEffort,         // sent without it, only slower or plainer
    };

    // The request under way, made anew by each begin(): nothing of an earlier one is left.
    struct Request {
        enum class Phase {
            Headers,   // waiting for the final response's headers
            Body,      // the body is wanted and received as the caller reads
            Draining,  // the body is read only to keep the connection, and dropped
            Stopped,   // we ended the transfer after the headers: not a failure
        };
        Request() = default;
        Request(int64_t expectedLength, bool plain) : plainHttp(plain), expected(expectedLength) {}

        Phase phase = Phase::Headers;
        bool ended = false;     // over: completed, failed or given up
        bool paused = false;    // libcurl holds a piece back until the caller makes room
        bool plainHttp = false; // not TLS: unread bytes on the socket are the server's own
        HttpFailure failure = HttpFailure::None;  // the first reason it failed
        int64_t expected = -1;
        Response response;
        bool noSingleLength = false;  // the response's lengths conflict, or it has a transfer encoding
        int64_t bodyReceived = 0;     // body bytes as they came off the connection
        int64_t bodyDelivered = 0;    // body bytes taken into the buffer or by the writer
        // The receive window: the body lies unread in [readPos, writePos) of the exchange's
        // buffer. With a writer there is no buffer, and the two positions only count.
        std::size_t readPos = 0;
        std::size_t writePos = 0;

        bool headersDone() const { return phase != Phase::Headers; }
        bool failed() const { return failure != HttpFailure::None; }
        void fail(HttpFailure why)
        {
            if (failure == HttpFailure::None)
                failure = why;
        }
    };

    // Sets an option on the easy handle. A refused Required one is written to the support log
    // and leaves the exchange unable to send (setupFailure() answers OptionRefused).
    template <typename Value>
    void setOption(CURLoption option, const char* name, Value value, Need need = Need::Required);

    // Notes bytes left unread on a connection that closes during a body.
    void connectionClosing(curl_socket_t socket);
    // Whether bytes wait unread on this connection after a complete body.
    bool moreOnConnection(curl_socket_t socket) const;

    void headerLine(const char* data, size_t size);
    bool bodyWanted() const;
    // Runs the request until headers (or, with needBytes > 0, that many buffered body bytes)
    // have arrived or it has ended.
    void drive(std::size_t needBytes);
    void finish(CURLcode result);
    // Ends the request at once, failed for the given reason.
    void giveUp(HttpFailure why);
    bool worthDraining() const;
    // Charges the time waited to the deadlines that apply; false once one of them has passed.
    bool chargeDeadlines(std::chrono::nanoseconds waited);
    void configureTls();
    // Reads the rest of a drained body for at most one wait-pass interval; a body that takes
    // longer is abandoned and its connection closed, as if it had not been drained.
    void drain();
    std::size_t available() const { return request_.writePos - request_.readPos; }
    // Takes a received piece of the body into the window after what is unread.
    void keep(const char* data, std::size_t size);

    Purpose purpose_;
    std::shared_ptr<void> share_;  // the connection cache of the KeepAlive scope, if any; kept until the handles are gone
    std::uintptr_t liveId_ = 0;  // names this request to the close callback of its connections
    WaitPass whileWaiting_;
    BodyWriter writer_;
    std::unique_ptr<CURL, EasyDeleter> easy_;
    std::unique_ptr<CURLM, MultiDeleter> multi_;
    std::unique_ptr<curl_slist, ListDeleter> headers_;
    HttpFailure setup_ = HttpFailure::None;
    bool attached_ = false;
    Pace pace_;
    Deadline own_;
    Deadline* shared_ = nullptr;

    Request request_;
    // The receive window's storage, kept from one request to the next. Blocks are handed out
    // in place; the unread rest moves to the front when it is small or the space behind it
    // runs out.
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_ = 0;
};

}  // namespace platform::http
