/*
 * Names the operating system with the single word Linux.
 */
#include "platform/PlatformName.h"

namespace platform {

const char* systemName() { return "Linux"; }

}  // namespace platform
