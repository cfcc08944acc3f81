#pragma once
// What the HTTP layer needs to know about addresses: the site an address belongs to (scheme,
// host and port) and where a redirection leads. Both go through libcurl's own URL parser, so
// that the address compared is the address requested.

#include <optional>
#include <string>

namespace platform::http {

// The scheme, host and port of an address, in lower case and with the scheme's default port
// filled in: "http://Velmar.it/x" and "http://velmar.it:80/y" have the same origin.
struct Origin {
    std::string scheme;
    std::string host;
    std::string port;
    bool operator==(const Origin&) const = default;
};

// The origin of an absolute http or https address; none for anything else.
std::optional<Origin> originOf(const std::string& url);

// The absolute address that a Location header value names, resolved against the address that
// answered with it; none when it cannot be resolved.
std::optional<std::string> resolveReference(const std::string& base, const std::string& reference);

}  // namespace platform::http
