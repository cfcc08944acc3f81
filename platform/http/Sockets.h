#pragma once
// The two things the HTTP layer does with a connection's socket itself: look whether the
// peer has sent bytes that nobody read, and close it. Each operating system has its own.

#include <curl/curl.h>

namespace platform::http {

// True when at least one received byte waits on the socket; never blocks.
bool bytesWaiting(curl_socket_t socket);

// Closes the socket: 0 on success, as libcurl's close callback answers.
int closeSocket(curl_socket_t socket);

}  // namespace platform::http
