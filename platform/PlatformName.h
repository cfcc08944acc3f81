#pragma once
// The one word that names the operating system the launcher runs on, as the firm's server
// logs show it in the User-Agent.

namespace platform {

// "Linux" or "Windows".
const char* systemName();

}  // namespace platform
