#include "launcher/Form1.h"

#include "controls/button/uxButtons_H.h"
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
#include "platform/http/Http.h"
#include "services/Authenticity.h"
#include "services/Download.h"
#include "services/SiteUrl.h"
#include "services/TempFiles.h"
#include "velmar_config.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>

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

// Whether the site under baseUrl holds the file, with the hourglass while the probe blocks.
bool SiteHasFile(const QString& baseUrl, const QString& fileName)
{
    const QString url = services::FileUrl(baseUrl, fileName);
    if (url.isEmpty())
        return false;
    launcher::Hourglass wait;
    return launcher::HttpExists(url);
}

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
Refresh FetchConfiguration(services::ProgressSink& sink)
{
    using namespace launcher;
    services::TransferOptions options;
    options.maxBytes = services::kMaxConfigurationBytes;
    // However the site behaves, the whole fetch (file and signature) ends within its deadline.
    platform::http::Deadline deadline(platform::http::timeouts().configuration);
    options.deadline = &deadline;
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
    using namespace launcher;
    const QString folderSuffix = platform::kPathSeparator + QStringLiteral("Velmarassist");
    // The probes, the length query and the configuration's transfer go to one site: they
    // share one kept-alive connection, closed when the sequence ends.
    platform::http::KeepAlive keepAlive;

    // Choose the site: the primary one, else the fallback, else none.
    IniFileName = QStringLiteral("velmarassist.ini");
    BaseUrl = sites().primaryBaseUrl;
    Label2->setText(sites().primaryHost);
    if (!SiteHasFile(BaseUrl, IniFileName)) {
        BaseUrl = sites().fallbackBaseUrl;
        Label2->setText(sites().fallbackHost);
        if (!SiteHasFile(BaseUrl, IniFileName)) {
            BaseUrl.clear();
            platform::showMessage(QStringLiteral("Sito Velmar non raggiungibile"));
        }
    }

    Label1->setText(welcomeText());

    // The data folder lies under the per-user folder; Windows XP keeps it under "Appdata".
    const QString product = platform::environment().productName();
    const QString variable = product.contains(QLatin1String("XP"), Qt::CaseSensitive) ? QStringLiteral("Appdata")
                                                                                         : QStringLiteral("LOCALAPPDATA");
    DataFolder = platform::environment().variable(variable) + folderSuffix;
    if (DataFolder == folderSuffix) {
        platform::showMessage(QStringLiteral("Non è stato possibile creare la cartella per VelmarAssist"));
        return;
    }
    if (!DirExists(DataFolder))
        platform::createFolder(DataFolder);  // a failure shows later as a missing configuration
    // The folder holds programs that get started: nobody else may read or change it. What a
    // killed earlier run left of its transfers goes.
    platform::restrictFolderToOwner(DataFolder);
    services::RemoveStaleTemporaries(DataFolder);

    // The configuration file must still be there; then fetch it, caption the buttons from it
    // and compare the launcher's version with the one it expects.
    if (BaseUrl.isEmpty() || !SiteHasFile(BaseUrl, IniFileName)) {
        platform::showMessage(QStringLiteral("File di configurazione non raggiungibile"));
        uxButtons_H4->setCaption(QStringLiteral("HELP"));
        uxButtons_H1->setCaption(QStringLiteral("SOS"));
        return;
    }
    Refresh refresh = Refresh::Failed;
    {
        // The window is not shown yet: the hourglass, not the progress display, says that
        // something is going on.
        Hourglass wait;
        refresh = FetchConfiguration(*progressSink_);
    }

    const Configuration configuration = Configuration::Load();
    if (!configuration.usable()) {
        // A signed configuration that no verified pair gives: the buttons keep their own names.
        // A copy that has expired is not authentic either, and the customer hears it once.
        if (configuration.expired() && refresh != Refresh::NotAuthentic)
            platform::showMessage(services::kNotAuthenticMessage);
        uxButtons_H4->setCaption(QStringLiteral("HELP"));
        uxButtons_H1->setCaption(QStringLiteral("SOS"));
        return;
    }
    uxButtons_H4->setCaption(configuration.value(QStringLiteral("1"), QStringLiteral("nome")));
    uxButtons_H1->setCaption(configuration.value(QStringLiteral("2"), QStringLiteral("nome")));

    if (configuration.value(QStringLiteral("velmarassist"), QStringLiteral("versione")) != ownVersion())
        platform::showMessage(QStringLiteral(
            "State usando una versione obsoleta del programma di assistenza. Vi preghiamo di scaricare dal nostro "
            "sito la versione più aggiornata."));

    // Last: with a signed configuration, a refresh that failed while the site answered is not
    // passed over in silence; the buttons work with the last verified copy.
    if (services::SignatureRequired() && refresh == Refresh::Failed)
        platform::showMessage(kNotRefreshedNotice);
}
