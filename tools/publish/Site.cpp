/*
 * Carries out the publishing commands on a site folder: make, sign, verify, printing the serie and
 * announcing a new key, each returning an exit status. make builds the configuration from
 * sections.ini and the tool files, carrying over the serie, key announcement and expiry of the
 * file it replaces. sign rewrites the serie and expiry, drops the announcement when signing with
 * the announced key, and writes the file with its detached signature. verify repeats the
 * launcher's checks and reports every problem. Files are read through readFile's size cap and
 * written through writeSiteFile, and each command that changes the configuration removes or
 * replaces its signature.
 */
#include "Site.h"

#include "Keys.h"
#include "Output.h"
#include "Sections.h"

#include "platform/Messages.h"
#include "services/trust/Authenticity.h"
#include "services/transfer/Download.h"
#include "services/ini/IniEdit.h"
#include "services/transfer/TempFiles.h"
#include "services/ini/IniIndex.h"
#include "services/transfer/ToolFileChecks.h"
#include "services/version/Versione.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

#include <sys/stat.h>

namespace publish {
namespace {

using services::kMaxConfigurationBytes;

// A serie more than this far ahead of the clock is refused unless forced: seconds since 1970 is
// the usual serie, and one typed with a digit too many would lock every later one out.
constexpr qint64 kMaxSerieLead = 365LL * 24 * 3600;
// Eighteen nines: the largest serie the launcher takes, and the ceiling an automatic increase may
// not pass.
constexpr qint64 kMaxSerie = 999'999'999'999'999'999LL;  // 18 digits: the launcher's limit
// verify warns when the expiry is this many days away or fewer.
constexpr int kExpiryWarningDays = 7;

// The version reader tells what it could not find through a message box; here it becomes the
// text of a warning line.
class MessageCapture final : public platform::MessageService {
public:
    // Registering in the constructor and unregistering in the destructor ties the capture to one
    // scope. While it lives, every message goes into last instead of a box, and the most recent
    // one replaces any earlier one.
    MessageCapture() { platform::setMessages(this); }
    ~MessageCapture() override { platform::setMessages(nullptr); }
    void show(const platform::Message& message) override { last = message.text; }
    QString last;
};

std::optional<QByteArray> readFile(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Reading one byte past the cap tells an oversized file from one exactly at the limit; a file
    // that is too large, missing, not ordinary or unreadable gives nullopt.
    QByteArray bytes = file.read(kMaxConfigurationBytes + 1);
    if (bytes.size() > kMaxConfigurationBytes)
        return std::nullopt;
    return bytes;
}

// Writes a file of the site folder through a temporary file beside it, renamed over it: never
// through a symbolic link and never outside the folder. Returns "" or the reason it was not
// written. A file that exists keeps its permissions; a new one is readable by all (the web
// server serves it).
QString writeSiteFile(const QString& siteDir, const QString& path, const QByteArray& bytes)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat existing {};
    int mode = 0644;
    // lstat does not follow links, so a symbolic link at that name is seen as a link and refused.
    if (::lstat(name.constData(), &existing) == 0) {
        if (S_ISLNK(existing.st_mode))
            return QStringLiteral("%1 is a symbolic link; nothing is written through it").arg(path);
        if (!S_ISREG(existing.st_mode))
            return QStringLiteral("%1 is not an ordinary file").arg(path);
        // All permission bits of the existing file, set-id and sticky bits included, are kept for
        // the replacement.
        mode = static_cast<int>(existing.st_mode & 07777);
    }
    // The file's own folder, with links resolved, must be the site folder itself. A path into a
    // subfolder or through a linked folder is refused, and so is one whose folder does not exist,
    // because its canonical path is empty.
    const QString folder = QDir(QFileInfo(path).absolutePath()).canonicalPath();
    if (folder.isEmpty() || folder != QDir(siteDir).canonicalPath())
        return QStringLiteral("%1 is outside the site folder").arg(path);
    if (!services::ReplaceFileDurably(path, bytes, mode))
        return QStringLiteral("cannot write %1").arg(path);
    return QString();
}

// What the launcher refuses in a configuration's tool sections, given the site folder that
// holds the tools: one text per problem.
QStringList toolProblems(const QString& siteDir, const QByteArray& configuration)
{
    QStringList problems;
    std::vector<QString> seen;
    for (const services::IniListedSection& section : services::ListIni(configuration).sections) {
        const int number = ToolSectionNumber(section.name);
        if (number == 0 || std::find(seen.begin(), seen.end(), section.name) != seen.end())
            continue;  // the launcher reads only the first section of a name
        seen.push_back(section.name);
        const QString exe = services::ReadIniText(configuration, section.name, u"eseguibile");
        const QString sha = services::ReadIniText(configuration, section.name, u"sha256");
        const QString where = QStringLiteral("[%1]").arg(number);
        if (!services::IsPlainFileName(exe)) {
            problems << QStringLiteral("%1: \"eseguibile\" is missing or not a plain file name").arg(where);
            continue;
        }
        const QString path = QDir(siteDir).filePath(exe);
        const std::optional<qint64> size =
            services::ParseToolSize(services::ReadIniText(configuration, section.name, u"dimensione"));
        const QFileInfo file(path);
        // The checks stop at the first that fails, so each section yields at most one problem.
        // They run in this order: digest text, presence of the file, size against the transfer
        // limit, the dimensione value, the exact size, and last the digest of the contents.
        if (!services::IsWellFormedSha256(sha))
            problems << QStringLiteral("%1: no well-formed \"sha256\" (the launcher refuses %2)").arg(where, exe);
        else if (!file.isFile())
            problems << QStringLiteral("%1: tool file %2 is not in the site folder").arg(where, exe);
        else if (file.size() > services::kMaxTransferBytes)
            problems << QStringLiteral("%1: %2 has %3 bytes, more than the %4 the launcher can fetch")
                            .arg(where, exe).arg(file.size()).arg(services::kMaxTransferBytes);
        else if (!size || *size < 0)
            problems << QStringLiteral("%1: no well-formed \"dimensione\" (the launcher refuses %2)").arg(where, exe);
        else if (file.size() != *size)
            problems << QStringLiteral("%1: %2 has %3 bytes, not its \"dimensione\" %4").arg(where, exe).arg(file.size()).arg(*size);
        else if (!services::MatchesSha256(path, sha))
            problems << QStringLiteral("%1: %2 does not match its \"sha256\"").arg(where, exe);
    }
    return problems;
}

// Writes the error line itself, so callers only return kExitFailure.
bool isDirectory(const QString& siteDir, const Output& out)
{
    if (QFileInfo(siteDir).isDir())
        return true;
    out.error(QStringLiteral("%1 is not a folder").arg(siteDir));
    return false;
}

}  // namespace

