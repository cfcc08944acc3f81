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

// Sets "serie" (explicitSerie, or the larger of the current serie + 1 and the time in seconds
// since 1970) and writes velmarassist.ini and velmarassist.ini.sig; returns the exit status.
int SignSite(const QString& siteDir, const QString& keyFile, const std::optional<QString>& explicitSerie,
             const Output& out);

// Checks the signature with publicKeyBase64, the serie and every tool's digest; one line per
// problem; returns the exit status.
int VerifySite(const QString& siteDir, const QString& publicKeyBase64, const Output& out);

}  // namespace publish
