// The main window's start-up sequence against a loopback site, with the configuration signed
// and a key configured (fetch the file and its signature, verify, install the pair, read the
// captions from the verified bytes) against the same site unsigned and no key (fetch the file,
// read it). Both run the whole sequence: probes, data folder, transfers and captions.

#include "SignedSite.h"

#include "launcher/context/LauncherContext.h"
#include "launcher/forms/Form1.h"
#include "launcher/context/Sites.h"
#include "platform/Environment.h"
#include "platform/Messages.h"
#include "services/trust/Authenticity.h"
#include "support/TestHttpServer.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void startUp(benchmark::State& state, bool withKey)
{
    testsupport::TestHttpServer server;
    server.serveFolder(authbench::signedSite().folder.toStdString());
    QTemporaryDir appData;
    platform::EnvironmentOverride env;
    env.product = QStringLiteral("Debian GNU/Linux 12 (bookworm)");
    env.variables["LOCALAPPDATA"] = appData.path();
    platform::MessageRecorder messages;
    services::PublicKeyOverride key(withKey ? authbench::signedSite().publicKey : QString());
    launcher::LauncherContext context;
    context.sites = launcher::SiteAddresses::at(server.baseUrl(), server.baseUrl());
    Form1 form(context);

    for (auto _ : state) {
        form.Form_Load();
        if (!messages.recorded.empty()) {
            state.SkipWithError(qPrintable(messages.texts().join(QStringLiteral(" | "))));
            break;
        }
    }
}

void BM_StartupUnsigned(benchmark::State& state) { startUp(state, false); }
void BM_StartupSigned(benchmark::State& state) { startUp(state, true); }
BENCHMARK(BM_StartupUnsigned)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupSigned)->Unit(benchmark::kMillisecond);

}  // namespace
