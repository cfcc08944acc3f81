/*
 * Peeks at a socket's unread bytes without consuming them or blocking, and closes it, with POSIX
 * calls.
 */
#include "platform/http/Sockets.h"

#include <sys/socket.h>
#include <unistd.h>

namespace platform::http {

bool bytesWaiting(curl_socket_t socket)
{
    char byte = 0;
    return ::recv(socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
}

int closeSocket(curl_socket_t socket) { return ::close(socket); }

}  // namespace platform::http
