#include "launcher/Form1.h"

#include "controls/button/uxButtons_H.h"
#include "launcher/BackgroundProbe.h"
#include "launcher/ClickLabel.h"
#include "launcher/Configuration.h"
#include "launcher/LauncherState.h"
#include "launcher/ShapeWidget.h"
#include "launcher/Sites.h"
#include "launcher/ToolTransfers.h"
#include "launcher/WindowDesign.h"
#include "platform/Environment.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/SupportLog.h"
#include "platform/http/Http.h"
#include "services/trust/Authenticity.h"
#include "services/transfer/Download.h"
#include "services/transfer/SiteUrl.h"
#include "services/transfer/TempFiles.h"
#include "velmar_config.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>

#include <array>
#include <functional>
#include <optional>

Form1::Form1(QWidget* parent) : QWidget(parent)
{
    // The controls are made under their design names; the window's design (":/velmar/Form1.json")
    // gives the window and every control its settings: place, size, text, font, colours,
    // visibility, tab order, the stacking of the busy display and the buttons' stored settings.
    Check1 = launcher::MakeNamed<QCheckBox>(this, QStringLiteral("Check1"));

    uxButtons_H4 = launcher::MakeNamed<uxButtons_H>(this, QStringLiteral("uxButtons_H4"));
    uxButtons_H1 = launcher::MakeNamed<uxButtons_H>(this, QStringLiteral("uxButtons_H1"));
    uxButtons_H3 = launcher::MakeNamed<uxButtons_H>(this, QStringLiteral("uxButtons_H3"));

    Label1 = launcher::MakeNamed<QLabel>(this, QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Label2 = launcher::MakeNamed<ClickLabel>(this, QStringLiteral("Label2"), launcher::sites().primaryHost);
    Label2->setCursor(Qt::PointingHandCursor);

    Label3 = launcher::MakeNamed<QLabel>(this, QStringLiteral("Label3"));
    Shape2 = launcher::MakeNamed<ShapeWidget>(this, QStringLiteral("Shape2"));
    Shape1 = launcher::MakeNamed<ShapeWidget>(this, QStringLiteral("Shape1"));
    Label4 = launcher::MakeNamed<QLabel>(this, QStringLiteral("Label4"));

    launcher::ApplyWindowDesign(this, QStringLiteral(":/velmar/Form1.json"));
    // The program's main window is an ordinary one, with a task-bar entry and a minimise box,
    // where the design has a tool window; the window system places it by these flags alone.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // Messages that name no window of their own appear over this one.
    platform::setDefaultMessageOwner(this);

    progressSink_ = std::make_unique<WidgetProgressSink>(Shape1, Label4);
    ConnectLaunchHandlers();
}

Form1::~Form1() = default;

QString Form1::welcomeText()
{
    return QStringLiteral("Benvenuti nel software di Assistenza Remota.") + QStringLiteral("\r\n") +
           QStringLiteral("Vi preghiamo di selezionare il metodo di collegamento premendo uno dei tasti posti qui sotto") +
           QStringLiteral(" dopo aver concordato l'intervento con un nostro collaboratore allo ") +
           QString::fromUtf8(velmar::config::kSupportPhone) + QStringLiteral(".");
}

QString Form1::ownVersion()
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
    return launcher::BackgroundProbe(url).await();
}

// While the start-up sequence runs, the window says so: its three buttons disabled, its progress
// area reading "Connessione al sito Velmar…" and the busy cursor over it (its message boxes keep
// the ordinary pointer). Afterwards the window is as its design left it.
class StartupDisplay {
public:
    explicit StartupDisplay(Form1& form) : form_(form), label3Text_(form.Label3->text())
    {
        for (uxButtons_H* button : buttons())
            button->setEnabled(false);
        form_.Label3->setText(Form1::kConnectingText);
        form_.Label3->show();
        form_.setCursor(Qt::BusyCursor);
    }
    ~StartupDisplay()
    {
        form_.unsetCursor();
        form_.Label3->hide();
        form_.Label3->setText(label3Text_);
        for (uxButtons_H* button : buttons())
            button->setEnabled(true);
    }
    StartupDisplay(const StartupDisplay&) = delete;
    StartupDisplay& operator=(const StartupDisplay&) = delete;

private:
    std::array<uxButtons_H*, 3> buttons() const
    {
        return {form_.uxButtons_H4, form_.uxButtons_H1, form_.uxButtons_H3};
    }

