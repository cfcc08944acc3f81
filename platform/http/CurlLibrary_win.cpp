#include "platform/http/CurlLibrary.h"

namespace platform::http {

// Windows links libcurl's import library: the DLL is loaded with the program.
bool curlAvailable() { return true; }

}  // namespace platform::http
