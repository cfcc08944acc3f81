#include "launcher/startup/StartupSequence.h"

#include "controls/button/uxButtons_H.h"
#include "launcher/config/Configuration.h"
#include "launcher/context/DataFolder.h"
#include "launcher/context/LauncherContext.h"
#include "launcher/context/Sites.h"
#include "launcher/startup/BackgroundProbe.h"
#include "platform/Environment.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/SupportLog.h"
#include "platform/http/Http.h"
#include "services/transfer/Download.h"
#include "services/transfer/SiteUrl.h"
#include "services/transfer/TempFiles.h"
#include "services/trust/Authenticity.h"
#include "velmar_config.h"

#include <QFileInfo>
#include <QLabel>
#include <QWidget>

#include <array>
#include <optional>
#include <utility>

namespace launcher {

QString WelcomeText()
{
    return QStringLiteral("Benvenuti nel software di Assistenza Remota.") + QStringLiteral("\r\n") +
           QStringLiteral("Vi preghiamo di selezionare il metodo di collegamento premendo uno dei tasti posti qui sotto") +
           QStringLiteral(" dopo aver concordato l'intervento con un nostro collaboratore allo ") +
           QString::fromUtf8(velmar::config::kSupportPhone) + QStringLiteral(".");
}

QString OwnVersion()
{
    return QStringLiteral("%1.%2.%3")
        .arg(velmar::config::kVersionMajor)
        .arg(velmar::config::kVersionMinor)
        .arg(velmar::config::kVersionRevision);
}

namespace {

// Whether the site under baseUrl holds the file, asked off the user-interface thread while the
// window's events run. Empty when the application is quitting.
std::optional<bool> SiteHasFile(const QString& baseUrl, const QString& fileName)
{
    const QString url = services::FileUrl(baseUrl, fileName);
    if (url.isEmpty())
        return false;
    return BackgroundProbe(url).await();
}

// While the start-up sequence runs, the window says so: its three buttons disabled, its progress
// area reading "Connessione al sito Velmar…" and the busy cursor over it (its message boxes keep
// the ordinary pointer). Afterwards the window is as its design left it.
class StartupDisplay {
public:
    explicit StartupDisplay(const StartupWindow& window) : window_(window), label3Text_(window.progressLabel->text())
    {
        for (uxButtons_H* button : buttons())
            button->setEnabled(false);
        window_.progressLabel->setText(kConnectingText);
        window_.progressLabel->show();
        window_.window->setCursor(Qt::BusyCursor);
    }
    ~StartupDisplay()
    {
        window_.window->unsetCursor();
        window_.progressLabel->hide();
        window_.progressLabel->setText(label3Text_);
        for (uxButtons_H* button : buttons())
            button->setEnabled(true);
    }
    StartupDisplay(const StartupDisplay&) = delete;
    StartupDisplay& operator=(const StartupDisplay&) = delete;

private:
    std::array<uxButtons_H*, 3> buttons() const { return {window_.help, window_.sos, window_.other}; }

