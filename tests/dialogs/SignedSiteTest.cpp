// A launcher built with a public key against a loopback site: a signed site starts up and
// launches its tool; every kind of configuration that does not verify, or that is older than
// the local one, is refused with its message and the last verified copy stays in force; a tool
// without a signed digest, or whose bytes differ from it, is never started.

#include "LaunchFixture.h"

#include "authenticity/Signer.h"
#include "launcher/forms/Form1.h"
#include "launcher/context/Sites.h"
#include "launcher/toollaunch/ToolDownload.h"
#include "launcher/toollaunch/ToolLaunch.h"
#include "platform/Environment.h"
#include "launcher/config/Configuration.h"
#include "services/trust/Authenticity.h"
#include "services/trust/TrustState.h"

#include <QCryptographicHash>
#include <QListWidget>

#include <functional>
#include <optional>

namespace launchtest {
namespace {

using testsupport::ModalDriver;
using testsupport::readFile;

// Checks a launcher that trusts only configurations signed with the test key from `signer`, using
// a loopback site. `siteIni` builds configuration text and `serve` publishes it, with or without a
// signature file. Each test then seeds the data folder through `writeIni`/`writeLocal` if needed,
// calls `startUp` for a fresh `Form1` and `Form_Load`, and may call `clickHelp` to launch the HELP
// tool. The order matters: serve before `startUp`, and `server.clearLog()` before `clickHelp`, so
// `requests()` holds only what the launch asked for. The results show in the shared `messages`,
// `shell` and data-folder files.
const QByteArray kTool = "#!/bin/sh\necho signed tool\n";
const QByteArray kOldTool = "#!/bin/sh\necho earlier tool\n";

// Returns the SHA-256 as lowercase hex, the form `siteIni` writes into `sha256=`, so a digest made
// here from the same bytes the site serves is the one the launcher must match.
QByteArray sha256Hex(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// A configuration with the given serie and HELP caption whose section "1" names help.sh with
// the digest and size given ("" and -1 leave the keys out); extra lines go to [velmarassist].
QByteArray siteIni(int serie, const QByteArray& caption, const QByteArray& sha, qsizetype size = kTool.size(),
                   const QByteArray& extra = {})
{
    // Example: `siteIni(7, "Aiuto", d)` gives serie=7, then `[1]` with nome=Aiuto,
    // eseguibile=help.sh, an empty versione, sha256=d and dimensione equal to `kTool.size()`. The
    // `extra` lines go before `[1]`, so they land in `[velmarassist]`; the expiry test uses this
    // for `scadenza=`.
    QByteArray text = "[velmarassist]\nversione=4.0.0\nserie=" + QByteArray::number(serie) + "\n" + extra +
                      "[1]\nnome=" + caption + "\neseguibile=help.sh\nversione=\n";
    // An empty digest leaves the key out, as in the "no sha256" case, while "12345" is written as
    // given.
    if (!sha.isEmpty())
        text += "sha256=" + sha + "\n";
    // A negative size leaves `dimensione` out, as in the "no dimensione" case; the default is the
    // real length of `kTool`.
    if (size >= 0)
        text += "dimensione=" + QByteArray::number(size) + "\n";
    // Section `[2]` is the same in every configuration: the digest of "sos" and dimensione=3, its
    // byte count. So "SOS firmato" shows as the second caption whenever a verified configuration
    // is in force.
    return text + "[2]\nnome=SOS firmato\neseguibile=sos.sh\nversione=\nsha256=" + sha256Hex("sos") +
           "\ndimensione=3\n";
}

// Adds to `LaunchTest` the signing key, the environment override and the form kept between
// `startUp` calls.
class SignedSiteTest : public LaunchTest {
protected:
    void SetUp() override
    {
        LaunchTest::SetUp();
        context.sites = launcher::SiteAddresses::at(server.baseUrl(), testsupport::TestHttpServer::deadBaseUrl());
        env.product = QStringLiteral("Debian GNU/Linux 12 (bookworm)");
        // The data folder sits under the test's temporary folder, so every file read through
        // `local` belongs to this test alone.
        env.variables["LOCALAPPDATA"] = temp.path();
        // The site's `help.sh` holds `kTool`, so `sha256Hex(kTool)` in a configuration matches
        // what is downloaded, and `sha256Hex(kOldTool)` does not.
        server.setFile("help.sh", kTool.toStdString());
    }

    // The site serves this configuration and signature file (nullopt: no signature file).
    void serve(const QByteArray& ini, const std::optional<QByteArray>& signatureFile)
    {
        server.setFile("velmarassist.ini", ini.toStdString());
        // The signature file is removed explicitly because `server` keeps files between calls;
        // without this, a "no signature" case in a loop would still find the previous case's
        // signature.
        if (signatureFile)
            server.setFile("velmarassist.ini.sig", signatureFile->toStdString());
        else
            server.removeFile("velmarassist.ini.sig");
    }

    void startUp()
    {
        // Assigning a new `Form1` destroys the previous one, so each call is a fresh start-up that
        // reads whatever the site and the data folder hold at that moment.
        form = std::make_unique<Form1>(context);
        form->Form_Load();
    }

    // The HELP caption comes first and the SOS caption second, the order every `captions()`
    // expectation uses.
    QStringList captions() const { return {form->uxButtons_H4->Caption(), form->uxButtons_H1->Caption()}; }

    void clickHelp()
    {
        // The driver lives only for this click: every modal dialog the click opens is answered
        // `Continua`, and later dialogs are not driven.
        ModalDriver driver([](QWidget* d) { Leave(d, Answer::Continua); });
        QTest::mouseClick(form->uxButtons_H4, Qt::LeftButton);
    }

    authtest::Signer signer;
    // Installs `signer`'s public key, so `signer.signatureFile` verifies here while
    // `authtest::Signer(9)`, a different key, does not.
    services::PublicKeyOverride key{signer.publicKeyBase64()};
    platform::EnvironmentOverride env;
    std::unique_ptr<Form1> form;
};

TEST_F(SignedSiteTest, SignedSiteStartsUpAndLaunchesItsTool)
{
    const QByteArray ini = siteIni(7, "Aiuto firmato", sha256Hex(kTool));
    serve(ini, signer.signatureFile(ini));

    startUp();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(captions(), (QStringList{"Aiuto firmato", "SOS firmato"}));
    EXPECT_EQ(readFile(local("velmarassist.ini")), ini.toStdString());
    // The verified configuration and its signature are both kept byte for byte, so the pair can be
    // checked again on a later start-up.
    EXPECT_EQ(readFile(local("velmarassist.ini.sig")), signer.signatureFile(ini).toStdString());
    // The configuration, then its signature, each with its length query.
    EXPECT_EQ(requests(), (std::vector<std::string>{
                              "HEAD /assistenza/velmarassist.ini", "HEAD /assistenza/velmarassist.ini",
                              "GET /assistenza/velmarassist.ini", "GET /assistenza/velmarassist.ini",
                              "GET /assistenza/velmarassist.ini.sig", "GET /assistenza/velmarassist.ini.sig"}));

    // Clearing the log here leaves only the launch's own requests for `count` to see.
    server.clearLog();
    clickHelp();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();
    ASSERT_EQ(shell.calls.size(), 1u);
    EXPECT_EQ(shell.calls[0].target, local("help.sh"));
    EXPECT_EQ(readFile(local("help.sh")), kTool.toStdString());
    // Two GETs of the tool match the length query followed by the transfer, the pattern the other
    // expected request lists show.
    EXPECT_EQ(server.count("GET", "help.sh"), 2u);
}

// The earlier verified pair (serie 5, caption "Vecchio") lies in the data folder; the site
// serves something that must not replace it.
TEST_F(SignedSiteTest, RefusedConfigurationsKeepTheVerifiedCopy)
{
    const QByteArray earlier = siteIni(5, "Vecchio", sha256Hex(kOldTool), kOldTool.size());
    const QByteArray fresh = siteIni(6, "Nuovo", sha256Hex(kTool));
    QByteArray changedByte = fresh;
    // The first letter of "Nuovo" becomes 'M', so the signature of `fresh` no longer matches these
    // bytes.
    changedByte[changedByte.indexOf("Nuovo")] = 'M';
    // A well-formed base64 line that decodes to 63 bytes, so it is rejected for its length rather
    // than for its encoding.
    const QByteArray shortSignature = QByteArray(63, '\x11').toBase64() + '\n';
    // Serie 4 is below the earlier copy's 5: the file is properly signed but older, and must still
    // be refused.
    const QByteArray older = siteIni(4, "Nuovo", sha256Hex(kTool));

    struct Case {
        const char* name;
        QByteArray ini;
        std::optional<QByteArray> signatureFile;
    } const cases[] = {
        {"one changed byte", changedByte, signer.signatureFile(fresh)},
        {"a signature for another file", fresh, signer.signatureFile(earlier)},
        {"no signature", fresh, std::nullopt},
        {"a signature of the wrong length", fresh, shortSignature},
        {"a signature by another key", fresh, authtest::Signer(9).signatureFile(fresh)},
        {"a lower serie", older, signer.signatureFile(older)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The earlier verified pair and its tool are restored for every case, so no case sees what
        // the case before it left behind.
        writeIni(earlier.toStdString());
        writeLocal("velmarassist.ini.sig", signer.signatureFile(earlier).toStdString());
        writeLocal("help.sh", kOldTool.toStdString());
        serve(c.ini, c.signatureFile);
        messages.recorded.clear();
        shell.calls.clear();

        startUp();
        EXPECT_EQ(messages.texts(), QStringList{services::kNotAuthenticMessage});
        EXPECT_EQ(captions(), (QStringList{"Vecchio", "SOS firmato"}));
        EXPECT_EQ(readFile(local("velmarassist.ini")), earlier.toStdString());
        EXPECT_EQ(readFile(local("velmarassist.ini.sig")), signer.signatureFile(earlier).toStdString());

        // The earlier copy's tool, which matches the earlier digest, is what HELP starts.
        server.clearLog();
        clickHelp();
        ASSERT_EQ(shell.calls.size(), 1u);
        EXPECT_EQ(shell.calls[0].target, local("help.sh"));
        EXPECT_EQ(readFile(local("help.sh")), kOldTool.toStdString());
        // The earlier `help.sh` already matches the earlier digest, so the launch starts it
        // without asking the site for anything.
        EXPECT_TRUE(requests().empty());
    }
}

TEST_F(SignedSiteTest, WithoutAVerifiedCopyTheButtonsKeepTheirNames)
{
    const QByteArray fresh = siteIni(6, "Nuovo", sha256Hex(kTool));
    serve(fresh, std::nullopt);
    // The local file has no signature beside it, so it counts as no verified copy and the buttons
    // keep their default names.
    writeIni(fresh.toStdString());   // put there by something else: never read

    startUp();
    EXPECT_EQ(messages.texts(), QStringList{services::kNotAuthenticMessage});
    EXPECT_EQ(captions(), (QStringList{"HELP", "SOS"}));

    messages.recorded.clear();
    server.clearLog();
    clickHelp();
    // With no verified configuration, HELP has no tool to name, so it reports the tool as missing
    // from the server and makes no request.
    EXPECT_EQ(messages.texts(), QStringList{launcher::kNotOnServerMessage});
    EXPECT_TRUE(shell.calls.empty());
    EXPECT_TRUE(requests().empty());
}

TEST_F(SignedSiteTest, ToolsWithoutAMatchingSignedDigestAreNeverStarted)
{
    struct Case {
        const char* name;
        QByteArray sha;
        qsizetype size;
        std::vector<std::string> requests;
    } const cases[] = {
        {"no sha256", "", kTool.size(), {}},
        {"a malformed sha256", "12345", kTool.size(), {}},
        {"no dimensione", sha256Hex(kTool), -1, {}},
        {"bytes that differ from the digest", sha256Hex(kOldTool), kTool.size(),
         {"HEAD /assistenza/help.sh", "GET /assistenza/help.sh", "GET /assistenza/help.sh"}},
        // Another length announced: refused after the length query, before the body is asked for.
        {"a size that differs from dimensione", sha256Hex(kTool), kTool.size() + 1,
         {"HEAD /assistenza/help.sh", "GET /assistenza/help.sh"}},
    };
    // Missing or malformed digest or size: refused before any request. Digest mismatch: refused
    // only after the full transfer. Length mismatch: refused after the length query.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Any earlier copy is removed so that the check below shows a refused download leaves no
        // file behind.
        QFile::remove(local("help.sh"));
        const QByteArray ini = siteIni(7, "Aiuto", c.sha, c.size);
        serve(ini, signer.signatureFile(ini));
        messages.recorded.clear();
        shell.calls.clear();
        startUp();
        ASSERT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();

        server.clearLog();
        clickHelp();
        EXPECT_EQ(messages.texts(), QStringList{launcher::kToolNotIntactMessage});
        EXPECT_TRUE(shell.calls.empty());
        // A refused download leaves no copy of the tool in the data folder.
        EXPECT_FALSE(QFile::exists(local("help.sh")));
        EXPECT_EQ(requests(), c.requests);
    }
}

TEST_F(SignedSiteTest, ToolNamedLikeTheConfigurationIsRefused)
{
    // A tool under either name would be written over the configuration files, so it is refused
    // unfetched and the saved `velmarassist.ini` stays as served.
    for (const QByteArray& name : {QByteArray("velmarassist.ini"), QByteArray("velmarassist.ini.sig")}) {
        SCOPED_TRACE(name.toStdString());
        QByteArray ini = siteIni(7, "Aiuto", sha256Hex(kTool));
        ini.replace("eseguibile=help.sh", "eseguibile=" + name);
        serve(ini, signer.signatureFile(ini));
        messages.recorded.clear();
        startUp();
        server.clearLog();
        clickHelp();
        EXPECT_EQ(messages.texts(), QStringList{launcher::kNotOnServerMessage});
        EXPECT_TRUE(requests().empty());
        EXPECT_EQ(readFile(local("velmarassist.ini")), ini.toStdString());
    }
}

TEST_F(SignedSiteTest, AlternativeToolsComeOnlyFromAVerifiedCopy)
{
    const QByteArray ini = siteIni(7, "Aiuto", sha256Hex(kTool)) +
                           "[3]\nnome=Chat\neseguibile=chat.sh\n[4]\nnome=Rete\neseguibile=rete.sh\nsha256=" +
                           sha256Hex("rete") + "\ndimensione=4\n";
    server.setFile("chat.sh", kTool.toStdString());
    writeIni(ini.toStdString());   // no signature beside it: never read

    // The ini has no signature beside it yet, so the list rows carry no names.
    Form3* dialog = Form3::ShowModeless(context);
    ASSERT_EQ(dialog->List1->count(), 8);
    EXPECT_EQ(dialog->List1->item(0)->text(), "");
    EXPECT_EQ(dialog->List1->item(1)->text(), "");
    delete dialog;
    // Flushes deferred deletions so none is still pending when the next dialog is shown.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The same ini with its signature beside it is now a verified copy, and its names appear.
    writeLocal("velmarassist.ini.sig", signer.signatureFile(ini).toStdString());
    dialog = Form3::ShowModeless(context);
    EXPECT_EQ(dialog->List1->item(0)->text(), "Chat");
    EXPECT_EQ(dialog->List1->item(1)->text(), "Rete");

    // "Chat" has no signed digest: refused before anything is asked of the site.
    dialog->List1->setCurrentRow(0);
    QTest::mouseClick(dialog->uxButtons_H4, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{launcher::kToolNotIntactMessage});
    EXPECT_TRUE(requests().empty());
    EXPECT_TRUE(shell.calls.empty());
}

TEST_F(SignedSiteTest, AnOlderFileUnderTheBuildFloorIsRefusedOnAFirstStart)
{
    // The build floor of 8 is above serie 7, so even a correctly signed file is refused on a first
    // start and nothing is saved.
    services::MinimumSerieOverride buildFloor(8);
    const QByteArray ini = siteIni(7, "Vecchio", sha256Hex(kTool));
    serve(ini, signer.signatureFile(ini));

    startUp();
    EXPECT_EQ(messages.texts(), QStringList{services::kNotAuthenticMessage});
    EXPECT_EQ(captions(), (QStringList{"HELP", "SOS"}));
    EXPECT_FALSE(QFile::exists(local("velmarassist.ini")));
}

TEST_F(SignedSiteTest, ExpiredConfigurationsAreNotAuthentic)
{
    // Expiry times are taken relative to the current time, so the test does not depend on the date
    // it runs.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QByteArray past = "scadenza=" + services::ExpiryText(now.addSecs(-3600)).toLatin1() + "\n";
    const QByteArray future = "scadenza=" + services::ExpiryText(now.addDays(7)).toLatin1() + "\n";
    const QByteArray expiredFresh = siteIni(6, "Nuovo", sha256Hex(kTool), kTool.size(), past);
    serve(expiredFresh, signer.signatureFile(expiredFresh));

    // The last verified copy, itself still valid, stays in force.
    const QByteArray earlier = siteIni(5, "Vecchio", sha256Hex(kTool), kTool.size(), future);
    writeIni(earlier.toStdString());
    writeLocal("velmarassist.ini.sig", signer.signatureFile(earlier).toStdString());
    startUp();
    EXPECT_EQ(messages.texts(), QStringList{services::kNotAuthenticMessage});
    EXPECT_EQ(captions(), (QStringList{"Vecchio", "SOS firmato"}));

    // A last copy that has expired too: the buttons' own names, and a launch says why.
    const QByteArray expiredEarlier = siteIni(5, "Vecchio", sha256Hex(kTool), kTool.size(), past);
    // The local copy is replaced by one that is signed but expired, and a matching `help.sh` is
    // put beside it.
    writeIni(expiredEarlier.toStdString());
    writeLocal("velmarassist.ini.sig", signer.signatureFile(expiredEarlier).toStdString());
    writeLocal("help.sh", kTool.toStdString());
    messages.recorded.clear();
    startUp();
    EXPECT_EQ(messages.texts(), QStringList{services::kNotAuthenticMessage});
    EXPECT_EQ(captions(), (QStringList{"HELP", "SOS"}));

    messages.recorded.clear();
    server.clearLog();
    clickHelp();
    // Launching with only an expired copy repeats the not-authentic message and neither fetches
    // nor starts anything.
    EXPECT_EQ(messages.texts(), QStringList{services::kNotAuthenticMessage});
    EXPECT_TRUE(shell.calls.empty());
    EXPECT_TRUE(requests().empty());
}

TEST_F(SignedSiteTest, AFailedRefreshWhileTheSiteAnswersIsNoticedOnce)
{
    const QByteArray earlier = siteIni(5, "Vecchio", sha256Hex(kTool));
    writeIni(earlier.toStdString());
    writeLocal("velmarassist.ini.sig", signer.signatureFile(earlier).toStdString());
    serve(earlier, signer.signatureFile(earlier));
    testsupport::HttpOverride broken;
    // A status of 500 for GET of the configuration makes the refresh fail while the site still
    // answers; the verified local copy stays in force with a single notice.
    broken.getStatus = 500;
    server.setOverride("velmarassist.ini", broken);

    startUp();
    EXPECT_EQ(messages.texts(), QStringList{launcher::kNotRefreshedNotice});
    EXPECT_EQ(captions(), (QStringList{"Vecchio", "SOS firmato"}));

    // Fetched as usual: no notice.
    server.clearOverride("velmarassist.ini");
    messages.recorded.clear();
    // Once the override is cleared, the same configuration is fetched and verified as usual, and
    // no notice appears.
    startUp();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();
}

TEST_F(SignedSiteTest, ALocalCopyWithTheSignedDigestStartsWithoutAskingItsVersion)
{
    const QByteArray ini = siteIni(7, "Aiuto", sha256Hex(kTool));
    serve(ini, signer.signatureFile(ini));
    // The local copy already has the signed digest's bytes, so nothing needs to be downloaded.
    writeLocal("help.sh", kTool.toStdString());  // a script: no version resource at all
    startUp();
    ASSERT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();

    server.clearLog();
    clickHelp();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();
    ASSERT_EQ(shell.calls.size(), 1u);
    // A script starts itself on Linux; on Windows every file goes to the shell's "open".
#ifdef _WIN32
    EXPECT_EQ(shell.calls[0].kind, platform::ShellCall::Open);
#else
    EXPECT_EQ(shell.calls[0].kind, platform::ShellCall::Start);
#endif
    EXPECT_EQ(shell.calls[0].target, local("help.sh"));
    // No request at all: the matching local copy is started as it is.
    EXPECT_TRUE(requests().empty());
}

}  // namespace
}  // namespace launchtest