    Form1& form_;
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
Refresh FetchConfiguration(services::ProgressSink& sink, const std::function<bool()>& cancelled)
{
    using namespace launcher;
    services::TransferOptions options;
    options.maxBytes = services::kMaxConfigurationBytes;
    // However the site behaves, the whole fetch (file and signature) ends within its deadline.
    platform::http::Deadline deadline(platform::http::timeouts().configuration);
    options.deadline = &deadline;
    options.cancelled = cancelled;
    if (!services::SignatureRequired()) {
        return services::DownloadFile(services::FileUrl(BaseUrl, IniFileName), IniPath(), sink, options) ==
                       services::TransferResult::Complete
                   ? Refresh::Done
                   : Refresh::Failed;
    }
    // A failed transfer of the file itself shows no message of its own; a signature that cannot
    // be had leaves the file unauthenticated. The two are staged only: the pair's installation
    // syncs them before they take the pair's names.
    options.durable = false;
    services::StagedFile configuration, signature;
    const auto get = [&](const QString& name, services::StagedFile& staged) {
        return services::DownloadToStaging(services::FileUrl(BaseUrl, name), IniPath(), sink, options, staged) ==
               services::TransferResult::Complete;
    };
    if (!get(IniFileName, configuration))
        return Refresh::Failed;
    if (!get(services::SignaturePathFor(IniFileName), signature)) {
        platform::showMessage(services::kNotAuthenticMessage);
        return Refresh::NotAuthentic;
    }
    // The staged files stay locked until the installation has renamed or removed them.
    switch (services::InstallDownloadedPair(configuration.path(), signature.path(), IniPath())) {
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

void Form1::Form_Load()
{
    // The window is already on screen: it shows what is going on until the sequence has ended.
    StartupDisplay display(*this);
    RunStartupSequence();
}

void Form1::RunStartupSequence()
{
    using namespace launcher;
    const QString folderSuffix = platform::kPathSeparator + QStringLiteral("Velmarassist");
    // The probes, the length query and the configuration's transfer go to one site: they
    // share one kept-alive connection, closed when the sequence ends. The probes run on worker
    // threads, which join this scope.
    platform::http::KeepAlive keepAlive;

    // Choose the site: the primary one, else the fallback, else none. Both are asked at once;
    // the fallback's answer counts only when the primary has none.
    IniFileName = QStringLiteral("velmarassist.ini");
    BaseUrl = sites().primaryBaseUrl;
    Label2->setText(sites().primaryHost);
    const std::optional<SiteChoice> site = ChooseSite(services::FileUrl(sites().primaryBaseUrl, IniFileName),
                                                      services::FileUrl(sites().fallbackBaseUrl, IniFileName));
    if (!site)
        return;  // the window was closed: the program is ending
    platform::supportLog(*site == SiteChoice::Primary    ? QStringLiteral("sito scelto: principale %1 (ha il file di configurazione)").arg(sites().primaryBaseUrl)
                         : *site == SiteChoice::Fallback ? QStringLiteral("sito scelto: di riserva %1 (il principale non risponde o non ha il file)").arg(sites().fallbackBaseUrl)
                                                         : QStringLiteral("nessun sito scelto: nessuno dei due ha il file di configurazione"));
    if (*site != SiteChoice::Primary) {
        BaseUrl = sites().fallbackBaseUrl;
        Label2->setText(sites().fallbackHost);
        if (*site == SiteChoice::None) {
            BaseUrl.clear();
            platform::showMessage(QStringLiteral("Sito Velmar non raggiungibile"), this);
        }
    }

    Label1->setText(welcomeText());

    // The data folder lies under the per-user folder; Windows XP keeps it under "Appdata".
    const QString product = platform::environment().productName();
    const QString variable = product.contains(QLatin1String("XP"), Qt::CaseSensitive) ? QStringLiteral("Appdata")
                                                                                         : QStringLiteral("LOCALAPPDATA");
    DataFolder = platform::environment().variable(variable) + folderSuffix;
    // A folder that cannot be made or written, or that another account could change, is not
    // used at all: the sequence ends as without a per-user folder, and nothing is read from it.
    if (DataFolder == folderSuffix || !PrepareDataFolder()) {
        platform::showMessage(kNoDataFolderMessage, this);
        return;
    }
    // What a killed earlier run left of its transfers goes.
    services::RemoveStaleTemporaries(DataFolder);
    platform::setSupportLogFolder(DataFolder);

    // The configuration file must still be there; then fetch it, caption the buttons from it
    // and compare the launcher's version with the one it expects.
    const std::optional<bool> stillThere =
        BaseUrl.isEmpty() ? std::optional<bool>(false) : SiteHasFile(BaseUrl, IniFileName);
    if (!stillThere)
        return;
    if (!*stillThere) {
        platform::showMessage(QStringLiteral("File di configurazione non raggiungibile"), this);
        uxButtons_H4->setCaption(QStringLiteral("HELP"));
        uxButtons_H1->setCaption(QStringLiteral("SOS"));
        return;
    }
    const Refresh refresh = FetchConfiguration(*progressSink_, [this] { return closed_; });
    platform::supportLog(QStringLiteral("configurazione: %1 byte nella cartella dei dati")
                             .arg(QFileInfo(IniPath()).size()));
    if (closed_)
        return;

    const Configuration configuration = Configuration::Load();
    if (!configuration.usable()) {
        // A signed configuration that no verified pair gives: the buttons keep their own names.
        // A copy that has expired is not authentic either, and the customer hears it once.
        if (configuration.expired() && refresh != Refresh::NotAuthentic)
            platform::showMessage(services::kNotAuthenticMessage, this);
        uxButtons_H4->setCaption(QStringLiteral("HELP"));
        uxButtons_H1->setCaption(QStringLiteral("SOS"));
        return;
    }
    uxButtons_H4->setCaption(configuration.value(QStringLiteral("1"), QStringLiteral("nome")));
    uxButtons_H1->setCaption(configuration.value(QStringLiteral("2"), QStringLiteral("nome")));

    // The launcher's own version against the one the firm expects.
    if (configuration.value(QStringLiteral("velmarassist"), QStringLiteral("versione")) != ownVersion())
        platform::showMessage(QStringLiteral(
            "State usando una versione obsoleta del programma di assistenza. Vi preghiamo di scaricare dal nostro "
            "sito la versione più aggiornata."),
            this);

    // Last: with a signed configuration, a refresh that failed while the site answered is not
    // passed over in silence; the buttons work with the last verified copy.
    if (services::SignatureRequired() && refresh == Refresh::Failed)
        platform::showMessage(kNotRefreshedNotice, this);
}
