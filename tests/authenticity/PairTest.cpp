// The pair on disk: what readers get, and when a downloaded pair replaces the local one.

#include "support/FileFacts.h"
#include "Signer.h"

#include "services/trust/Authenticity.h"
#include "services/trust/TrustState.h"
#include "support/TempFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>


namespace {

using authtest::configuration;
using authtest::Signer;
using services::ConfigurationStatus;
using services::PairInstall;

QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

class Pair : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    QString ini() const { return folder.file("velmarassist.ini"); }
    QString sig() const { return folder.file("velmarassist.ini.sig"); }
    QString tempIni() const { return folder.file(".velmar-dl-ini"); }
    QString tempSig() const { return folder.file(".velmar-dl-sig"); }

    void writeLocal(const QByteArray& data) { write(ini(), data); write(sig(), signer.signatureFile(data)); }
    void writeDownloaded(const QByteArray& data, const QByteArray& signatureFile)
    {
        write(tempIni(), data);
        write(tempSig(), signatureFile);
    }
    // Only the pair and nothing else is left in the folder.
    QStringList entries() const { return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    testsupport::TempFolder folder;
    Signer signer;
    services::PublicKeyOverride key{signer.publicKeyBase64()};
};

TEST_F(Pair, ReadersGetOnlyAVerifiedCopy)
{
    EXPECT_EQ(services::LoadTrustedConfiguration(ini()).status, ConfigurationStatus::Missing);

    const QByteArray data = configuration("4");
    writeLocal(data);
    const services::TrustedConfiguration good = services::LoadTrustedConfiguration(ini());
    EXPECT_EQ(good.status, ConfigurationStatus::Usable);
    EXPECT_EQ(good.bytes, data);

    // A file put there by anything else, with or without a signature file beside it.
    struct Case {
        const char* name;
        std::function<void()> damage;
    } const cases[] = {
        {"one byte changed", [&] { QByteArray d = data; d[0] = '#'; write(ini(), d); }},
        {"another configuration", [&] { write(ini(), configuration("4", "Evil")); }},
        {"signature removed", [&] { QFile::remove(sig()); }},
        {"signature of 63 bytes", [&] { write(sig(), signer.signature(data).left(63).toBase64()); }},
        {"signature by another key", [&] { write(sig(), Signer(9).signatureFile(data)); }},
        {"signed, malformed serie", [&] { writeLocal(configuration("x1")); }},
    };
    for (const Case& c : cases) {
        writeLocal(data);
        c.damage();
        const services::TrustedConfiguration seen = services::LoadTrustedConfiguration(ini());
        EXPECT_EQ(seen.status, ConfigurationStatus::NotAuthentic) << c.name;
        EXPECT_TRUE(seen.bytes.isEmpty()) << c.name;
    }
}

TEST_F(Pair, AnInvalidConfiguredKeyTrustsNothing)
{
    services::PublicKeyOverride broken(QStringLiteral("not a key"));
    EXPECT_TRUE(services::SignatureRequired());
    EXPECT_TRUE(services::ConfiguredPublicKey().isEmpty());
    writeLocal(configuration("1"));
    EXPECT_EQ(services::LoadTrustedConfiguration(ini()).status, ConfigurationStatus::NotAuthentic);
}

TEST_F(Pair, WithoutAKeyTheFileIsUsedAsItIs)
{
    services::PublicKeyOverride off{QString{}};
    EXPECT_FALSE(services::SignatureRequired());
    write(ini(), "[1]\nnome=unsigned\n");
    const services::TrustedConfiguration seen = services::LoadTrustedConfiguration(ini());
    EXPECT_EQ(seen.status, ConfigurationStatus::Usable);
    EXPECT_EQ(seen.bytes, "[1]\nnome=unsigned\n");

    // The download path is not meant for this case: it refuses and leaves nothing behind.
    writeDownloaded(configuration("1"), signer.signatureFile(configuration("1")));
    EXPECT_EQ(services::InstallDownloadedPair(tempIni(), tempSig(), ini()), PairInstall::NotAuthentic);
    EXPECT_EQ(read(ini()), "[1]\nnome=unsigned\n");
    EXPECT_EQ(entries(), QStringList{"velmarassist.ini"});
}

TEST_F(Pair, AVerifiedDownloadReplacesThePair)
{
    const QByteArray first = configuration("");  // no serie at all: 0
    writeDownloaded(first, signer.signatureFile(first));
    EXPECT_EQ(services::InstallDownloadedPair(tempIni(), tempSig(), ini()), PairInstall::Installed);
    EXPECT_EQ(read(ini()), first);
    EXPECT_EQ(read(sig()), signer.signatureFile(first));
    EXPECT_EQ(entries(), (QStringList{"serie-min", "velmarassist.ini", "velmarassist.ini.sig"}));

    // Same serie again (every start fetches the same file), then a higher one.
    for (const QByteArray& next : {configuration("", "Same serie"), configuration("5", "Newer")}) {
        writeDownloaded(next, signer.signatureFile(next));
        EXPECT_EQ(services::InstallDownloadedPair(tempIni(), tempSig(), ini()), PairInstall::Installed);
        EXPECT_EQ(services::LoadTrustedConfiguration(ini()).bytes, next);
    }
    EXPECT_EQ(entries(), (QStringList{"serie-min", "velmarassist.ini", "velmarassist.ini.sig"}));
}

TEST_F(Pair, TheSamePairAgainLeavesTheLocalFilesInPlace)
{
    const QByteArray data = configuration("7");
    writeLocal(data);
    const auto inode = [](const QString& path) { return testsupport::fileIdentity(path); };
    const auto iniId = inode(ini()), sigId = inode(sig());

    writeDownloaded(data, signer.signatureFile(data));
    EXPECT_EQ(services::InstallDownloadedPair(tempIni(), tempSig(), ini()), PairInstall::Installed);
    EXPECT_EQ(inode(ini()), iniId);
    EXPECT_EQ(inode(sig()), sigId);
    EXPECT_EQ(entries(), (QStringList{"serie-min", "velmarassist.ini", "velmarassist.ini.sig"}));

    // A local configuration whose signature no longer verifies is replaced even by the same bytes.
    write(sig(), Signer(9).signatureFile(data));
    writeDownloaded(data, signer.signatureFile(data));
    EXPECT_EQ(services::InstallDownloadedPair(tempIni(), tempSig(), ini()), PairInstall::Installed);
    EXPECT_EQ(read(sig()), signer.signatureFile(data));
    EXPECT_EQ(services::LoadTrustedConfiguration(ini()).status, ConfigurationStatus::Usable);
}

TEST_F(Pair, ARefusedDownloadKeepsTheVerifiedCopy)
{
    const QByteArray local = configuration("5");
    const QByteArray fresh = configuration("6", "Fresh");
    QByteArray changed = fresh;
    changed[changed.size() - 2] = 'b';
    struct Case {
        const char* name;
        QByteArray data;
        QByteArray signatureFile;  // "-" stands for no signature file at all
    } const cases[] = {
        {"one changed byte", changed, signer.signatureFile(fresh)},
        {"signature for another file", fresh, signer.signatureFile(local)},
        {"missing signature", fresh, "-"},
        {"empty signature", fresh, ""},
        {"wrong-length signature", fresh, signer.signature(fresh).left(48).toBase64()},
        {"not base64", fresh, "%%%%"},
        {"signed by another key", fresh, Signer(9).signatureFile(fresh)},
        {"lower serie", configuration("4", "Replayed"), signer.signatureFile(configuration("4", "Replayed"))},
        {"serie left out", configuration("", "Replayed"), signer.signatureFile(configuration("", "Replayed"))},
        {"malformed serie", configuration("6x"), signer.signatureFile(configuration("6x"))},
    };
    for (const Case& c : cases) {
        writeLocal(local);
        write(tempIni(), c.data);
        if (c.signatureFile != "-")
            write(tempSig(), c.signatureFile);
        EXPECT_EQ(services::InstallDownloadedPair(tempIni(), tempSig(), ini()), PairInstall::NotAuthentic) << c.name;
        EXPECT_EQ(services::LoadTrustedConfiguration(ini()).bytes, local) << c.name;
        EXPECT_EQ(entries(), (QStringList{"velmarassist.ini", "velmarassist.ini.sig"})) << c.name;
    }
}

TEST_F(Pair, ALocalCopyThatDoesNotVerifySetsNoFloor)
{
    // A high serie in a file that is not signed by the firm must not lock out the real one.
    write(ini(), configuration("999"));
    write(sig(), Signer(9).signatureFile(configuration("999")));
    const QByteArray fresh = configuration("2");
    writeDownloaded(fresh, signer.signatureFile(fresh));
    EXPECT_EQ(services::InstallDownloadedPair(tempIni(), tempSig(), ini()), PairInstall::Installed);
    EXPECT_EQ(services::LoadTrustedConfiguration(ini()).bytes, fresh);
}

TEST_F(Pair, APairThatCannotBeMovedIntoPlaceChangesNothing)
{
    writeLocal(configuration("1"));
    // The destination's folder is gone: the rename fails after verification.
    const QString elsewhere = folder.file("gone/velmarassist.ini");
    const QByteArray fresh = configuration("2");
    writeDownloaded(fresh, signer.signatureFile(fresh));
    EXPECT_EQ(services::InstallDownloadedPair(tempIni(), tempSig(), elsewhere), PairInstall::Failed);
    EXPECT_FALSE(QFileInfo::exists(tempIni()));
    EXPECT_FALSE(QFileInfo::exists(tempSig()));
    EXPECT_EQ(services::LoadTrustedConfiguration(ini()).bytes, configuration("1"));
}

}  // namespace

