#pragma once
// How libcurl's result codes become the reasons the HTTP layer reports.

#include "platform/http/Http.h"

#include <curl/curl.h>

namespace platform::http {

// The reason for a transfer that libcurl ended with result; None for CURLE_OK. Every result
// code is turned into a reason here and nowhere else.
HttpFailure failureOf(CURLcode result);

}  // namespace platform::http
