#pragma once
// The site description that "make" reads, SITE_DIR/sections.ini:
//
//   [velmarassist]          required; the launcher version the firm expects
//   versione=4.0.0
//
//   [1]                     one section per tool, "1" (HELP) and "2" (SOS) for the buttons,
//   nome=Help Desk          "3" to "10" for the list of further tools; sections may be left out
//   eseguibile=velmar-help.exe
//
// Each tool section needs a non-empty "nome" and a plain file name in "eseguibile", the name of
// a file that lies in SITE_DIR (not velmarassist.ini, its signature or sections.ini). Blank lines and lines starting with ";" or "#" are comments.
// Anything else (another section or key, a section or key given twice, a line that is not
// "[section]" or "key=value") is an error, so that a typing mistake never publishes a site.

#include <QString>

#include <optional>
#include <vector>

namespace publish {

class Output;

struct ToolSection {
    int number = 0;       // 1 to 10
    QString nome;
    QString eseguibile;
};

struct SiteDescription {
    QString launcherVersion;          // "versione" of section "velmarassist"
    std::vector<ToolSection> tools;   // in ascending section order
};

// Reads and checks path; nullopt after one error line naming the file and the line at fault.
std::optional<SiteDescription> ReadSections(const QString& path, const Output& out);

// "1" to "10" as the configuration writes them (no sign, no leading zero), or 0.
int ToolSectionNumber(const QString& name);

}  // namespace publish