int MakeSite(const QString& siteDir, const Output& out)
{
    if (!isDirectory(siteDir, out))
        return kExitFailure;
    const QDir dir(siteDir);
    // ReadSections has already written the error line, so only the status is returned.
    const std::optional<SiteDescription> site = ReadSections(dir.filePath(kSectionsFile), out);
    if (!site)
        return kExitFailure;

    // Every tool must be there, and small enough for the launcher, before anything is written.
    for (const ToolSection& tool : site->tools) {
        const QFileInfo file(dir.filePath(tool.eseguibile));
        if (!file.isFile())
            return out.error(QStringLiteral("[%1]: tool file %2 not found in %3; nothing written")
                                 .arg(tool.number).arg(tool.eseguibile, siteDir));
        if (file.size() > services::kMaxTransferBytes)
            return out.error(QStringLiteral("[%1]: %2 has %3 bytes, more than the %4 the launcher can fetch; nothing written")
                                 .arg(tool.number).arg(tool.eseguibile).arg(file.size()).arg(services::kMaxTransferBytes));
    }

    const QString target = dir.filePath(kConfigurationFile);
    // A missing previous file gives serie 0; a serie of 0 or one that cannot be read writes no
    // serie line, and sign then chooses one.
    const std::optional<QByteArray> previous = readFile(target);
    // The serie goes on from the file being replaced, so that the next "sign" counts past it.
    const std::optional<qint64> previousSerie = previous ? services::SerieOf(*previous) : std::optional<qint64>(0);

    QString text = QStringLiteral("; Written by velmar-publish make from sections.ini: change that file, then run\n"
                                  "; make and sign again rather than editing this one.\n\n");
    text += QStringLiteral("[velmarassist]\nversione=%1\n").arg(site->launcherVersion);
    if (previousSerie && *previousSerie > 0)
        text += QStringLiteral("serie=%1\n").arg(*previousSerie);
    // A key announcement stays until a signature with the announced key retires it.
    const std::optional<QByteArray> announced = previous ? services::AnnouncedKeyOf(*previous) : std::nullopt;
    // An announcement is copied only when present; an empty value writes no line.
    if (announced && !announced->isEmpty())
        text += QStringLiteral("chiave_successiva=%1\n").arg(QString::fromLatin1(services::ToBase64(*announced)));
    // So is a well-formed expiry, which the next "sign" sets anew: an unchanged site stays signed.
    const std::optional<QDateTime> expiry = previous ? services::ExpiryOf(*previous) : std::nullopt;
    if (expiry && expiry->isValid())
        text += QStringLiteral("scadenza=%1\n").arg(services::ExpiryText(*expiry));

    // The capture lives across the whole loop so that every ReadFileVersion call reports into it.
    // It is cleared before each tool so that a warning never shows an earlier tool's message.
    MessageCapture capture;
    for (const ToolSection& tool : site->tools) {
        const QString path = dir.filePath(tool.eseguibile);
        capture.last.clear();
        const QString version = services::ReadFileVersion(path).FileVersion;
        if (version.isEmpty())
            out.warning(QStringLiteral("[%1]: %2 has no version resource (%3); \"versione\" left empty, its digest "
                                       "decides when a copy is fetched anew")
                            .arg(tool.number).arg(tool.eseguibile, capture.last));
        const QString sha = services::FileSha256(path);
        // Up to here the text exists only in memory, so an unreadable tool leaves the old
        // configuration and its signature in place.
        if (sha.isEmpty())
            return out.error(QStringLiteral("[%1]: cannot read %2; nothing written").arg(tool.number).arg(path));
        // Each tool section records the version, digest and byte size that toolProblems later
        // checks against the file.
        text += QStringLiteral("\n[%1]\nnome=%2\neseguibile=%3\nversione=%4\nsha256=%5\ndimensione=%6\n")
                    .arg(QString::number(tool.number), tool.nome, tool.eseguibile, version, sha,
                         QString::number(QFileInfo(path).size()));
    }

    const QByteArray bytes = text.toUtf8();
    // An identical file is left alone, so its existing signature stays valid and a repeated make
    // changes nothing.
    if (previous && *previous == bytes) {
        out.info(QStringLiteral("%1 is unchanged").arg(target));
        return 0;
    }
    if (const QString failure = writeSiteFile(siteDir, target, bytes); !failure.isEmpty())
        return out.error(failure);
    // The old signature cannot cover the new file; leaving it would only mislead.
    QFile::remove(services::SignaturePathFor(target));
    out.info(QStringLiteral("wrote %1 (%2 tool sections); sign it before publishing").arg(target).arg(site->tools.size()));
    return 0;
}

