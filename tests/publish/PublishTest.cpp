// velmar-publish as a program: a fixture site with a Windows tool that carries a version
// resource and a script that carries none, made, signed and verified; then its error cases.

#include "services/trust/Authenticity.h"
#include "services/ini/IniEdit.h"
#include "services/ini/IniIndex.h"
#include "services/transfer/ToolFileChecks.h"
#include "support/TempFolder.h"
#include "versione/PeWriter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <sodium.h>

#include <functional>

namespace {

struct Outcome {
    int exitCode = -1;
    QString out;
    QString err;
    QStringList errLines() const { return err.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
};

Outcome publish(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral(VELMAR_PUBLISH_PROGRAM), args);
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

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

const QByteArray kSections = "; fixture site\n[velmarassist]\nversione=4.0.0\n\n[1]\nnome=Help Desk\neseguibile=help.exe\n\n"
                             "[3]\nnome=Chat\neseguibile=chat.sh\n";

// A site folder with sections.ini, a versioned Windows tool and a script.
class Site : public ::testing::Test {
public:  // the case tables prepare the fixture through these
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(site()));
        write(file("sections.ini"), kSections);
        const pefixture::PeFile pe = pefixture::buildVersionedPe(pefixture::makeFixed(3, 5, 8, 4));
        write(file("help.exe"), QByteArray(reinterpret_cast<const char*>(pe.bytes.data()),
                                           static_cast<qsizetype>(pe.bytes.size())));
        write(file("chat.sh"), "#!/bin/sh\necho chat\n");
    }

    QString site() const { return folder.file("site"); }
    QString file(const QString& name) const { return site() + QLatin1Char('/') + name; }
    QString ini() const { return file("velmarassist.ini"); }
    QString key() const { return folder.file("firm.key"); }

    // keygen; returns the printed public key.
    QString makeKey()
    {
        const Outcome r = publish({"keygen", key()});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return r.out.trimmed();
    }

    // Adds lines to [velmarassist] of the signed file and signs it again with the fixture's key,
    // as a hand edit followed by an outside signer would.
    void resign(const QByteArray& lines)
    {
        QByteArray bytes = read(ini());
        bytes.replace("[velmarassist]\n", "[velmarassist]\n" + lines);
        write(ini(), bytes);
        const QByteArray secret = QByteArray::fromBase64(read(key()).trimmed());
        ASSERT_EQ(secret.size(), crypto_sign_SECRETKEYBYTES);
        unsigned char signature[crypto_sign_BYTES];
        crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(bytes.constData()),
                             static_cast<unsigned long long>(bytes.size()),
                             reinterpret_cast<const unsigned char*>(secret.constData()));
        write(services::SignaturePathFor(ini()),
              QByteArray(reinterpret_cast<const char*>(signature), sizeof signature).toBase64() + "\n");
    }

    testsupport::TempFolder folder;
};

