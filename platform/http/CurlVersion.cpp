// The check of the libcurl found at run time, the same on every system: loaded or linked, a
// library older than the requests need is refused before it can ignore an option unseen.

#include "platform/SupportLog.h"
#include "platform/http/CurlLibrary.h"

#include <curl/curl.h>

#include <atomic>
#include <string>

namespace platform::http {
namespace {

std::atomic<unsigned> testVersion{0};
std::atomic<bool> refusalLogged{false};

std::string dotted(unsigned number)
{
    return std::to_string((number >> 16) & 0xffu) + "." + std::to_string((number >> 8) & 0xffu) + "." +
           std::to_string(number & 0xffu);
}

const curl_version_info_data* libraryInfo()
{
    static const curl_version_info_data* const info =
        curlAvailable() ? curl_version_info(CURLVERSION_NOW) : nullptr;
    return info;
}

unsigned versionNumber(const curl_version_info_data& info)
{
    const unsigned tested = testVersion.load();
    return tested != 0 ? tested : info.version_num;
}

// Asked before every request, so it only compares numbers; the words are made for the log.
HttpFailure refusalOf(const curl_version_info_data* info)
{
    if (info == nullptr)
        return HttpFailure::LibraryMissing;
    return versionNumber(*info) < kMinimumCurlVersion ? HttpFailure::LibraryTooOld : HttpFailure::None;
}

}  // namespace

HttpFailure libraryRefusal()
{
    const HttpFailure refusal = refusalOf(libraryInfo());
    if (refusal != HttpFailure::None && !refusalLogged.exchange(true))
        supportLog(QStringLiteral("libreria HTTP: ") + QString::fromStdString(libraryStatus()));
    return refusal;
}

std::string libraryStatus()
{
    const curl_version_info_data* info = libraryInfo();
    if (info == nullptr)
        return "libcurl non disponibile";
    const unsigned number = versionNumber(*info);
    const std::string name =
        "libcurl " + (testVersion.load() != 0 || info->version == nullptr ? dotted(number) : info->version);
    if (refusalOf(info) == HttpFailure::LibraryTooOld)
        return name + " rifiutata: troppo vecchia, serve la " + dotted(kMinimumCurlVersion) + " o successiva";
    return name + (info->ssl_version ? std::string(" (") + info->ssl_version + ")" : std::string(" (senza TLS)"));
}

void setCurlVersionForTesting(unsigned versionNumber)
{
    testVersion = versionNumber;
    refusalLogged = false;
}

}  // namespace platform::http
