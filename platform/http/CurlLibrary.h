#pragma once
// How the launcher reaches libcurl. On Linux the library (and the thirty or so libraries it
// brings: TLS, Kerberos, LDAP...) is loaded at the first request rather than when the program
// starts, so that the main window is on screen first; on Windows it is linked as usual.

namespace platform::http {

// Whether libcurl is there to be used (loaded now if it was not). When it cannot be loaded,
// every request fails as a request to a site that does not answer.
bool curlAvailable();

}  // namespace platform::http
