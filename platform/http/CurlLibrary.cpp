// libcurl's functions that the launcher calls, defined here under their own names: each one
// loads the library the first time any of them is called (dlopen of its run-time name) and
// hands the call on. The program is therefore not linked with libcurl, and the dynamic loader
// does not map it and its dependencies before the window shows. When the library cannot be
// loaded each function answers as libcurl does when it cannot begin (no handle, an error code).
//
// The functions with a variable argument pass on exactly the argument they are given: libcurl
// numbers its options by the type of their argument, and the share options are few.

#define CURL_DISABLE_TYPECHECK  // the real declarations, not the checking macros
#include "platform/http/CurlLibrary.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <cstdarg>

namespace {

void* library()
{
    static void* const handle = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    return handle;
}

// The library's own definition of a function, or null without the library.
template <typename Function>
Function resolve(const char* name)
{
    void* const handle = library();
    return handle == nullptr ? nullptr : reinterpret_cast<Function>(::dlsym(handle, name));
}

#define VELMAR_CURL_REAL(name) static const auto real = resolve<decltype(&::name)>(#name)

using AnyFunction = void (*)();

}  // namespace

namespace platform::http {

bool curlAvailable() { return library() != nullptr; }

}  // namespace platform::http

extern "C" {

CURLcode curl_global_init(long flags)
{
    VELMAR_CURL_REAL(curl_global_init);
    return real ? real(flags) : CURLE_FAILED_INIT;
}

curl_version_info_data* curl_version_info(CURLversion version)
{
    VELMAR_CURL_REAL(curl_version_info);
    return real ? real(version) : nullptr;
}

void curl_free(void* p)
{
    VELMAR_CURL_REAL(curl_free);
    if (real)
        real(p);
}

CURL* curl_easy_init()
{
    VELMAR_CURL_REAL(curl_easy_init);
    return real ? real() : nullptr;
}

void curl_easy_cleanup(CURL* handle)
{
    VELMAR_CURL_REAL(curl_easy_cleanup);
    if (real)
        real(handle);
}

CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...)
{
    VELMAR_CURL_REAL(curl_easy_setopt);
    if (!real)
        return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, option);
    CURLcode result;
    if (option < CURLOPTTYPE_OBJECTPOINT)
        result = real(handle, option, va_arg(args, long));
    else if (option < CURLOPTTYPE_FUNCTIONPOINT)
        result = real(handle, option, va_arg(args, void*));
    else if (option < CURLOPTTYPE_OFF_T)
        result = real(handle, option, va_arg(args, AnyFunction));
    else if (option < CURLOPTTYPE_BLOB)
        result = real(handle, option, va_arg(args, curl_off_t));
    else
        result = real(handle, option, va_arg(args, void*));  // a struct curl_blob*
    va_end(args);
    return result;
}

CURLcode curl_easy_getinfo(CURL* handle, CURLINFO info, ...)
{
    VELMAR_CURL_REAL(curl_easy_getinfo);
    if (!real)
        return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, info);
    void* const answer = va_arg(args, void*);  // always where the answer goes
    va_end(args);
    return real(handle, info, answer);
}

CURLcode curl_easy_pause(CURL* handle, int bitmask)
{
    VELMAR_CURL_REAL(curl_easy_pause);
    return real ? real(handle, bitmask) : CURLE_FAILED_INIT;
}

CURLM* curl_multi_init()
{
    VELMAR_CURL_REAL(curl_multi_init);
    return real ? real() : nullptr;
}

CURLMcode curl_multi_cleanup(CURLM* multi)
{
    VELMAR_CURL_REAL(curl_multi_cleanup);
    return real ? real(multi) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* handle)
{
    VELMAR_CURL_REAL(curl_multi_add_handle);
    return real ? real(multi, handle) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* handle)
{
    VELMAR_CURL_REAL(curl_multi_remove_handle);
    return real ? real(multi, handle) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_perform(CURLM* multi, int* running)
{
    VELMAR_CURL_REAL(curl_multi_perform);
    return real ? real(multi, running) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_poll(CURLM* multi, struct curl_waitfd extra[], unsigned int count, int timeoutMs, int* ready)
{
    VELMAR_CURL_REAL(curl_multi_poll);
    return real ? real(multi, extra, count, timeoutMs, ready) : CURLM_BAD_HANDLE;
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* queued)
{
    VELMAR_CURL_REAL(curl_multi_info_read);
    return real ? real(multi, queued) : nullptr;
}

CURLSH* curl_share_init()
{
    VELMAR_CURL_REAL(curl_share_init);
    return real ? real() : nullptr;
}

CURLSHcode curl_share_cleanup(CURLSH* share)
{
    VELMAR_CURL_REAL(curl_share_cleanup);
    return real ? real(share) : CURLSHE_INVALID;
}

CURLSHcode curl_share_setopt(CURLSH* share, CURLSHoption option, ...)
{
    VELMAR_CURL_REAL(curl_share_setopt);
    if (!real)
        return CURLSHE_INVALID;
    va_list args;
    va_start(args, option);
    CURLSHcode result;
    switch (option) {
    case CURLSHOPT_SHARE:
    case CURLSHOPT_UNSHARE: result = real(share, option, va_arg(args, int)); break;
    case CURLSHOPT_LOCKFUNC:
    case CURLSHOPT_UNLOCKFUNC: result = real(share, option, va_arg(args, AnyFunction)); break;
    default: result = real(share, option, va_arg(args, void*)); break;
    }
    va_end(args);
    return result;
}

struct curl_slist* curl_slist_append(struct curl_slist* list, const char* text)
{
    VELMAR_CURL_REAL(curl_slist_append);
    return real ? real(list, text) : nullptr;
}

void curl_slist_free_all(struct curl_slist* list)
{
    VELMAR_CURL_REAL(curl_slist_free_all);
    if (real)
        real(list);
}

CURLU* curl_url()
{
    VELMAR_CURL_REAL(curl_url);
    return real ? real() : nullptr;
}

void curl_url_cleanup(CURLU* url)
{
    VELMAR_CURL_REAL(curl_url_cleanup);
    if (real)
        real(url);
}

CURLUcode curl_url_get(CURLU* url, CURLUPart what, char** part, unsigned int flags)
{
    VELMAR_CURL_REAL(curl_url_get);
    return real ? real(url, what, part, flags) : CURLUE_OUT_OF_MEMORY;
}

CURLUcode curl_url_set(CURLU* url, CURLUPart what, const char* part, unsigned int flags)
{
    VELMAR_CURL_REAL(curl_url_set);
    return real ? real(url, what, part, flags) : CURLUE_OUT_OF_MEMORY;
}

}  // extern "C"
