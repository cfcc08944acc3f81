#include "Site.h"

#include "Keys.h"
#include "Output.h"
#include "Sections.h"

#include "platform/Messages.h"
#include "services/Authenticity.h"
#include "services/IniEdit.h"
#include "services/IniIndex.h"
#include "services/ToolFileChecks.h"
#include "services/Versione.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <algorithm>

namespace publish {
namespace {

constexpr qint64 kMaxConfigurationBytes = 4 * 1024 * 1024;

// The version reader tells what it could not find through a message box; here it becomes the
// text of a warning line.
class MessageCapture final : public platform::MessageService {
public:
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
    QByteArray bytes = file.read(kMaxConfigurationBytes + 1);
    if (bytes.size() > kMaxConfigurationBytes)
        return std::nullopt;
    return bytes;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);  // a temporary beside path, renamed over it on commit
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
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
        if (!services::IsWellFormedSha256(sha))
            problems << QStringLiteral("%1: no well-formed \"sha256\" (the launcher refuses %2)").arg(where, exe);
        else if (!QFileInfo(path).isFile())
            problems << QStringLiteral("%1: tool file %2 is not in the site folder").arg(where, exe);
        else if (!services::MatchesSha256(path, sha))
            problems << QStringLiteral("%1: %2 does not match its \"sha256\"").arg(where, exe);
    }
    return problems;
}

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
    const std::optional<SiteDescription> site = ReadSections(dir.filePath(kSectionsFile), out);
    if (!site)
        return kExitFailure;

    // Every tool must be there before anything is written.
    for (const ToolSection& tool : site->tools) {
        if (!QFileInfo(dir.filePath(tool.eseguibile)).isFile())
            return out.error(QStringLiteral("[%1]: tool file %2 not found in %3; nothing written")
                                 .arg(tool.number).arg(tool.eseguibile, siteDir));
    }

    const QString target = dir.filePath(kConfigurationFile);
    const std::optional<QByteArray> previous = readFile(target);
    // The serie goes on from the file being replaced, so that the next "sign" counts past it.
    const std::optional<qint64> previousSerie = previous ? services::SerieOf(*previous) : std::optional<qint64>(0);

    QString text = QStringLiteral("; Written by velmar-publish make from sections.ini: change that file, then run\n"
                                  "; make and sign again rather than editing this one.\n\n");
    text += QStringLiteral("[velmarassist]\nversione=%1\n").arg(site->launcherVersion);
    if (previousSerie && *previousSerie > 0)
        text += QStringLiteral("serie=%1\n").arg(*previousSerie);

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
        if (sha.isEmpty())
            return out.error(QStringLiteral("[%1]: cannot read %2; nothing written").arg(tool.number).arg(path));
        text += QStringLiteral("\n[%1]\nnome=%2\neseguibile=%3\nversione=%4\nsha256=%5\n")
                    .arg(QString::number(tool.number), tool.nome, tool.eseguibile, version, sha);
    }

    const QByteArray bytes = text.toUtf8();
    if (previous && *previous == bytes) {
        out.info(QStringLiteral("%1 is unchanged").arg(target));
        return 0;
    }
    if (!writeFile(target, bytes))
        return out.error(QStringLiteral("cannot write %1").arg(target));
    // The old signature cannot cover the new file; leaving it would only mislead.
    QFile::remove(services::SignaturePathFor(target));
    out.info(QStringLiteral("wrote %1 (%2 tool sections); sign it before publishing").arg(target).arg(site->tools.size()));
    return 0;
}