// ---- The floor, expiry and key rotation -------------------------------------------------------

namespace {

// The configuration with extra lines in its [velmarassist] section.
QByteArray withLines(const QByteArray& configuration, const QByteArray& lines)
{
    QByteArray text = configuration;
    return text.replace("[velmarassist]\n", "[velmarassist]\n" + lines);
}

class Trust : public Pair {
protected:
    // Installs data signed by `by` as a downloaded pair.
    PairInstall offer(const QByteArray& data, const Signer& by)
    {
        writeDownloaded(data, by.signatureFile(data));
        return services::InstallDownloadedPair(tempIni(), tempSig(), ini());
    }
    QString floorFile() const { return folder.file("serie-min"); }
};

TEST_F(Trust, TheFloorSurvivesALostOrBrokenPair)
{
    ASSERT_EQ(offer(configuration("8"), signer), PairInstall::Installed);
    EXPECT_EQ(read(floorFile()), "8\n");

    // A crash between the two renames: the file of serie 9 beside the signature of serie 8.
    ASSERT_EQ(offer(configuration("9"), signer), PairInstall::Installed);
    write(sig(), signer.signatureFile(configuration("8")));
    EXPECT_EQ(services::LoadTrustedConfiguration(ini()).status, ConfigurationStatus::NotAuthentic);
    EXPECT_EQ(offer(configuration("1"), signer), PairInstall::NotAuthentic);
    EXPECT_EQ(offer(configuration("8"), signer), PairInstall::NotAuthentic);

    // The pair removed altogether (a cleaned folder): still no way back.
    QFile::remove(ini());
    QFile::remove(sig());
    EXPECT_EQ(offer(configuration("5"), signer), PairInstall::NotAuthentic);
    EXPECT_EQ(offer(configuration("9", "Again"), signer), PairInstall::Installed);
    EXPECT_EQ(read(floorFile()), "9\n");

    // A refused or broken floor file never lowers what the pair itself proves.
    write(floorFile(), "garbage");
    EXPECT_EQ(offer(configuration("3"), signer), PairInstall::NotAuthentic);
}

TEST_F(Trust, TheBuildFloorHoldsBeforeAnythingWasAccepted)
{
    services::MinimumSerieOverride buildFloor(100);
    EXPECT_EQ(offer(configuration("99"), signer), PairInstall::NotAuthentic);
    EXPECT_FALSE(QFileInfo::exists(ini()));
    EXPECT_FALSE(QFileInfo::exists(floorFile()));
    EXPECT_EQ(offer(configuration("100"), signer), PairInstall::Installed);
    EXPECT_EQ(read(floorFile()), "100\n");
}

TEST_F(Trust, ExpiredConfigurationsAreNotAuthentic)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QByteArray future = services::ExpiryText(now.addDays(30)).toLatin1();
    const QByteArray past = services::ExpiryText(now.addSecs(-60)).toLatin1();
    EXPECT_EQ(services::ParseExpiry(QString::fromLatin1(future)), QDateTime::fromString(future, Qt::ISODate));