int SignSite(const QString& siteDir, const QString& keyFile, const SignOptions& options, const Output& out)
{
    if (!isDirectory(siteDir, out))
        return kExitFailure;
    // Without --serie, wanted stays empty and the serie is derived from the file and the clock.
    std::optional<qint64> wanted;
    if (options.serie) {
        // Parsing the option through the same SerieOf as the file gives it exactly the file's
        // rules; 0 is refused as well.
        const QByteArray probe = "[velmarassist]\nserie=" + options.serie->toUtf8() + "\n";
        wanted = services::SerieOf(probe);
        if (!wanted || *wanted == 0)
            return out.error(QStringLiteral("--serie %1 is not a decimal number from 1 to 18 digits").arg(*options.serie));
    }
    std::optional<int> validDays;
    if (options.validFor) {
        bool ok = false;
        validDays = options.validFor->toInt(&ok);
        // Between 1 and 3650 days, about ten years.
        if (!ok || *validDays < 1 || *validDays > 3650)
            return out.error(QStringLiteral("--valid-for %1 is not a number of days from 1 to 3650").arg(*options.validFor));
    }
    const std::optional<SecretKey> key = ReadKeyFile(keyFile, out);
    if (!key)
        return kExitFailure;

    const QString target = QDir(siteDir).filePath(kConfigurationFile);
    const std::optional<QByteArray> bytes = readFile(target);
    if (!bytes)
        return out.error(QStringLiteral("cannot read %1 (run make first)").arg(target));
    // Only the first problem is reported here; verify lists them all.
    const QStringList problems = toolProblems(siteDir, *bytes);
    if (!problems.isEmpty())
        return out.error(QStringLiteral("not signed: %1").arg(problems.front()));
    const std::optional<QByteArray> announced = services::AnnouncedKeyOf(*bytes);
    // nullopt means a malformed announcement; an empty value means there is none.
    if (!announced)
        return out.error(QStringLiteral("%1 has a malformed \"chiave_successiva\"; not signed").arg(target));

    const std::optional<qint64> current = services::SerieOf(*bytes);
    // A malformed serie in the file is tolerated only when --serie replaces it.
    if (!current && !wanted)
        return out.error(QStringLiteral("%1 has a malformed \"serie\"; give one with --serie").arg(target));
    // One clock reading serves the serie, the lead check and the expiry, so all three agree.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    qint64 serie = 0;
    if (wanted) {
        serie = *wanted;
        // A lower serie is only warned about, not refused.
        if (current && serie < *current)
            out.warning(QStringLiteral("serie %1 is lower than the file's %2: launchers that hold the newer file "
                                       "refuse this one")
                            .arg(serie).arg(*current));
    } else {
        // The ceiling is checked before adding one, so the serie never grows past 18 digits.
        if (*current >= kMaxSerie)
            return out.error(QStringLiteral("the file's serie %1 cannot grow within 18 digits; not signed").arg(*current));
        // The serie grows past the file's and never falls below the clock. A file at 1700000000
        // with the clock at 1700000500 gives 1700000500; a file already ahead at 1800000000 gives
        // 1800000001.
        serie = std::max(*current + 1, now.toSecsSinceEpoch());
    }
    // Nothing a launcher would refuse, and nothing that locks out every later serie by accident.
    if (serie > now.toSecsSinceEpoch() + kMaxSerieLead && !options.force)
        return out.error(QStringLiteral("serie %1 is more than a year ahead of the time in seconds since 1970 (%2); "
                                        "later serie could never be lower than it. Use --force if that is meant")
                             .arg(serie)
                             .arg(now.toSecsSinceEpoch()));

    QByteArray signedBytes =
        services::WithIniValue(*bytes, QStringLiteral("velmarassist"), QStringLiteral("serie"), QString::number(serie));
    // With --valid-for the expiry becomes now plus that many days. Without it, any earlier expiry
    // is removed, so signing without the option makes a file that never expires.
    if (validDays) {
        signedBytes = services::WithIniValue(signedBytes, QStringLiteral("velmarassist"), QStringLiteral("scadenza"),
                                             services::ExpiryText(now.addDays(*validDays)));
    } else if (!services::ReadIniText(signedBytes, u"velmarassist", u"scadenza").isEmpty()) {
        signedBytes = services::WithoutIniKey(signedBytes, QStringLiteral("velmarassist"), QStringLiteral("scadenza"));
        out.warning(QStringLiteral("the earlier \"scadenza\" is removed: this file does not expire (give --valid-for DAYS "
                                   "to keep an expiry)"));
    }
    // Signed with the key the file announces: the switch is made, and launchers that accept this
    // file retire the old key.
    const bool switching = !announced->isEmpty() && *announced == key->publicKey();
    if (switching)
        signedBytes =
            services::WithoutIniKey(signedBytes, QStringLiteral("velmarassist"), QStringLiteral("chiave_successiva"));
    // The limit is checked after the edits, since the added serie and expiry lengthen the file.
    if (signedBytes.size() > kMaxConfigurationBytes)
        return out.error(QStringLiteral("%1 would have more than the %2 bytes the launcher takes").arg(target).arg(kMaxConfigurationBytes));
    // What is written must be what a launcher accepts.
    if (!services::SerieOf(signedBytes) || !services::ExpiryOf(signedBytes))
        return out.error(QStringLiteral("the signed values of %1 would be refused; nothing written").arg(target));

    // The fresh signature is verified against the same bytes and key before anything is written,
    // so a file that fails here never reaches the folder.
    const QByteArray signatureFile = services::SignatureFileText(SignDetached(signedBytes, *key));
    if (!services::VerifyDetached(signedBytes, signatureFile, key->publicKey()))
        return out.error(QStringLiteral("the signature just made does not verify; nothing written"));
    // Both files go through writeSiteFile, configuration first, and the first failure stops with
    // its reason.
    for (const auto& [path, content] : {std::pair(target, signedBytes),
                                        std::pair(services::SignaturePathFor(target), signatureFile)}) {
        if (const QString failure = writeSiteFile(siteDir, path, content); !failure.isEmpty())
            return out.error(failure);
    }
    if (switching)
        out.info(QStringLiteral("signed with the announced key: the announcement is removed, and launchers that accept "
                                "this file no longer accept the old key"));
    // The expiry shown is computed from the same now, so it matches the one written.
    out.info(QStringLiteral("signed %1 with serie %2%3 (public key %4)")
                 .arg(target)
                 .arg(serie)
                 .arg(validDays ? QStringLiteral(", valid until %1").arg(services::ExpiryText(now.addDays(*validDays)))
                                : QString())
                 .arg(QString::fromLatin1(services::ToBase64(key->publicKey()))));
    return 0;
}