int SignSite(const QString& siteDir, const QString& keyFile, const std::optional<QString>& explicitSerie,
             const Output& out)
{
    if (!isDirectory(siteDir, out))
        return kExitFailure;
    std::optional<qint64> wanted;
    if (explicitSerie) {
        const QByteArray probe = "[velmarassist]\nserie=" + explicitSerie->toUtf8() + "\n";
        wanted = services::SerieOf(probe);
        if (!wanted || *wanted == 0)
            return out.error(QStringLiteral("--serie %1 is not a decimal number from 1 to 18 digits").arg(*explicitSerie));
    }
    const std::optional<SecretKey> key = ReadKeyFile(keyFile, out);
    if (!key)
        return kExitFailure;

    const QString target = QDir(siteDir).filePath(kConfigurationFile);
    const std::optional<QByteArray> bytes = readFile(target);
    if (!bytes)
        return out.error(QStringLiteral("cannot read %1 (run make first)").arg(target));
    const QStringList problems = toolProblems(siteDir, *bytes);
    if (!problems.isEmpty())
        return out.error(QStringLiteral("not signed: %1").arg(problems.front()));

    const std::optional<qint64> current = services::SerieOf(*bytes);
    if (!current && !wanted)
        return out.error(QStringLiteral("%1 has a malformed \"serie\"; give one with --serie").arg(target));
    qint64 serie = 0;
    if (wanted) {
        serie = *wanted;
        if (current && serie < *current)
            out.warning(QStringLiteral("serie %1 is lower than the file's %2: launchers that hold the newer file "
                                       "refuse this one")
                            .arg(serie).arg(*current));
    } else {
        serie = std::max(*current + 1, QDateTime::currentSecsSinceEpoch());
    }

    const QByteArray signedBytes =
        services::WithIniValue(*bytes, QStringLiteral("velmarassist"), QStringLiteral("serie"), QString::number(serie));
    const QByteArray signatureFile = services::SignatureFileText(SignDetached(signedBytes, *key));
    if (!services::VerifyDetached(signedBytes, signatureFile, key->publicKey()))
        return out.error(QStringLiteral("the signature just made does not verify; nothing written"));
    if (!writeFile(target, signedBytes) || !writeFile(services::SignaturePathFor(target), signatureFile))
        return out.error(QStringLiteral("cannot write %1 and its signature").arg(target));
    out.info(QStringLiteral("signed %1 with serie %2 (public key %3)")
                 .arg(target)
                 .arg(serie)
                 .arg(QString::fromLatin1(services::ToBase64(key->publicKey()))));
    return 0;
}

int VerifySite(const QString& siteDir, const QString& publicKeyBase64, const Output& out)
{
    const QByteArray publicKey = services::DecodePublicKey(publicKeyBase64);
    if (publicKey.isEmpty())
        return out.error(QStringLiteral("--public-key is not the base64 text of a 32-byte key"));
    if (!isDirectory(siteDir, out))
        return kExitFailure;

    const QString target = QDir(siteDir).filePath(kConfigurationFile);
    const std::optional<QByteArray> bytes = readFile(target);
    if (!bytes)
        return out.error(QStringLiteral("cannot read %1").arg(target));

    QStringList problems;
    const QString signaturePath = services::SignaturePathFor(target);
    QFile signatureFile(signaturePath);
    if (!QFileInfo(signaturePath).isFile() || !signatureFile.open(QIODevice::ReadOnly)) {
        problems << QStringLiteral("%1 is missing").arg(signaturePath);
    } else {
        const QByteArray signature = signatureFile.read(1024);
        if (services::DecodeSignatureFile(signature).isEmpty())
            problems << QStringLiteral("%1 is not the base64 text of a 64-byte signature").arg(signaturePath);
        else if (!services::VerifyDetached(*bytes, signature, publicKey))
            problems << QStringLiteral("the signature does not match %1 for this public key").arg(target);
    }
    const std::optional<qint64> serie = services::SerieOf(*bytes);
    if (!serie)
        problems << QStringLiteral("\"serie\" in [velmarassist] is not a decimal number");
    problems << toolProblems(siteDir, *bytes);

    for (const QString& problem : problems)
        out.error(problem);
    if (!problems.isEmpty())
        return out.error(QStringLiteral("%1 would be refused by the launcher").arg(siteDir));
    out.info(QStringLiteral("%1 verified (serie %2)").arg(target).arg(*serie));
    return 0;
}

}  // namespace publish
