#pragma once
// The one place where the address of a file on the support site is made: the site's base URL
// followed by the file name as a single percent-encoded path segment, so that no character of
// a name read from a file or a server can change the host, the scheme or the path.

#include <QString>

namespace services {

// baseUrl (ending with "/") + fileName percent-encoded as one path segment; "" when baseUrl is
// empty (no site answered), or fileName is empty, "." or "..".
QString FileUrl(const QString& baseUrl, const QString& fileName);

}  // namespace services