int VerifySite(const QString& siteDir, const QString& publicKeyBase64, const Output& out)
{
    // The key is checked before the folder, so a bad key fails without the site being touched.
    const QByteArray publicKey = services::DecodePublicKey(publicKeyBase64);
    if (publicKey.isEmpty())
        return out.error(QStringLiteral("--public-key is not the base64 text of a 32-byte key"));
    if (!isDirectory(siteDir, out))
        return kExitFailure;

    const QString target = QDir(siteDir).filePath(kConfigurationFile);
    const std::optional<QByteArray> bytes = readFile(target);
    if (!bytes)
        return out.error(QStringLiteral("cannot read %1").arg(target));

    // Problems are collected rather than returned at once, so one run lists everything the
    // launcher would refuse.
    QStringList problems;
    const QString signaturePath = services::SignaturePathFor(target);
    QFile signatureFile(signaturePath);
    if (!QFileInfo(signaturePath).isFile() || !signatureFile.open(QIODevice::ReadOnly)) {
        problems << QStringLiteral("%1 is missing").arg(signaturePath);
    } else {
        // At most 1024 bytes are read; the decode check then decides whether they form a signature
        // file.
        const QByteArray signature = signatureFile.read(1024);
        if (services::DecodeSignatureFile(signature).isEmpty())
            problems << QStringLiteral("%1 is not the base64 text of a 64-byte signature").arg(signaturePath);
        else if (!services::VerifyDetached(*bytes, signature, publicKey))
            problems << QStringLiteral("the signature does not match %1 for this public key").arg(target);
    }
    const std::optional<qint64> serie = services::SerieOf(*bytes);
    if (!serie)
        problems << QStringLiteral("\"serie\" in [velmarassist] is not a decimal number");
    const std::optional<QDateTime> expiry = services::ExpiryOf(*bytes);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // nullopt marks a malformed scadenza. A valid time at or before now counts as expired, and an
    // invalid time is not checked for expiry.
    if (!expiry)
        problems << QStringLiteral("\"scadenza\" in [velmarassist] is not a UTC time YYYY-MM-DDTHH:MM:SSZ");
    else if (expiry->isValid() && *expiry <= now)
        problems << QStringLiteral("the file expired at %1 (\"scadenza\"); sign it again").arg(services::ExpiryText(*expiry));
    const std::optional<QByteArray> announced = services::AnnouncedKeyOf(*bytes);
    if (!announced)
        problems << QStringLiteral("\"chiave_successiva\" in [velmarassist] is not the base64 text of a 32-byte key");
    problems << toolProblems(siteDir, *bytes);

    // Each problem gets its own error line, then one summary line carries the failure status.
    for (const QString& problem : problems)
        out.error(problem);
    if (!problems.isEmpty())
        return out.error(QStringLiteral("%1 would be refused by the launcher").arg(siteDir));
    // Reached only when no problem was found, so expiry, announced and serie all hold values here.
    // For example, an expiry six days ahead falls inside the seven-day warning.
    if (expiry->isValid() && *expiry <= now.addDays(kExpiryWarningDays))
        out.warning(QStringLiteral("the file expires at %1, in less than a week: sign it again (sign --valid-for) "
                                   "and upload it before then")
                        .arg(services::ExpiryText(*expiry)));
    if (!announced->isEmpty())
        out.info(QStringLiteral("announces the next key %1").arg(QString::fromLatin1(services::ToBase64(*announced))));
    out.info(QStringLiteral("%1 verified (serie %2)").arg(target).arg(*serie));
    return 0;
}

