// The per-user folder on Linux: "LOCALAPPDATA" when it is set, otherwise the XDG data home (the
// environment service falls back to it).

#include "platform/Environment.h"

namespace platform {

QString perUserDataFolder() { return environment().variable(QStringLiteral("LOCALAPPDATA")); }

}  // namespace platform