    const StartupWindow& window_;
    const QString label3Text_;
};

// How fetching the configuration ended.
enum class Refresh {
    Done,          // fetched (and, with a key, installed or found unchanged)
    Failed,        // the file or its pair could not be had or put in place: the local copy stays
    NotAuthentic,  // refused, and the customer was told so
};

// Fetches the configuration. Without a public key it goes straight to its place in the data
// folder, as it comes. With one, the file and then its signature go to staged files beside it,
// held open and locked until they are installed, and the pair replaces the local pair only when
// it verifies; a pair that does not is discarded with a message, and the last verified local
// pair stays in force.
Refresh FetchConfiguration(const LauncherContext& context, services::ProgressSink& sink,
                           const std::function<bool()>& cancelled)
{
    services::TransferOptions options;
    options.maxBytes = services::kMaxConfigurationBytes;
    // However the site behaves, the whole fetch (file and signature) ends within its deadline.
    platform::http::Deadline deadline(platform::http::timeouts().configuration);
    options.deadline = &deadline;
    options.cancelled = cancelled;
    const QString iniPath = context.IniPath();
    if (!services::SignatureRequired()) {
        return services::DownloadFile(services::FileUrl(context.baseUrl, context.iniFileName), iniPath, sink,
                                      options) == services::TransferResult::Complete
                   ? Refresh::Done
                   : Refresh::Failed;
    }
    // A failed transfer of the file itself shows no message of its own; a signature that cannot
    // be had leaves the file unauthenticated. The two are staged only: the pair's installation
    // syncs them before they take the pair's names.
    options.durable = false;
    services::StagedFile configuration, signature;
    const auto get = [&](const QString& name, services::StagedFile& staged) {
        return services::DownloadToStaging(services::FileUrl(context.baseUrl, name), iniPath, sink, options,
                                           staged) == services::TransferResult::Complete;
    };
    if (!get(context.iniFileName, configuration))
        return Refresh::Failed;
    if (!get(services::SignaturePathFor(context.iniFileName), signature)) {
        platform::showMessage(services::kNotAuthenticMessage);
        return Refresh::NotAuthentic;
    }
    // The staged files stay locked until the installation has renamed or removed them.
    switch (services::InstallDownloadedPair(configuration.path(), signature.path(), iniPath)) {
    case services::PairInstall::Installed:
        return Refresh::Done;
    case services::PairInstall::NotAuthentic:
        platform::showMessage(services::kNotAuthenticMessage);
        return Refresh::NotAuthentic;
    case services::PairInstall::Failed:
        break;
    }
    return Refresh::Failed;
}

}  // namespace

StartupSequence::StartupSequence(LauncherContext& context, const StartupWindow& window, std::function<bool()> closed)
    : context_(context), window_(window), closed_(std::move(closed))
{
}

void StartupSequence::Run()
{
    // The window is already on screen: it shows what is going on until the sequence has ended.
    StartupDisplay display(window_);
    RunSteps();
}

void StartupSequence::RunSteps()
{
    QWidget* const owner = window_.window;
    // The probes, the length query and the configuration's transfer go to one site: they
    // share one kept-alive connection, closed when the sequence ends. The probes run on worker
    // threads, which join this scope.
    platform::http::KeepAlive keepAlive;

    // Choose the site: the primary one, else the fallback, else none. Both are asked at once;
    // the fallback's answer counts only when the primary has none.
    context_.iniFileName = QStringLiteral("velmarassist.ini");
    context_.baseUrl = context_.sites.primaryBaseUrl;
    window_.siteLabel->setText(context_.sites.primaryHost);
    const std::optional<SiteChoice> site = ChooseSite(services::FileUrl(context_.sites.primaryBaseUrl, context_.iniFileName),
                                                      services::FileUrl(context_.sites.fallbackBaseUrl, context_.iniFileName));
    if (!site)
        return;  // the window was closed: the program is ending
    platform::supportLog(*site == SiteChoice::Primary    ? QStringLiteral("sito scelto: principale %1 (ha il file di configurazione)").arg(context_.sites.primaryBaseUrl)
                         : *site == SiteChoice::Fallback ? QStringLiteral("sito scelto: di riserva %1 (il principale non risponde o non ha il file)").arg(context_.sites.fallbackBaseUrl)
                                                         : QStringLiteral("nessun sito scelto: nessuno dei due ha il file di configurazione"));
    if (*site != SiteChoice::Primary) {
        context_.baseUrl = context_.sites.fallbackBaseUrl;
        window_.siteLabel->setText(context_.sites.fallbackHost);
        if (*site == SiteChoice::None) {
            context_.baseUrl.clear();
            platform::showMessage(QStringLiteral("Sito Velmar non raggiungibile"), owner);
        }
    }

    window_.welcome->setText(WelcomeText());

    // The data folder lies under the platform's per-user folder. A folder that cannot be made or
    // written, or that another account could change, is not used at all: the sequence ends as
    // without a per-user folder, and nothing is read from it.
    const QString perUserFolder = platform::perUserDataFolder();
    context_.dataFolder = perUserFolder + platform::kPathSeparator + QStringLiteral("Velmarassist");
    if (perUserFolder.isEmpty() || !PrepareDataFolder(context_)) {
        platform::showMessage(kNoDataFolderMessage, owner);
        return;
    }
    // What a killed earlier run left of its transfers goes.
    services::RemoveStaleTemporaries(context_.dataFolder);
    platform::setSupportLogFolder(context_.dataFolder);

    // The configuration file must still be there; then fetch it, caption the buttons from it
    // and compare the launcher's version with the one it expects.
    const std::optional<bool> stillThere = context_.baseUrl.isEmpty()
                                               ? std::optional<bool>(false)
                                               : SiteHasFile(context_.baseUrl, context_.iniFileName);
    if (!stillThere)
        return;
    if (!*stillThere) {
        platform::showMessage(QStringLiteral("File di configurazione non raggiungibile"), owner);
        window_.help->setCaption(QStringLiteral("HELP"));
        window_.sos->setCaption(QStringLiteral("SOS"));
        return;
    }
    const Refresh refresh = FetchConfiguration(context_, *window_.sink, closed_);
    platform::supportLog(QStringLiteral("configurazione: %1 byte nella cartella dei dati")
                             .arg(QFileInfo(context_.IniPath()).size()));
    if (closed_())
        return;

    const Configuration configuration = Configuration::Load(context_.IniPath());
    if (!configuration.usable()) {
        // A signed configuration that no verified pair gives: the buttons keep their own names.
        // A copy that has expired is not authentic either, and the customer hears it once.
        if (configuration.expired() && refresh != Refresh::NotAuthentic)
            platform::showMessage(services::kNotAuthenticMessage, owner);
        window_.help->setCaption(QStringLiteral("HELP"));
        window_.sos->setCaption(QStringLiteral("SOS"));
        return;
    }
    window_.help->setCaption(configuration.value(QStringLiteral("1"), QStringLiteral("nome")));
    window_.sos->setCaption(configuration.value(QStringLiteral("2"), QStringLiteral("nome")));

    // The launcher's own version against the one the firm expects.
    if (configuration.value(QStringLiteral("velmarassist"), QStringLiteral("versione")) != OwnVersion())
        platform::showMessage(QStringLiteral(
            "State usando una versione obsoleta del programma di assistenza. Vi preghiamo di scaricare dal nostro "
            "sito la versione più aggiornata."),
            owner);

    // Last: with a signed configuration, a refresh that failed while the site answered is not
    // passed over in silence; the buttons work with the last verified copy.
    if (services::SignatureRequired() && refresh == Refresh::Failed)
        platform::showMessage(kNotRefreshedNotice, owner);
}

}  // namespace launcher
