// libcurl is loaded at the first request, not when the program starts, so that the window shows
// without waiting for it: a process that has asked nothing of the HTTP layer has no libcurl
// mapped, and has one once it has. A program of its own, since any earlier request in the same
// process would load it.

#include "platform/http/Http.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

bool curlMapped()
{
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find("libcurl") != std::string::npos)
            return true;
    return false;
}

}  // namespace

int main()
{
    if (curlMapped()) {
        std::fprintf(stderr, "libcurl was mapped before the first use of the HTTP layer\n");
        return 1;
    }
    const std::string status = platform::http::libraryStatus();
    if (!curlMapped()) {
        std::fprintf(stderr, "libcurl is not mapped after the HTTP layer's first use (%s)\n", status.c_str());
        return 1;
    }
    return 0;
}
