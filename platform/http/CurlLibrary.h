#pragma once
// How the launcher reaches libcurl. On Linux the library (and the thirty or so libraries it
// brings: TLS, Kerberos, LDAP...) is loaded at the first request rather than when the program
// starts, so that the main window is on screen first; on Windows it is linked as usual.
// Either way the library found is checked before a request uses it.

#include "platform/http/Http.h"

namespace platform::http {

// The oldest libcurl the requests work with, as curl_version_info numbers it (0xXXYYZZ). The
// newest option they rely on is CURLOPT_PROTOCOLS_STR (7.85.0); the others are older:
// CURLU_ALLOW_SPACE 7.78.0, CURLOPT_CAINFO_BLOB 7.77.0, curl_multi_poll 7.66.0.
inline constexpr unsigned kMinimumCurlVersion = 0x075500;

// Whether libcurl is there to be used (loaded now if it was not).
bool curlAvailable();

// Why requests may not use the library: LibraryMissing, LibraryTooOld, or None when they may.
// The first refusal goes into the support log with the library's status.
HttpFailure libraryRefusal();

// For tests: the library is judged as if it had this version number (0xXXYYZZ); 0 goes back to
// its own. The next refusal is logged again.
void setCurlVersionForTesting(unsigned versionNumber);

}  // namespace platform::http