int PrintSerie(const QString& siteDir, const Output& out)
{
    if (!isDirectory(siteDir, out))
        return kExitFailure;
    const QString target = QDir(siteDir).filePath(kConfigurationFile);
    const std::optional<QByteArray> bytes = readFile(target);
    if (!bytes)
        return out.error(QStringLiteral("cannot read %1").arg(target));
    // Any value SerieOf accepts is printed as a plain decimal number.
    const std::optional<qint64> serie = services::SerieOf(*bytes);
    if (!serie)
        return out.error(QStringLiteral("\"serie\" in %1 is not a decimal number").arg(target));
    out.raw(QString::number(*serie));
    return 0;
}

int RotateKey(const QString& siteDir, const QString& newKeyFile, const Output& out)
{
    if (!isDirectory(siteDir, out))
        return kExitFailure;
    const QString target = QDir(siteDir).filePath(kConfigurationFile);
    const std::optional<QByteArray> bytes = readFile(target);
    if (!bytes)
        return out.error(QStringLiteral("cannot read %1 (run make first)").arg(target));
    // A new key file is made; one that exists already (made with keygen) is announced as it is.
    const bool exists = QFileInfo::exists(newKeyFile);
    const std::optional<SecretKey> key = exists ? ReadKeyFile(newKeyFile, out) : CreateKeyFile(newKeyFile, out);
    if (!key)
        return kExitFailure;
    const QString publicKey = QString::fromLatin1(services::ToBase64(key->publicKey()));
    const QByteArray announcing = services::WithIniValue(*bytes, QStringLiteral("velmarassist"),
                                                         QStringLiteral("chiave_successiva"), publicKey);
    // The file is written unsigned; the steps printed below explain how it is signed first by the
    // old key and later by the new one.
    if (const QString failure = writeSiteFile(siteDir, target, announcing); !failure.isEmpty())
        return out.error(failure);
    QFile::remove(services::SignaturePathFor(target));  // the old signature no longer covers it
    // Printed bare on standard output so that it reads as instructions; the public key appears
    // twice, in the message and in the build option.
    out.raw(QStringLiteral(
                "%1 %2; %3 now announces it as the next key.\n"
                "Steps, in this order:\n"
                "  1. Sign with the OLD key and publish: velmar-publish sign %4 --key OLD_KEYFILE\n"
                "     Launchers that accept this file store the announced key and accept both keys.\n"
                "  2. Wait until customers have started the launcher at least once (weeks; with an expiry,\n"
                "     at least one validity period). Keep the announcement in every file you publish meanwhile.\n"
                "  3. Sign with the NEW key and publish: velmar-publish sign %4 --key %5\n"
                "     This removes the announcement; launchers that accept the file retire the old key.\n"
                "  4. Build new launchers with -DVELMAR_CONFIG_PUBLIC_KEY=%2\n"
                "Launchers that never saw step 1 refuse files signed by the new key: they need the new build.")
                .arg(exists ? QStringLiteral("Announced the key of %1,").arg(newKeyFile)
                            : QStringLiteral("Made %1, public key").arg(newKeyFile),
                     publicKey, target, siteDir, newKeyFile));
    return 0;
}

}  // namespace publish