    struct Case {
        QByteArray scadenza;
        PairInstall expected;
    } const cases[] = {
        {future, PairInstall::Installed},
        {"", PairInstall::Installed},
        {past, PairInstall::NotAuthentic},
        {"2099-01-01", PairInstall::NotAuthentic},                 // no time
        {"2099-01-01T00:00:00+01:00", PairInstall::NotAuthentic},  // not UTC
        {"2099-01-01 00:00:00Z", PairInstall::NotAuthentic},
        {"2099-02-30T00:00:00Z", PairInstall::NotAuthentic},       // no such day
        {"2099-01-01T24:00:00Z", PairInstall::NotAuthentic},
    };
    qint64 serie = 1;
    for (const Case& c : cases) {
        const QByteArray data = withLines(configuration(QByteArray::number(++serie)), "scadenza=" + c.scadenza + "\n");
        EXPECT_EQ(offer(data, signer), c.expected) << c.scadenza.toStdString();
    }

    // The last verified copy is used only while it has not expired itself.
    const QByteArray expiring = withLines(configuration("50"), "scadenza=" + past + "\n");
    writeLocal(expiring);
    const services::TrustedConfiguration seen = services::LoadTrustedConfiguration(ini());
    EXPECT_EQ(seen.status, ConfigurationStatus::Expired);
    EXPECT_TRUE(seen.bytes.isEmpty());
}

