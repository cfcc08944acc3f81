/*
 * Each callback casts its data back to the object it names and passes the arguments on,
 * multiplying size by count into one byte count.
 */
#include "platform/http/Callbacks.h"

#include "platform/http/Exchange.h"

#include <cstdint>

namespace platform::http::callbacks {

std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* exchange)
{
    return static_cast<Exchange*>(exchange)->headerArrived(data, size * count);
}

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* exchange)
{
    return static_cast<Exchange*>(exchange)->bodyArrived(data, size * count);
}

int onDebug(CURL*, curl_infotype type, char*, std::size_t size, void* exchange)
{
    static_cast<Exchange*>(exchange)->bytesArrived(type, size);
    return 0;
}

int onCloseSocket(void* liveId, curl_socket_t socket)
{
    return Exchange::closeConnection(reinterpret_cast<std::uintptr_t>(liveId), socket);
}

// The data kind indexes the array, and the access kind is ignored, so shared and exclusive
// requests take the same mutex.
void lockShare(CURL*, curl_lock_data data, curl_lock_access, void* locks)
{
    static_cast<ShareLocks*>(locks)->mutexes.at(std::size_t(data)).lock();
}

void unlockShare(CURL*, curl_lock_data data, void* locks)
{
    static_cast<ShareLocks*>(locks)->mutexes.at(std::size_t(data)).unlock();
}

}  // namespace platform::http::callbacks
