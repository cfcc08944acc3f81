/*
 * Names the operating system with the single word Windows.
 */
#include "platform/PlatformName.h"

namespace platform {

const char* systemName() { return "Windows"; }

}  // namespace platform
