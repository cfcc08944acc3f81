// The per-user folder on Windows: the local application-data folder, except on Windows XP,
// which has none and keeps per-user data under "Appdata".

#include "platform/Environment.h"

namespace platform {

QString perUserDataFolder()
{
    const QString product = environment().productName();
    const QString variable = product.contains(QLatin1String("XP"), Qt::CaseSensitive) ? QStringLiteral("Appdata")
                                                                                       : QStringLiteral("LOCALAPPDATA");
    return environment().variable(variable);
}

}  // namespace platform
