/*
 * Parses and checks sections.ini into a SiteDescription. services::ListIni lists the file, then
 * every section and key is checked in file order. The first fault ends the read with one error
 * line naming the file and the line, so no partial description is ever returned. Tool sections are
 * collected as they pass and sorted by number at the end; the single velmarassist section supplies
 * only the launcher version.
 */
#include "Sections.h"

#include "Output.h"

#include "services/ini/IniEdit.h"
#include "services/transfer/ToolFileChecks.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <set>

namespace publish {

// Only the exact texts "1" to "10" match; "01", "+3", " 2" and "11" all give 0.
int ToolSectionNumber(const QString& name)
{
    for (int n = 1; n <= 10; ++n)
        if (name == QString::number(n))
            return n;
    return 0;
}

std::optional<SiteDescription> ReadSections(const QString& path, const Output& out)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        out.error(QStringLiteral("cannot read %1").arg(path));
        return std::nullopt;
    }
    const services::IniListing doc = services::ListIni(file.readAll());
    auto fault = [&](int line, const QString& what) {
        out.error(QStringLiteral("%1 line %2: %3").arg(path).arg(line).arg(what));
        return std::nullopt;
    };
    // Stray lines are reported first, by the earliest of them, before any section is looked at.
    if (!doc.strayLines.empty())
        return fault(doc.strayLines.front(), QStringLiteral("not a [section] header nor a key=value line"));

    SiteDescription site;
    bool launcherSeen = false;
    std::set<int> numbers;
    for (const services::IniListedSection& section : doc.sections) {
        // The launcher section's name is matched without regard to case, while tool section names
        // must be exact digits.
        const bool launcher = section.name.compare(QLatin1String("velmarassist"), Qt::CaseInsensitive) == 0;
        const int number = ToolSectionNumber(section.name);
        if (!launcher && number == 0)
            return fault(section.line, QStringLiteral("unknown section [%1] (allowed: velmarassist, 1 to 10)").arg(section.name));
        // A number enters the set only after its section has passed all checks. Any failure
        // returns at once, so every earlier section with that number has already been accepted.
        if ((launcher && launcherSeen) || (number && numbers.count(number)))
            return fault(section.line, QStringLiteral("section [%1] given twice").arg(section.name));

        const QStringList allowed = launcher ? QStringList{QStringLiteral("versione")}
                                             : QStringList{QStringLiteral("nome"), QStringLiteral("eseguibile")};
        QStringList seen;
        for (const services::IniListedEntry& entry : section.entries) {
            // Keys are compared in lower case, so "Nome" and "NOME" count as the same key and as
            // duplicates of each other.
            const QString key = entry.key.toLower();
            if (!allowed.contains(key))
                return fault(entry.line, QStringLiteral("unknown key \"%1\" in [%2] (allowed: %3)")
                                             .arg(entry.key, section.name, allowed.join(QStringLiteral(", "))));
            if (seen.contains(key))
                return fault(entry.line, QStringLiteral("key \"%1\" given twice in [%2]").arg(entry.key, section.name));
            seen << key;
        }
        // Each key is given once (checked above), so its line holds its value.
        auto valueOf = [&](const char* key) {
            for (const services::IniListedEntry& entry : section.entries)
                if (entry.key.compare(QLatin1String(key), Qt::CaseInsensitive) == 0)
                    return entry.value;
            return QString();
        };
        if (launcher) {
            launcherSeen = true;
            site.launcherVersion = valueOf("versione");
            if (site.launcherVersion.isEmpty())
                return fault(section.line, QStringLiteral("[velmarassist] needs a non-empty \"versione\""));
            continue;
        }
        ToolSection tool{number, valueOf("nome"), valueOf("eseguibile")};
        if (tool.nome.isEmpty())
            return fault(section.line, QStringLiteral("[%1] needs a non-empty \"nome\"").arg(number));
        if (!services::IsPlainFileName(tool.eseguibile))
            return fault(section.line, QStringLiteral("[%1] needs \"eseguibile\", a plain file name").arg(number));
        // In the launcher's data folder a tool lies beside the configuration, its signature and
        // the launcher's memory of them ("serie-min", "chiavi").
        for (const QLatin1String reserved : {QLatin1String("velmarassist.ini"), QLatin1String("velmarassist.ini.sig"),
                                             QLatin1String("sections.ini"), QLatin1String("serie-min"),
                                             QLatin1String("chiavi")})
            if (tool.eseguibile.compare(reserved, Qt::CaseInsensitive) == 0)
                return fault(section.line, QStringLiteral("[%1]: \"%2\" is the name of a site file, not of a tool")
                                               .arg(number)
                                               .arg(tool.eseguibile));
        numbers.insert(number);
        site.tools.push_back(tool);
    }
    if (!launcherSeen) {
        out.error(QStringLiteral("%1: no [velmarassist] section with \"versione\"").arg(path));
        return std::nullopt;
    }
    // Sorting gives ascending section order whatever the order in the file; numbers are unique, so
    // no two entries tie.
    std::sort(site.tools.begin(), site.tools.end(),
              [](const ToolSection& a, const ToolSection& b) { return a.number < b.number; });
    return site;
}

}  // namespace publish
