// The pair on disk: what readers get, and when a downloaded pair replaces the local one.

#include "Signer.h"

#include "services/Authenticity.h"
#include "support/FileFacts.h"
#include "support/TempFolder.h"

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
    EXPECT_EQ(entries(), (QStringList{"velmarassist.ini", "velmarassist.ini.sig"}));

    // Same serie again (every start fetches the same file), then a higher one.
    for (const QByteArray& next : {configuration("", "Same serie"), configuration("5", "Newer")}) {
        writeDownloaded(next, signer.signatureFile(next));
        EXPECT_EQ(services::InstallDownloadedPair(tempIni(), tempSig(), ini()), PairInstall::Installed);
        EXPECT_EQ(services::LoadTrustedConfiguration(ini()).bytes, next);
    }
    EXPECT_EQ(entries(), (QStringList{"velmarassist.ini", "velmarassist.ini.sig"}));
}

TEST_F(Pair, TheSamePairAgainLeavesTheLocalFilesInPlace)
{
    const QByteArray data = configuration("7");
    writeLocal(data);
    const auto inode = testsupport::fileIdentity;
    const auto iniId = inode(ini()), sigId = inode(sig());

    writeDownloaded(data, signer.signatureFile(data));
    EXPECT_EQ(services::InstallDownloadedPair(tempIni(), tempSig(), ini()), PairInstall::Installed);
    EXPECT_EQ(inode(ini()), iniId);
    EXPECT_EQ(inode(sig()), sigId);
    EXPECT_EQ(entries(), (QStringList{"velmarassist.ini", "velmarassist.ini.sig"}));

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
