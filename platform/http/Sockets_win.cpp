#include "platform/http/Sockets.h"

#include <winsock2.h>

namespace platform::http {

bool bytesWaiting(curl_socket_t socket)
{
    // Winsock has no per-call "don't wait": ask how many bytes a read would return at once.
    u_long waiting = 0;
    return ioctlsocket(socket, FIONREAD, &waiting) == 0 && waiting > 0;
}

int closeSocket(curl_socket_t socket) { return ::closesocket(socket); }

}  // namespace platform::http