TEST_F(Site, MakeSignVerifyRoundTrip)
{
    // keygen: owner-only file, the public key in the build setting's form, and pubkey agrees.
    const QString publicKey = makeKey();
    EXPECT_EQ(services::DecodePublicKey(publicKey).size(), 32) << publicKey.toStdString();
    EXPECT_EQ(QFileInfo(key()).permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
              QFileDevice::Permissions());
    EXPECT_EQ(publish({"pubkey", key()}).out.trimmed(), publicKey);

    // make: versions and digests; a warning for the script only.
    Outcome r = publish({"make", site()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    ASSERT_EQ(r.errLines().size(), 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("warning") && r.err.contains("chat.sh") && r.err.contains("No version information available"))
        << r.err.toStdString();
    const QByteArray made = read(ini());
    auto value = [&](const char16_t* section, const char16_t* key) { return services::ReadIniText(made, section, key); };
    EXPECT_EQ(value(u"velmarassist", u"versione"), "4.0.0");
    EXPECT_EQ(value(u"1", u"nome"), "Help Desk");
    EXPECT_EQ(value(u"1", u"eseguibile"), "help.exe");
    EXPECT_EQ(value(u"1", u"versione"), "3.5.8.4");
    EXPECT_EQ(value(u"1", u"sha256"), services::FileSha256(file("help.exe")));
    EXPECT_EQ(value(u"1", u"dimensione"), QString::number(QFileInfo(file("help.exe")).size()));
    EXPECT_TRUE(made.contains("[3]") && value(u"3", u"versione").isEmpty());
    EXPECT_EQ(value(u"3", u"sha256"), services::FileSha256(file("chat.sh")));
    EXPECT_FALSE(made.contains("[2]"));
    EXPECT_FALSE(QFileInfo::exists(services::SignaturePathFor(ini())));

    // An unsigned site does not verify.
    r = publish({"verify", site(), "--public-key", publicKey});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("velmarassist.ini.sig is missing")) << r.err.toStdString();

    // sign, then check the signature with libsodium directly and with the launcher's module.
    r = publish({"sign", site(), "--key", key()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QByteArray signedBytes = read(ini());
    const std::optional<qint64> serie = services::SerieOf(signedBytes);
    ASSERT_TRUE(serie && *serie > 0);
    const QByteArray signature = QByteArray::fromBase64(read(services::SignaturePathFor(ini())).trimmed());
    const QByteArray rawKey = QByteArray::fromBase64(publicKey.toLatin1());
    ASSERT_EQ(signature.size(), crypto_sign_BYTES);
    ASSERT_GE(sodium_init(), 0);
    EXPECT_EQ(crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.constData()),
                                          reinterpret_cast<const unsigned char*>(signedBytes.constData()),
                                          static_cast<unsigned long long>(signedBytes.size()),
                                          reinterpret_cast<const unsigned char*>(rawKey.constData())),
              0);
    {
        services::PublicKeyOverride launcherKey(publicKey);
        EXPECT_EQ(services::LoadTrustedConfiguration(ini()).status, services::ConfigurationStatus::Usable);
    }
    r = publish({"verify", site(), "--public-key", publicKey});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    r = publish({"serie", site()});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out.trimmed(), QString::number(*serie)) << "printed alone, for the build setting";

    // make on an unchanged site keeps the signed pair; a second sign counts on.
    r = publish({"make", site()});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(read(ini()), signedBytes);
    EXPECT_TRUE(QFileInfo::exists(services::SignaturePathFor(ini())));
    r = publish({"sign", site(), "--key", key()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_GT(*services::SerieOf(read(ini())), *serie);
    r = publish({"sign", site(), "--key", key(), "--serie", "42"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(services::SerieOf(read(ini())), 42);
    EXPECT_TRUE(r.err.contains("lower")) << "a lowered serie is warned about";

    // An expiry: written by sign, warned about by verify when less than a week is left, and
    // dropped (with a warning) by a sign that does not ask for one.
    r = publish({"sign", site(), "--key", key(), "--valid-for", "3"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const std::optional<QDateTime> expiry = services::ExpiryOf(read(ini()));
    ASSERT_TRUE(expiry && expiry->isValid());
    EXPECT_NEAR(QDateTime::currentDateTimeUtc().secsTo(*expiry), 3 * 86400, 60);
    r = publish({"verify", site(), "--public-key", publicKey});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("warning") && r.err.contains("in less than a week")) << r.err.toStdString();
    ASSERT_EQ(publish({"sign", site(), "--key", key(), "--valid-for", "30"}).exitCode, 0);
    r = publish({"verify", site(), "--public-key", publicKey});
    EXPECT_FALSE(r.err.contains("warning")) << r.err.toStdString();
    ASSERT_EQ(publish({"make", site()}).exitCode, 0);
    EXPECT_TRUE(QFileInfo::exists(services::SignaturePathFor(ini()))) << "make keeps the expiry of an unchanged site";
    r = publish({"sign", site(), "--key", key()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("scadenza")) << r.err.toStdString();
    EXPECT_FALSE(services::ExpiryOf(read(ini()))->isValid());

    // A changed tool makes a new file, which drops the old signature until signed again.
    const std::optional<qint64> lastSerie = services::SerieOf(read(ini()));
    write(file("chat.sh"), "#!/bin/sh\necho chat 2\n");
    ASSERT_EQ(publish({"make", site()}).exitCode, 0);
    EXPECT_EQ(services::SerieOf(read(ini())), lastSerie) << "make keeps the serie";
    EXPECT_FALSE(QFileInfo::exists(services::SignaturePathFor(ini())));
}

TEST_F(Site, VerifySaysWhatIsWrong)
{
    const QString publicKey = makeKey();
    const QString otherKey = QString::fromLatin1(QByteArray(32, '\x11').toBase64());
    struct Case {
        const char* name;
        std::function<void(Site&)> damage;
        QString publicKey;
        const char* says;
    } const cases[] = {
        {"one changed byte", [](Site& s) { QByteArray b = read(s.ini()); b.replace("Help Desk", "Help Desc"); write(s.ini(), b); },
         publicKey, "signature does not match"},
        {"another key", [](Site&) {}, otherKey, "signature does not match"},
        {"missing signature", [](Site& s) { QFile::remove(services::SignaturePathFor(s.ini())); }, publicKey,
         "velmarassist.ini.sig is missing"},
        {"malformed signature", [](Site& s) { write(services::SignaturePathFor(s.ini()), "abc\n"); }, publicKey,
         "not the base64 text of a 64-byte signature"},
        {"tool changed after signing", [](Site& s) { write(s.file("chat.sh"), "#!/bin/sh\necho CHAT\n"); }, publicKey,
         "[3]: chat.sh does not match its \"sha256\""},
        {"tool of another size", [](Site& s) { write(s.file("chat.sh"), "#!/bin/sh\necho chat!\n"); }, publicKey,
         "[3]: chat.sh has 21 bytes, not its \"dimensione\" 20"},
        {"expired", [](Site& s) { s.resign("scadenza=2020-01-01T00:00:00Z\n"); }, publicKey, "the file expired at 2020-01-01T00:00:00Z"},
        {"malformed expiry", [](Site& s) { s.resign("scadenza=domani\n"); }, publicKey, "\"scadenza\" in [velmarassist] is not a UTC time"},
        {"malformed announcement", [](Site& s) { s.resign("chiave_successiva=AAAA\n"); }, publicKey,
         "\"chiave_successiva\" in [velmarassist] is not the base64 text"},
        {"tool missing", [](Site& s) { QFile::remove(s.file("help.exe")); }, publicKey,
         "[1]: tool file help.exe is not in the site folder"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(publish({"make", site()}).exitCode, 0);
        ASSERT_EQ(publish({"sign", site(), "--key", key()}).exitCode, 0);
        c.damage(*this);
        const Outcome r = publish({"verify", site(), "--public-key", c.publicKey});
        EXPECT_EQ(r.exitCode, 1) << c.name;
        EXPECT_TRUE(r.err.contains(QLatin1String(c.says))) << c.name << ": " << r.err.toStdString();
        SetUp();  // the fixture's files as they were
    }
}

TEST_F(Site, SignRefusesASiteTheLauncherWouldRefuse)
{
    makeKey();
    ASSERT_EQ(publish({"make", site()}).exitCode, 0);
    QByteArray bytes = read(ini());
    bytes.replace("sha256=", "sha=");
    write(ini(), bytes);
    const Outcome r = publish({"sign", site(), "--key", key()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("no well-formed \"sha256\"")) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(services::SignaturePathFor(ini())));
}

TEST_F(Site, BadInputIsOneLineAndANonZeroExit)
{
    struct Case {
        const char* name;
        std::function<void(Site&)> prepare;
        QStringList args;  // "SITE" and "KEY" stand for the fixture's paths
        int exitCode;
        const char* says;
    } const cases[] = {
        {"no command", nullptr, {}, 2, "Usage"},
        {"unknown command", nullptr, {"publish"}, 2, "unknown command publish"},
        {"unknown option", nullptr, {"make", "SITE", "--force"}, 2, "unknown option --force"},
        {"two folders", nullptr, {"make", "SITE", "SITE"}, 2, "exactly one SITE_DIR"},
        {"site is not a folder", nullptr, {"make", "SITE/nowhere"}, 1, "is not a folder"},
        {"no sections file", [](Site& s) { QFile::remove(s.file("sections.ini")); }, {"make", "SITE"}, 1,
         "cannot read"},
        {"missing tool", [](Site& s) { QFile::remove(s.file("chat.sh")); }, {"make", "SITE"}, 1,
         "[3]: tool file chat.sh not found"},
        {"stray line", [](Site& s) { write(s.file("sections.ini"), kSections + "eseguibile\n"); }, {"make", "SITE"}, 1,
         "sections.ini line 12: not a [section] header"},
        {"unknown section", [](Site& s) { write(s.file("sections.ini"), kSections + "[11]\nnome=x\n"); },
         {"make", "SITE"}, 1, "unknown section [11]"},
        {"section with a leading zero", [](Site& s) { write(s.file("sections.ini"), kSections + "[01]\nnome=x\n"); },
         {"make", "SITE"}, 1, "unknown section [01]"},
        {"unknown key", [](Site& s) { write(s.file("sections.ini"), kSections + "versione=1.0\n"); }, {"make", "SITE"}, 1,
         "unknown key \"versione\" in [3]"},
        {"section twice", [](Site& s) { write(s.file("sections.ini"), kSections + "[1]\nnome=x\neseguibile=chat.sh\n"); },
         {"make", "SITE"}, 1, "section [1] given twice"},
        {"key twice", [](Site& s) { write(s.file("sections.ini"), kSections + "nome=y\n"); }, {"make", "SITE"}, 1,
         "key \"nome\" given twice in [3]"},
        {"no launcher version", [](Site& s) { write(s.file("sections.ini"), "[1]\nnome=x\neseguibile=help.exe\n"); },
         {"make", "SITE"}, 1, "no [velmarassist] section"},
        {"tool name with a path", [](Site& s) { write(s.file("sections.ini"), "[velmarassist]\nversione=4.0.0\n[1]\nnome=x\neseguibile=../help.exe\n"); },
         {"make", "SITE"}, 1, "[1] needs \"eseguibile\", a plain file name"},
        {"tool named like the configuration", [](Site& s) { write(s.file("sections.ini"), "[velmarassist]\nversione=4.0.0\n[2]\nnome=x\neseguibile=VelmarAssist.ini\n"); },
         {"make", "SITE"}, 1, "[2]: \"VelmarAssist.ini\" is the name of a site file"},
        {"sign without a key option", nullptr, {"sign", "SITE"}, 2, "needs --key"},
        {"unreadable key", nullptr, {"sign", "SITE", "--key", "KEY"}, 1, "cannot read the key file"},
        {"key of the wrong size", [](Site& s) { write(s.key(), QByteArray(32, 'k').toBase64() + "\n"); },
         {"sign", "SITE", "--key", "KEY"}, 1, "holds 32 bytes; a secret key has 64"},
        {"key that is not base64", [](Site& s) { write(s.key(), "-----BEGIN PRIVATE KEY-----\n"); },
         {"sign", "SITE", "--key", "KEY"}, 1, "not one line of base64"},
        {"key whose halves differ", [](Site& s) { write(s.key(), QByteArray(64, 'k').toBase64() + "\n"); },
         {"sign", "SITE", "--key", "KEY"}, 1, "does not match its seed"},
        {"sign before make", [](Site& s) { s.makeKey(); }, {"sign", "SITE", "--key", "KEY"}, 1, "run make first"},
        {"malformed serie option", nullptr, {"sign", "SITE", "--key", "KEY", "--serie", "-3"}, 1,
         "--serie -3 is not a decimal number"},
        {"keygen over an existing file", [](Site& s) { write(s.key(), "keep me\n"); }, {"keygen", "KEY"}, 1,
         "already exists"},
        {"verify without a key option", nullptr, {"verify", "SITE"}, 2, "needs --public-key"},
        {"verify with a short key", nullptr, {"verify", "SITE", "--public-key", "AAAA"}, 1,
         "--public-key is not the base64 text of a 32-byte key"},
    };
    for (const Case& c : cases) {
        QDir(site()).removeRecursively();
        QFile::remove(key());
        SetUp();
        if (c.prepare)
            c.prepare(*this);
        const QByteArray keyBefore = read(key());
        QStringList args;
        for (const QString& a : c.args)
            args << QString(a).replace("SITE", site()).replace("KEY", key());
        const Outcome r = publish(args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name << ": " << r.err.toStdString();
        if (QLatin1String(c.says) != QLatin1String("Usage")) {
            EXPECT_EQ(r.errLines().size(), 1) << c.name << ": " << r.err.toStdString();
        }
        EXPECT_TRUE(r.err.contains(QLatin1String(c.says))) << c.name << ": " << r.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(ini())) << c.name << ": nothing written";
        EXPECT_EQ(read(key()), keyBefore) << c.name << ": the key file untouched";
    }
}

TEST_F(Site, SignNeverWritesASerieTheLauncherWouldRefuse)
{
    makeKey();
    ASSERT_EQ(publish({"make", site()}).exitCode, 0);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    struct Case {
        const char* name;
        QStringList extra;
        int exitCode;
        const char* says;
    } const cases[] = {
        {"18 nines", {"--serie", "999999999999999999"}, 1, "more than a year ahead"},
        {"two years ahead", {"--serie", QString::number(now + 2 * 365 * 86400)}, 1, "more than a year ahead"},
        {"19 digits", {"--serie", "1000000000000000000"}, 1, "not a decimal number from 1 to 18 digits"},
        {"no validity", {"--valid-for", "0"}, 1, "--valid-for 0 is not a number of days"},
    };
    const QByteArray before = read(ini());
    for (const Case& c : cases) {
        const Outcome r = publish(QStringList{"sign", site(), "--key", key()} + c.extra);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name;
        EXPECT_TRUE(r.err.contains(QLatin1String(c.says))) << c.name << ": " << r.err.toStdString();
        EXPECT_EQ(read(ini()), before) << c.name;
        EXPECT_FALSE(QFileInfo::exists(services::SignaturePathFor(ini()))) << c.name;
    }

    // Forced, the highest serie is written; the next ordinary sign cannot go past it and says so.
    Outcome r = publish({"sign", site(), "--key", key(), "--serie", "999999999999999999", "--force"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(services::SerieOf(read(ini())), 999999999999999999LL);
    const QByteArray forced = read(ini());
    r = publish({"sign", site(), "--key", key()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("cannot grow within 18 digits")) << r.err.toStdString();
    EXPECT_EQ(read(ini()), forced);
}

TEST_F(Site, NothingIsWrittenThroughALink)
{
    const QString outside = folder.file("elsewhere.txt");
    write(outside, "not the site's\n");
    makeKey();
    ASSERT_TRUE(QFile::link(outside, ini()));
    Outcome r = publish({"make", site()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("is a symbolic link")) << r.err.toStdString();
    EXPECT_EQ(read(outside), "not the site's\n");

    QFile::remove(ini());
    ASSERT_EQ(publish({"make", site()}).exitCode, 0);
    ASSERT_TRUE(QFile::link(outside, services::SignaturePathFor(ini())));
    r = publish({"sign", site(), "--key", key()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("is a symbolic link")) << r.err.toStdString();
    EXPECT_EQ(read(outside), "not the site's\n");
}

TEST_F(Site, ToolsTheLauncherCannotFetchAreRefused)
{
    // A sparse file just over the launcher's 2 GiB limit: no disk space, no digest read.
    {
        QFile big(file("chat.sh"));
        ASSERT_TRUE(big.open(QIODevice::ReadWrite));
        ASSERT_TRUE(big.resize(qint64(1) << 31));
    }
    const Outcome r = publish({"make", site()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("more than the 2147483647 the launcher can fetch")) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(ini()));
}

TEST_F(Site, RotateAnnouncesTheNextKeyAndSigningWithItRetiresTheOld)
{
    const QString oldKey = makeKey();
    ASSERT_EQ(publish({"make", site()}).exitCode, 0);
    ASSERT_EQ(publish({"sign", site(), "--key", key()}).exitCode, 0);

    const QString newKeyFile = folder.file("next.key");
    Outcome r = publish({"rotate", site(), "--new-key", newKeyFile});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString newKey = publish({"pubkey", newKeyFile}).out.trimmed();
    EXPECT_TRUE(r.out.contains(newKey) && r.out.contains("OLD key") && r.out.contains("NEW key")) << r.out.toStdString();
    EXPECT_EQ(services::ReadIniText(read(ini()), u"velmarassist", u"chiave_successiva"), newKey);
    EXPECT_FALSE(QFileInfo::exists(services::SignaturePathFor(ini())));

    // Step 1: signed with the old key, the announcement is published; make keeps it.
    ASSERT_EQ(publish({"sign", site(), "--key", key()}).exitCode, 0);
    ASSERT_EQ(publish({"make", site()}).exitCode, 0);
    r = publish({"verify", site(), "--public-key", oldKey});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("announces the next key " + newKey)) << r.out.toStdString();

    // Step 3: signed with the new key, the announcement goes.
    r = publish({"sign", site(), "--key", newKeyFile});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("no longer accept the old key")) << r.out.toStdString();
    EXPECT_TRUE(services::ReadIniText(read(ini()), u"velmarassist", u"chiave_successiva").isEmpty());
    EXPECT_EQ(publish({"verify", site(), "--public-key", newKey}).exitCode, 0);
    EXPECT_EQ(publish({"verify", site(), "--public-key", oldKey}).exitCode, 1);
}

TEST(PublishHelp, EveryCommandExplainsItself)
{
    for (const char* command : {"keygen", "pubkey", "make", "sign", "verify", "serie", "rotate"}) {
        const Outcome r = publish({command, "--help"});
        EXPECT_EQ(r.exitCode, 0) << command;
        EXPECT_TRUE(r.out.startsWith(QStringLiteral("Usage: velmar-publish %1").arg(QLatin1String(command)))) << command;
    }
    EXPECT_TRUE(publish({"make", "--help"}).out.contains("eseguibile=")) << "make --help documents sections.ini";
    EXPECT_EQ(publish({"--help"}).exitCode, 0);
}

TEST(PublishSample, TheSampleSiteDescriptionMakesItsConfiguration)
{
    // make on a copy of the bundled site gives the names, files and versions of the committed
    // configuration, with the digests of the sample tools added.
    testsupport::TempFolder folder;
    const QDir source(QStringLiteral(VELMAR_SOURCE_DIR "/site"));
    for (const QString& name : source.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(source.filePath(name), folder.file(name))) << name.toStdString();
    const QByteArray committed = read(folder.file("velmarassist.ini"));
    QFile::remove(folder.file("velmarassist.ini"));

    const Outcome r = publish({"make", folder.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QByteArray made = read(folder.file("velmarassist.ini"));
    const services::IniListing madeSections = services::ListIni(made);
    const services::IniListing expected = services::ListIni(committed);
    ASSERT_EQ(madeSections.sections.size(), expected.sections.size());
    for (std::size_t i = 0; i < expected.sections.size(); ++i) {
        const QString name = expected.sections[i].name;
        EXPECT_EQ(madeSections.sections[i].name, name);
        for (const char16_t* key : {u"nome", u"eseguibile", u"versione"})
            EXPECT_EQ(services::ReadIniText(made, name, key), services::ReadIniText(committed, name, key))
                << name.toStdString();
        if (name != QLatin1String("velmarassist")) {
            EXPECT_EQ(services::ReadIniText(made, name, u"sha256"),
                      services::FileSha256(folder.file(services::ReadIniText(made, name, u"eseguibile"))));
        }
    }
}

}  // namespace
