#pragma once
// The configuration as its readers may use it. Without a public key in the build it is the
// file in the data folder, read through services::ReadIni as it is. With one, it is only the bytes of a
// pair (file and signature) verified at the moment of loading: a file that anything else put
// in the data folder is never read, and nothing changed on disk after the check is seen.

#include "services/ini/IniIndex.h"

#include <QString>

#include <optional>

namespace launcher {

// Shown once at the end of a signed start-up whose refresh of the configuration failed while the
// site answered: the launcher goes on with the last verified copy.
inline const QString kNotRefreshedNotice = QStringLiteral("Configurazione non aggiornata: si usa l'ultima verificata");

class Configuration {
public:
    // The configuration at iniPath (the data folder's configuration file) now: one read and
    // check of the pair per call, so a reader that needs several values loads once and asks
    // this object.
    static Configuration Load(const QString& iniPath);
    // No configuration at all: every value is "" (a data folder that may not be read).
    static Configuration Empty();

    // False when a key is configured and no pair verifies: there is no configuration to read.
    bool usable() const { return !signedOnly_ || index_.has_value(); }

    // True when the verified pair is there but its "scadenza" has passed: not usable, and a
    // tool launch says that the configuration is not authentic.
    bool expired() const { return expired_; }

    // One value, as ReadIni reads it; "" for anything missing and for every value of a
    // configuration that does not verify.
    QString value(const QString& section, const QString& key) const;

private:
    QString path_;                            // read as it is when no key is configured
    bool signedOnly_ = false;                 // a key is configured: only index_ is read
    std::optional<services::IniIndex> index_; // the verified bytes, when they verified
    bool expired_ = false;
};

// Names a tool's file may not have: the configuration, its signature and the trust state lie
// beside the tools in the data folder, and a tool of that name would overwrite them.
bool IsReservedFileName(const QString& fileName);

}  // namespace launcher
