/*
 * Answers configuration look-ups in one of two ways. When no signature is required, each look-up
 * goes straight to the file on disk. When one is required, only the bytes that
 * LoadTrustedConfiguration reports usable are decoded, once, into an index. IsReservedFileName
 * matches the configuration name or its signature name, ignoring case.
 */
#include "launcher/Configuration.h"

#include "launcher/LauncherState.h"
#include "services/Authenticity.h"
#include "services/IniText.h"

namespace launcher {

Configuration Configuration::Load()
{
    Configuration configuration;
    if (!services::SignatureRequired())
        return configuration;
    // From here on, look-ups never touch the file. If the trusted load is not usable, index_ stays
    // empty and every value is an empty string.
    configuration.signedOnly_ = true;
    const services::TrustedConfiguration trusted = services::LoadTrustedConfiguration(IniPath());
    if (trusted.status == services::ConfigurationStatus::Usable)
        configuration.index_.emplace(services::decodeIniText(trusted.bytes));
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
    // Unsigned mode rereads the file on every call, so it reflects any change made after Load.
    if (!signedOnly_)
        return ReadIni(IniPath(), section, key);
    return index_ ? index_->value(section, key) : QString();
}

bool IsReservedFileName(const QString& fileName)
{
    const QString configuration = QStringLiteral("velmarassist.ini");
    return fileName.compare(configuration, Qt::CaseInsensitive) == 0 ||
           fileName.compare(services::SignaturePathFor(configuration), Qt::CaseInsensitive) == 0;
}

}  // namespace launcher
