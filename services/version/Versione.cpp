/*
 * Turns a fixed version block into seven display texts and reads one from a file path, showing a
 * message and returning an empty record on failure. ReadFileVersion passes a language identifier
 * to LookUpFixedFileInfo; by default UserLanguageId supplies it, mapping the system's first
 * interface language through two tables into the platform's identifier. FormatFileVersion then
 * splits each 32-bit version word into 16-bit halves and names the flags, OS, type and driver
 * subtype.
 */
#include "services/version/Versione.h"

#include "platform/FileIo.h"
#include "platform/Messages.h"
#include "services/version/VersionLookup.h"

#include <QStringList>

#include <array>

namespace services {
namespace {

QString halves(std::uint32_t value)
{
    // Top 16 bits, then bottom 16: 0x00030005 gives "3.5".
    return QString::number(value >> 16) + QLatin1Char('.') + QString::number(value & 0xFFFFu);
}

QString fourPartVersion(std::uint32_t mostSignificant, std::uint32_t leastSignificant)
{
    return halves(mostSignificant) + QLatin1Char('.') + halves(leastSignificant);
}

QString flagWords(std::uint32_t flags)
{
    static const std::array<const char*, 6> words = {"Debug", "PreRel", "Patched",
                                                     "Private", "Info", "Special"};
    QStringList set;
    // Bit n names words[n]; bits 6 and above are never shown. Flags 0x3 give "Debug PreRel", and
    // no set bit gives an empty text.
    for (std::size_t bit = 0; bit < words.size(); ++bit)
        if (flags & (1u << bit))
            set << QLatin1String(words[bit]);
    return set.join(QLatin1Char(' '));
}

QString osName(std::uint32_t os)
{
    switch (os) {
    case 0x00010001: return QStringLiteral("DOS-Win16");
    case 0x00010004: return QStringLiteral("DOS-Win32");
    case 0x00020002: return QStringLiteral("OS/2-16 PM-16");
    case 0x00030003: return QStringLiteral("OS/2-16 PM-32");
    case 0x00040004: return QStringLiteral("NT-Win32");
    default: return QStringLiteral("Unknown");
    }
}

QString typeName(std::uint32_t type)
{
    switch (type) {
    case 1: return QStringLiteral("App");
    case 2: return QStringLiteral("DLL");
    case 3: return QStringLiteral("Driver");
    case 4: return QStringLiteral("Font");
    case 5: return QStringLiteral("VxD");
    case 7: return QStringLiteral("Lib");
    default: return QStringLiteral("Unknown");
    }
}

QString driverSubTypeName(std::uint32_t subType)
{
    static const std::array<const char*, 11> names = {
        "Unknown",     "Printer drv", "Keyboard drv", "Language drv", "Display drv", "Mouse drv",
        "Network drv", "System drv",  "Installable",  "Sound drv",    "Comm drv"};
    // A subtype past the end of the table gives an empty text rather than "Unknown".
    return subType < names.size() ? QLatin1String(names[subType]) : QString();
}

struct LanguageCode {
    QLocale::Language language;
    std::uint16_t primary;
};

// Primary language identifiers of the languages the firm's customers and tools are likely to use.
constexpr LanguageCode kPrimaryLanguages[] = {
    {QLocale::Arabic, 0x01},     {QLocale::Bulgarian, 0x02},  {QLocale::Catalan, 0x03},
    {QLocale::Chinese, 0x04},    {QLocale::Czech, 0x05},      {QLocale::Danish, 0x06},
    {QLocale::German, 0x07},     {QLocale::Greek, 0x08},      {QLocale::English, 0x09},
    {QLocale::Spanish, 0x0A},    {QLocale::Finnish, 0x0B},    {QLocale::French, 0x0C},
    {QLocale::Hebrew, 0x0D},     {QLocale::Hungarian, 0x0E},  {QLocale::Italian, 0x10},
    {QLocale::Japanese, 0x11},   {QLocale::Korean, 0x12},     {QLocale::Dutch, 0x13},
    {QLocale::NorwegianBokmal, 0x14}, {QLocale::Polish, 0x15}, {QLocale::Portuguese, 0x16},
    {QLocale::Romanian, 0x18},   {QLocale::Russian, 0x19},    {QLocale::Croatian, 0x1A},
    {QLocale::Slovak, 0x1B},     {QLocale::Albanian, 0x1C},   {QLocale::Swedish, 0x1D},
    {QLocale::Turkish, 0x1F},    {QLocale::Ukrainian, 0x22},  {QLocale::Slovenian, 0x24},
};

struct SubLanguageCode {
    QLocale::Language language;
    QLocale::Territory territory;
    std::uint16_t sub;
};

// Countries whose variant of a language has its own sub-language; all others take the language's
// main one (1).
constexpr SubLanguageCode kSubLanguages[] = {
    {QLocale::Italian, QLocale::Switzerland, 2},  {QLocale::English, QLocale::UnitedKingdom, 2},
    {QLocale::English, QLocale::Australia, 3},    {QLocale::English, QLocale::Canada, 4},
    {QLocale::English, QLocale::Ireland, 6},      {QLocale::German, QLocale::Switzerland, 2},
    {QLocale::German, QLocale::Austria, 3},       {QLocale::French, QLocale::Belgium, 2},
    {QLocale::French, QLocale::Canada, 3},        {QLocale::French, QLocale::Switzerland, 4},
    {QLocale::Portuguese, QLocale::Portugal, 2},  {QLocale::Dutch, QLocale::Belgium, 2},
};

}  // namespace

std::uint16_t LanguageIdOf(const QLocale& locale)
{
    for (const LanguageCode& code : kPrimaryLanguages) {
        if (code.language != locale.language())
            continue;
        // Sub-language 1 unless the variant table lists this language with the locale's territory.
        // The identifier is the sub-language shifted left by 10 over the primary one: it_CH gives
        // (2 << 10) | 0x10 = 0x810.
        std::uint16_t sub = 1;
        for (const SubLanguageCode& variant : kSubLanguages)
            if (variant.language == code.language && variant.territory == locale.territory())
                sub = variant.sub;
        return static_cast<std::uint16_t>((sub << 10) | code.primary);
    }
    // A language absent from the table gives 0, which the file reader takes as no user language,
    // so it picks only the neutral, US English or first-listed entry.
    return 0;
}

std::uint16_t UserLanguageId()
{
    const QLocale system = QLocale::system();
    const QStringList languages = system.uiLanguages();
    // The first interface language is preferred over the locale's own language; an empty list
    // falls back to the system locale.
    return LanguageIdOf(languages.isEmpty() ? system : QLocale(languages.front()));
}

bool IsWindowsExecutable(const QString& path)
{
    platform::OpenFile file = platform::openOrdinaryFile(path);
    char head[2] = {};
    // Only the first two bytes are checked; a file that fails to open or is shorter than two bytes
    // counts as not executable.
    return file.isOpen() && file.read(head, sizeof head) == 2 && head[0] == 'M' && head[1] == 'Z';
}

FileVersionRecord FormatFileVersion(const pe::FixedFileInfo& fixed)
{
    FileVersionRecord record;
    record.StructVersion = halves(fixed.structVersion);
    record.FileVersion = fourPartVersion(fixed.fileVersionMS, fixed.fileVersionLS);
    record.ProductVersion = fourPartVersion(fixed.productVersionMS, fixed.productVersionLS);
    record.FileFlags = flagWords(fixed.fileFlags);  // the flags mask is deliberately not applied
    record.FileOS = osName(fixed.fileOS);
    record.FileType = typeName(fixed.fileType);
    // Only driver files (type 3) get a subtype text; every other type leaves it empty.
    if (fixed.fileType == 3)
        record.FileSubType = driverSubTypeName(fixed.fileSubtype);
    return record;
}

FileVersionRecord ReadFileVersion(const QString& path)
{
    return ReadFileVersion(path, UserLanguageId());
}

FileVersionRecord ReadFileVersion(const QString& path, std::uint16_t userLanguage)
{
    const pe::VersionLookupResult found = LookUpFixedFileInfo(path, userLanguage);
    // Each failure status shows its own message and then falls through to the empty record.
    switch (found.status) {
    case pe::VersionLookup::Found:
        return FormatFileVersion(found.fixed);
    case pe::VersionLookup::NoVersionResource:
        platform::showMessage(QStringLiteral("No version information available"));
        break;
    case pe::VersionLookup::ResourceUnreadable:
        platform::showMessage(QStringLiteral("Error getting version information"));
        break;
    case pe::VersionLookup::NoFixedBlock:
        platform::showMessage(QStringLiteral("Error getting fixed file version information"));
        break;
    }
    return {};
}

}  // namespace services