TEST_F(Trust, KeysAreAnnouncedSwitchedAndRetired)
{
    const Signer next(21);
    const Signer stranger(33);
    const QByteArray announcement = "chiave_successiva=" + next.publicKeyBase64().toLatin1() + "\n";

    // Signed by a key nobody announced: refused.
    EXPECT_EQ(offer(configuration("1"), next), PairInstall::NotAuthentic);

    // An announcement in a file that does not verify is ignored.
    const QByteArray forged = withLines(configuration("2"), announcement);
    writeDownloaded(forged, stranger.signatureFile(forged));
    EXPECT_EQ(services::InstallDownloadedPair(tempIni(), tempSig(), ini()), PairInstall::NotAuthentic);
    EXPECT_EQ(offer(configuration("3"), next), PairInstall::NotAuthentic);

    // Announced by the old key: from then on both keys are accepted.
    ASSERT_EQ(offer(withLines(configuration("4"), announcement), signer), PairInstall::Installed);
    ASSERT_EQ(offer(withLines(configuration("5"), announcement), next), PairInstall::Installed);
    EXPECT_EQ(services::LoadTrustedConfiguration(ini()).status, ConfigurationStatus::Usable);
    ASSERT_EQ(offer(withLines(configuration("6"), announcement), signer), PairInstall::Installed);

    // Signed by the new key without the announcement: the old key is retired.
    ASSERT_EQ(offer(configuration("7"), next), PairInstall::Installed);
    EXPECT_EQ(offer(configuration("8"), signer), PairInstall::NotAuthentic);
    writeLocal(configuration("8"));  // a local pair signed by the old key no longer counts either
    EXPECT_EQ(services::LoadTrustedConfiguration(ini()).status, ConfigurationStatus::NotAuthentic);
    EXPECT_EQ(offer(configuration("9"), next), PairInstall::Installed);

    // A launcher built with another key ignores this folder's key state.
    {
        services::PublicKeyOverride rebuilt(stranger.publicKeyBase64());
        EXPECT_EQ(offer(configuration("10"), stranger), PairInstall::Installed);
        EXPECT_EQ(offer(configuration("11"), next), PairInstall::NotAuthentic);
    }
}

TEST_F(Trust, AMalformedAnnouncementIsRefusedAndAnUnsignedBuildKeepsNoState)
{
    const QByteArray bad = withLines(configuration("2"), "chiave_successiva=AAAA\n");
    EXPECT_EQ(offer(bad, signer), PairInstall::NotAuthentic);

    services::PublicKeyOverride off{QString{}};
    write(ini(), withLines(configuration("3"), "chiave_successiva=" + Signer(21).publicKeyBase64().toLatin1() + "\n"));
    EXPECT_EQ(services::LoadTrustedConfiguration(ini()).status, ConfigurationStatus::Usable);
    EXPECT_EQ(entries(), QStringList{"velmarassist.ini"});
}

}  // namespace
