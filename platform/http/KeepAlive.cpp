#include "platform/http/Exchange.h"

#include <curl/curl.h>

namespace platform::http {
namespace {

// The scope's connection cache lives in a libcurl share object; the innermost scope of the
// thread is the one requests use. A request holds the share until its handles are gone, so
// that the share is cleaned up (closing its connections) only after the last of them.
thread_local std::shared_ptr<void> innermost;

std::shared_ptr<void> newShare()
{
    static const bool initialised = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    if (!initialised)
        return {};
    CURLSH* share = curl_share_init();
    if (!share)
        return {};
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    return std::shared_ptr<void>(share, [](void* s) { curl_share_cleanup(static_cast<CURLSH*>(s)); });
}

}  // namespace

std::shared_ptr<void> currentConnectionShare() { return innermost; }

KeepAlive::KeepAlive() : previous_(innermost)
{
    // A nested scope goes on with the outer one's connections.
    share_ = innermost ? innermost : newShare();
    innermost = share_;
}

KeepAlive::~KeepAlive() { innermost = previous_; }

}  // namespace platform::http
