#pragma once
// What the build itself pins, kept by the tests' main before it clears the pin: every test
// starts from the system's store and sets up the trust it needs.

#include <string>

namespace testsupport {

// The PEM text of the authorities this build embedded; "" when it pins none.
const std::string& builtInPinnedAuthorities();

}  // namespace testsupport
