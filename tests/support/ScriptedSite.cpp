/*
 * Serves a test's script over raw TCP on 127.0.0.1. The constructor listens on a port the kernel
 * picks and starts an acceptor thread. Each accepted connection gets its own thread, which reads
 * the request headers, hands a Connection to the script and closes the socket when the script
 * returns. The destructor sets the shared stopping_ flag, which every loop polls in 5 or 20
 * millisecond steps, so joining ends soon after, provided the script returns. Winsock and POSIX
 * differences sit in the small helpers at the top.
 */
#include "support/ScriptedSite.h"

#include <algorithm>
#include <stdexcept>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace testsupport {
namespace {

// The few socket calls that differ between Winsock and POSIX.
#ifdef _WIN32
using Socket = SOCKET;
using socklen_t = int;
constexpr int kSendFlags = 0;
void closeSocket(Socket socket) { ::closesocket(socket); }
Socket openListener()
{
    // Winsock is started only once per process; if that fails no socket is made and the
    // constructor throws.
    static const bool started = [] {
        WSADATA data{};
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started ? ::socket(AF_INET, SOCK_STREAM, 0) : INVALID_SOCKET;
}
bool readable(Socket socket, int milliseconds)
{
    WSAPOLLFD waiting{socket, POLLRDNORM, 0};
    return ::WSAPoll(&waiting, 1, milliseconds) > 0;
}
Socket acceptOne(Socket listener) { return ::accept(listener, nullptr, nullptr); }
bool valid(Socket socket) { return socket != INVALID_SOCKET; }
#else
using Socket = int;
// MSG_NOSIGNAL makes a send to a closed peer return an error instead of raising SIGPIPE.
constexpr int kSendFlags = MSG_NOSIGNAL;
void closeSocket(Socket socket) { ::close(socket); }
Socket openListener() { return ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0); }
bool readable(Socket socket, int milliseconds)
{
    pollfd waiting{socket, POLLIN, 0};
    return ::poll(&waiting, 1, milliseconds) > 0;
}
Socket acceptOne(Socket listener) { return ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC); }
bool valid(Socket socket) { return socket >= 0; }
#endif

Socket native(std::intptr_t socket) { return static_cast<Socket>(socket); }

}  // namespace

bool ScriptedSite::Connection::send(std::string_view bytes)
{
    while (!bytes.empty() && !stopping()) {
        // Each call sends at most 1 MiB (1 << 20), so the length fits the int that Winsock's send
        // takes.
        const int chunk = static_cast<int>(std::min<std::size_t>(bytes.size(), 1 << 20));
        const auto n = ::send(native(socket_), bytes.data(), chunk, kSendFlags);
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    // This is false when a stop was requested, even if every byte went out.
    return !stopping();
}

bool ScriptedSite::Connection::pause(std::chrono::milliseconds duration)
{
    const auto end = std::chrono::steady_clock::now() + duration;
    // Sleeping in 5 ms steps notices a stop within about that time.
    while (!stopping() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return !stopping();
}

bool ScriptedSite::Connection::stopping() const { return site_.stopping_; }

ScriptedSite::ScriptedSite(Script script) : script_(std::move(script))
{
    const Socket listener = openListener();
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (!valid(listener))
        throw std::runtime_error("scripted site: cannot make a socket");
    listener_ = static_cast<std::intptr_t>(listener);
    // The address has port 0, so the kernel chooses one, and getsockname reads it back.
    if (::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listener, 8) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        // The constructor closes the listener itself because a throwing constructor runs no
        // destructor.
        closeSocket(listener);
        throw std::runtime_error("scripted site: cannot listen on 127.0.0.1");
    }
    port_ = ntohs(addr.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

ScriptedSite::~ScriptedSite()
{
    stopping_ = true;
    // The acceptor is joined before the connection threads because it is the only one adding to
    // connections_; after it ends, the vector no longer grows. The listener is closed last.
    acceptor_.join();
    for (std::thread& t : connections_)
        t.join();
    closeSocket(native(listener_));
}

QString ScriptedSite::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1/assistenza/").arg(port_); }

void ScriptedSite::acceptLoop()
{
    while (!stopping_) {
        // The 20 ms wait keeps stopping_ checked while no client connects.
        if (!readable(native(listener_), 20))
            continue;
        const Socket socket = acceptOne(native(listener_));
        if (!valid(socket))
            continue;
        std::lock_guard lock(mutex_);
        connections_.emplace_back([this, socket] {
            // The request: everything up to the blank line that ends its headers.
            std::string request;
            char buffer[1024];
            // The headers are only read up to the blank line and then dropped; any body is left
            // unread.
            while (request.find("\r\n\r\n") == std::string::npos && !stopping_) {
                if (!readable(socket, 20))
                    continue;
                const auto n = ::recv(socket, buffer, sizeof buffer, 0);
                // When the client closes or recv fails, reading ends, but the script still runs.
                if (n <= 0)
                    break;
                request.append(buffer, static_cast<std::size_t>(n));
            }
            Connection connection(static_cast<std::intptr_t>(socket), *this);
            if (!stopping_)
                script_(connection);
            closeSocket(socket);
        });
    }
}

}  // namespace testsupport
