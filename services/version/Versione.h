#pragma once
// Reads the version resource of a Windows executable and returns it as seven texts. The tool
// launch compares FileVersion with the version the configuration file asks for.
// Failures are shown to the user as a message and give a record of seven empty texts.

#include "services/version/PeVersion.h"

#include <QLocale>
#include <QString>

#include <cstdint>

namespace services {

struct FileVersionRecord {
    QString StructVersion;   // "1.0"
    QString FileVersion;     // "3.5.8.4"
    QString ProductVersion;  // as FileVersion
    QString FileFlags;       // "Debug PreRel", empty when no flag is set
    QString FileOS;          // "NT-Win32", ... or "Unknown"
    QString FileType;        // "App", "DLL", "Driver", ... or "Unknown"
    QString FileSubType;     // driver kind; empty for anything but drivers

    bool operator==(const FileVersionRecord&) const = default;
};

// Reads `path` (a full file path). Shows "No version information available",
// "Error getting version information" or "Error getting fixed file version information" through
// the platform's message service when it cannot, and then returns the empty record.
// A resource in several languages is read in the user's language (UserLanguageId) when there is
// no language-neutral one; the second form takes the language identifier to use instead.
FileVersionRecord ReadFileVersion(const QString& path);
FileVersionRecord ReadFileVersion(const QString& path, std::uint16_t userLanguage);

// The platform's language identifier of a locale (it_IT 0x410, it_CH 0x810, en_US 0x409, de_DE
// 0x407); 0 for a language without one here, such as the C locale.
std::uint16_t LanguageIdOf(const QLocale& locale);
// The user's language, from the locale's interface languages.
std::uint16_t UserLanguageId();

// Whether the regular file at path is a Windows program or library (it starts with the DOS
// header's "MZ"): the only kind of file that can carry a version resource. Links are not followed.
bool IsWindowsExecutable(const QString& path);

// The seven texts of a fixed version block.
FileVersionRecord FormatFileVersion(const pe::FixedFileInfo& fixed);

}  // namespace services
