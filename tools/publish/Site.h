#pragma once
// The three things the firm does with a site folder: write its configuration from the site
// description and the tool files, sign it, and check it as the launcher will.

#include <QString>

#include <optional>

namespace publish {

class Output;

inline const QString kSectionsFile = QStringLiteral("sections.ini");
inline const QString kConfigurationFile = QStringLiteral("velmarassist.ini");

// Writes SITE_DIR/velmarassist.ini; returns the exit status.
int MakeSite(const QString& siteDir, const Output& out);

struct SignOptions {
    std::optional<QString> serie;     // --serie N
    std::optional<QString> validFor;  // --valid-for DAYS: writes "scadenza"
    bool force = false;               // --force: a serie more than a year ahead is allowed
};

// Sets "serie" (options.serie, or the larger of the current serie + 1 and the time in seconds
// since 1970), "scadenza" when asked for, and writes velmarassist.ini and velmarassist.ini.sig;
// refuses a serie the launcher would refuse or one more than a year ahead (unless forced).
// Signing with the key the file announces removes the announcement. Returns the exit status.
int SignSite(const QString& siteDir, const QString& keyFile, const SignOptions& options, const Output& out);

// Prints the serie of SITE_DIR/velmarassist.ini alone (for VELMAR_CONFIG_MIN_SERIE).
int PrintSerie(const QString& siteDir, const Output& out);

// Makes (or reads) the next key, announces it in velmarassist.ini and prints the steps.
int RotateKey(const QString& siteDir, const QString& newKeyFile, const Output& out);

// Checks the signature with publicKeyBase64, the serie and every tool's digest; one line per
// problem; returns the exit status.
int VerifySite(const QString& siteDir, const QString& publicKeyBase64, const Output& out);

}  // namespace publish
