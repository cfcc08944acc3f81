/*
 * Parses addresses with libcurl's URL handle, held in a unique_ptr so that every return path frees
 * it. originOf reads scheme, host and port from one parsed absolute address. resolveReference sets
 * the base and then the reference on the same handle, so that a relative reference resolves
 * against the base.
 */
#include "platform/http/Address.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>

namespace platform::http {
namespace {

struct UrlDeleter {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
using Url = std::unique_ptr<CURLU, UrlDeleter>;

// Copies one part into a std::string and frees libcurl's text; none when libcurl reports an error
// or gives no text.
std::optional<std::string> part(CURLU* url, CURLUPart which, unsigned flags = 0)
{
    char* text = nullptr;
    if (curl_url_get(url, which, &text, flags) != CURLUE_OK || !text)
        return std::nullopt;
    std::string value(text);
    curl_free(text);
    return value;
}

// Lowers ASCII letters only, byte by byte, so the result does not depend on the locale.
std::string lowered(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return s;
}

}  // namespace

std::optional<Origin> originOf(const std::string& url)
{
    Url parsed(curl_url());
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return std::nullopt;
    auto scheme = part(parsed.get(), CURLUPART_SCHEME);
    auto host = part(parsed.get(), CURLUPART_HOST);
    auto port = part(parsed.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
    if (!scheme || !host || !port)
        return std::nullopt;
    Origin origin{lowered(*scheme), lowered(*host), *port};
    if (origin.scheme != "http" && origin.scheme != "https")
        return std::nullopt;
    return origin;
}

std::optional<std::string> resolveReference(const std::string& base, const std::string& reference)
{
    Url parsed(curl_url());
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, base.c_str(), 0) != CURLUE_OK)
        return std::nullopt;
    // A relative reference is resolved against the address already held; blanks that some
    // servers leave in a Location are encoded rather than refused.
    if (curl_url_set(parsed.get(), CURLUPART_URL, reference.c_str(), CURLU_NON_SUPPORT_SCHEME | CURLU_ALLOW_SPACE) !=
        CURLUE_OK)
        return std::nullopt;
    return part(parsed.get(), CURLUPART_URL);
}

}  // namespace platform::http
