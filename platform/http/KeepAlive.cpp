#include "platform/http/Callbacks.h"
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
    // The share may be used by requests on several threads at once (the start-up probes run on
    // worker threads of their own), so libcurl locks each kind of shared data while it uses it.
    auto* locks = new callbacks::ShareLocks;
    curl_share_setopt(share, CURLSHOPT_LOCKFUNC, callbacks::lockShare);
    curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, callbacks::unlockShare);
    curl_share_setopt(share, CURLSHOPT_USERDATA, locks);
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    return std::shared_ptr<void>(share, [locks](void* s) {
        curl_share_cleanup(static_cast<CURLSH*>(s));
        delete locks;
    });
}

}  // namespace

std::shared_ptr<void> currentConnectionShare() { return innermost; }

KeepAlive::KeepAlive() : previous_(innermost)
{
    // A nested scope goes on with the outer one's connections.
    share_ = innermost ? innermost : newShare();
    innermost = share_;
}

KeepAlive::KeepAlive(std::shared_ptr<void> connections) : previous_(innermost)
{
    share_ = connections ? std::move(connections) : (innermost ? innermost : newShare());
    innermost = share_;
}

std::shared_ptr<void> KeepAlive::connections() { return innermost; }

KeepAlive::~KeepAlive() { innermost = previous_; }

}  // namespace platform::http
