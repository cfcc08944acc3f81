#pragma once
// Every function libcurl calls back, in one place. Each one hands over at once to the C++
// object its data names: what arrived is recorded there, and every decision is taken there.

#include <curl/curl.h>

#include <array>
#include <cstddef>
#include <mutex>

namespace platform::http::callbacks {

// The Exchange given as the data of each.
std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* exchange);
std::size_t onBody(char* data, std::size_t size, std::size_t count, void* exchange);
int onDebug(CURL* handle, curl_infotype type, char* data, std::size_t size, void* exchange);
// The data names a live exchange (see LiveExchanges in Exchange.cpp), not the exchange itself:
// a shared connection may close after the request that opened it has ended.
int onCloseSocket(void* liveId, curl_socket_t socket);

// The locks of a KeepAlive scope's share, one for each kind of data libcurl shares.
struct ShareLocks {
    std::array<std::mutex, CURL_LOCK_DATA_LAST> mutexes;
};
void lockShare(CURL* handle, curl_lock_data data, curl_lock_access access, void* locks);
void unlockShare(CURL* handle, curl_lock_data data, void* locks);

}  // namespace platform::http::callbacks
