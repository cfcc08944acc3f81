// This machine's environment on Linux: the process environment, with the XDG data home in
// place of the Windows per-user folders, and os-release's name of the system.

#include "platform/Environment.h"

#include <QFile>

#include <cstdlib>

namespace platform {
namespace {

QString getEnv(const QString& name)
{
    const QByteArray key = name.toLocal8Bit();
    const char* value = std::getenv(key.constData());
    return value ? QString::fromLocal8Bit(value) : QString();
}

class SystemEnvironment final : public EnvironmentService {
public:
    QString variable(const QString& name) const override
    {
        // Windows matches variable names without regard to case; here the exact name is
        // tried first, then its upper-case form.
        QString value = getEnv(name);
        if (value.isEmpty() && name != name.toUpper())
            value = getEnv(name.toUpper());
        const bool appData = name.compare(QLatin1String("LOCALAPPDATA"), Qt::CaseInsensitive) == 0 ||
                             name.compare(QLatin1String("Appdata"), Qt::CaseInsensitive) == 0;
        if (value.isEmpty() && appData)
            value = xdgDataHome();
        return value;
    }

    QString productName() const override
    {
        for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
            QFile file(QString::fromLatin1(path));
            if (file.open(QIODevice::ReadOnly))
                return prettyNameFromOsRelease(QString::fromUtf8(file.read(64 * 1024)));
        }
        return {};
    }
};

}  // namespace

EnvironmentService& systemEnvironment()
{
    static SystemEnvironment service;
    return service;
}

}  // namespace platform
