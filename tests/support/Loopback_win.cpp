#include "support/Loopback.h"

#include "support/TestHttpServer.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace testsupport {
namespace {

// Winsock is started once for the test process (the server library and libcurl start it too;
// the calls are counted).
void startWinsock()
{
    static const bool started = [] {
        WSADATA data{};
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    (void)started;
}

}  // namespace

int unusedLoopbackPort()
{
    startWinsock();
    const SOCKET s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int port = 9;
    if (s != INVALID_SOCKET && ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
        int len = sizeof addr;
        if (::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
            port = ntohs(addr.sin_port);
    }
    if (s != INVALID_SOCKET)
        ::closesocket(s);
    return port;
}

void ignoreBrokenPipes() {}  // Windows has no such signal: a send to a closed peer fails

DroppingSite::DroppingSite()
{
    startWinsock();
    const SOCKET listener = ::socket(AF_INET, SOCK_STREAM, 0);
    listener_ = listener == INVALID_SOCKET ? -1 : static_cast<std::intptr_t>(listener);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int len = sizeof addr;
    if (listener_ < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listener, 0) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        throw std::runtime_error("dropping site: cannot listen on 127.0.0.1");
    port_ = ntohs(addr.sin_port);
    // Connections that are never accepted fill the queue. A kernel that then ignores new ones
    // (Wine's, which is Linux's) makes a site that drops packets; Windows itself refuses them,
    // which the tests' time limits accept as well.
    for (int i = 0; i < 3; ++i) {
        const SOCKET filler = ::socket(AF_INET, SOCK_STREAM, 0);
        if (filler == INVALID_SOCKET)
            continue;
        u_long nonBlocking = 1;
        ioctlsocket(filler, FIONBIO, &nonBlocking);
        (void)::connect(filler, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        fillers_.push_back(static_cast<std::intptr_t>(filler));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

DroppingSite::~DroppingSite()
{
    for (std::intptr_t filler : fillers_)
        ::closesocket(static_cast<SOCKET>(filler));
    if (listener_ >= 0)
        ::closesocket(static_cast<SOCKET>(listener_));
}

}  // namespace testsupport
