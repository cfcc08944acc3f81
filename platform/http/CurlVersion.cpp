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

struct Check {
    HttpFailure refusal;
    std::string status;
};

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

Check check()
{
    const curl_version_info_data* info = libraryInfo();
    if (info == nullptr)
        return {HttpFailure::LibraryMissing, "libcurl non disponibile"};
    const unsigned tested = testVersion.load();
    const unsigned number = tested != 0 ? tested : info->version_num;
    const std::string name = "libcurl " + (tested != 0 || info->version == nullptr ? dotted(number) : info->version);
    if (number < kMinimumCurlVersion)
        return {HttpFailure::LibraryTooOld,
                name + " rifiutata: troppo vecchia, serve la " + dotted(kMinimumCurlVersion) + " o successiva"};
    return {HttpFailure::None, name + (info->ssl_version ? std::string(" (") + info->ssl_version + ")"
                                                         : std::string(" (senza TLS)"))};
}

}  // namespace

HttpFailure libraryRefusal()
{
    const Check result = check();
    if (result.refusal != HttpFailure::None && !refusalLogged.exchange(true))
        supportLog(QStringLiteral("libreria HTTP: ") + QString::fromStdString(result.status));
    return result.refusal;
}

std::string libraryStatus() { return check().status; }

void setCurlVersionForTesting(unsigned versionNumber)
{
    testVersion = versionNumber;
    refusalLogged = false;
}

}  // namespace platform::http
