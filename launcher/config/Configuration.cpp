/*
 * Builds a Configuration in one of two modes: when no signature is required it keeps only the
 * path, and each value call reads the file again; when one is required it reads only the verified
 * bytes taken at Load.
 */
#include "launcher/config/Configuration.h"

#include "services/ini/IniText.h"
#include "services/ini/ReadIni.h"
#include "services/trust/Authenticity.h"
#include "services/trust/TrustState.h"

namespace launcher {

Configuration Configuration::Load(const QString& iniPath)
{
    Configuration configuration;
    configuration.path_ = iniPath;
    if (!services::SignatureRequired())
        return configuration;
    configuration.signedOnly_ = true;
    const services::TrustedConfiguration trusted = services::LoadTrustedConfiguration(iniPath);
    // Only a usable pair fills the index; an expired or failing pair leaves it empty, so usable()
    // answers false and every value is "".
    if (trusted.status == services::ConfigurationStatus::Usable)
        configuration.index_.emplace(services::decodeIniText(trusted.bytes));
    configuration.expired_ = trusted.status == services::ConfigurationStatus::Expired;
    return configuration;
}

Configuration Configuration::Empty()
{
    Configuration configuration;
    configuration.signedOnly_ = true;  // only the (absent) verified bytes are read
    return configuration;
}

QString Configuration::value(const QString& section, const QString& key) const
{
    if (!signedOnly_)
        return services::ReadIni(path_, section, key);
    return index_ ? index_->value(section, key) : QString();
}

bool IsReservedFileName(const QString& fileName)
{
    // Names are compared without regard to case, so "VelmarAssist.INI" is reserved as well.
    const QString configuration = QStringLiteral("velmarassist.ini");
    for (const QString& reserved : {configuration, services::SignaturePathFor(configuration),
                                    services::kFloorFileName, services::kKeysFileName}) {
        if (fileName.compare(reserved, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

}  // namespace launcher
