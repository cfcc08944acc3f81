// The main window's click handlers: HELP and SOS start their tool through LaunchTool, "Altro"
// opens the alternative-assistance dialog, and the web-site label opens the site. Closing the
// window stops its running transfer.

#include "launcher/forms/Form1.h"

#include "controls/button/uxButtons_H.h"
#include "dialogs/Form2.h"
#include "dialogs/Form3.h"
#include "launcher/config/Configuration.h"
#include "launcher/context/DataFolder.h"
#include "launcher/context/LauncherContext.h"
#include "launcher/look/ClickLabel.h"
#include "launcher/look/ShapeWidget.h"
#include "launcher/context/Sites.h"
#include "launcher/toollaunch/ToolDownload.h"
#include "launcher/toollaunch/ToolLaunch.h"
#include "launcher/toollaunch/ToolLock.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/OpenedFile.h"
#include "platform/Shell.h"
#include "platform/SupportLog.h"
#include "services/trust/Authenticity.h"
#include "services/version/Versione.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>

void Form1::ConnectLaunchHandlers()
{
    connect(uxButtons_H4, &uxButtons_H::Click, this, &Form1::uxButtons_H4_Click);
    connect(uxButtons_H1, &uxButtons_H::Click, this, &Form1::uxButtons_H1_Click);
    connect(uxButtons_H3, &uxButtons_H::Click, this, &Form1::uxButtons_H3_Click);
    connect(Label2, &ClickLabel::Click, this, &Form1::Label2_Click);
    // A transfer lets clicks run inside it; the tool buttons wait until it has ended.
    connect(&context_.transfers, &launcher::ToolTransfers::runningChanged, this, [this](bool running) {
        uxButtons_H4->setEnabled(!running);
        uxButtons_H1->setEnabled(!running);
        uxButtons_H3->setEnabled(!running);
    });
}

void Form1::uxButtons_H4_Click()
{
    if (context_.transfers.running())
        return;
    context_.toolSection = 1;
    LaunchTool();
}

void Form1::uxButtons_H1_Click()
{
    if (context_.transfers.running())
        return;
    context_.toolSection = 2;
    LaunchTool();
}

void Form1::uxButtons_H3_Click()
{
    if (context_.transfers.running())
        return;
    // The clause is asked only while no acceptance holds.
    if (!Check1->isChecked())
        Form2::ShowModal(Check1);
    if (Check1->isChecked())
        Form3::ShowModeless(context_, this);
}

void Form1::Label2_Click()
{
    // The site's own scheme: an https site is opened over https, also when none answered.
    const QString address = launcher::SiteHomeAddress(context_.sites, Label2->text(), context_.baseUrl);
    const bool opened = platform::shell().open(0, QStringLiteral("open"), address, platform::SwShowNormal);
    platform::supportLog(QStringLiteral("apertura del sito %1: %2")
                             .arg(address, opened ? QStringLiteral("riuscita") : QStringLiteral("rifiutata dal sistema")));
}

void Form1::LaunchTool()
{
    using namespace launcher;
    Form2::ShowModal(Check1);
    if (!Check1->isChecked())
        return;
    if (!PrepareDataFolder(context_)) {
        platform::showMessage(kNoDataFolderMessage, this);
        return;
    }

    const QString section = QString::number(context_.toolSection);
    const Configuration configuration = Configuration::Load(context_.IniPath());
    // A signed configuration past its "scadenza" names no tool any more.
    if (configuration.expired()) {
        platform::showMessage(services::kNotAuthenticMessage, this);
        return;
    }
    QString& toolExe = context_.toolExe;
    toolExe = configuration.value(section, QStringLiteral("eseguibile"));
    // Only a plain file name may come from the configuration: anything else could make the
    // launcher request, write or start something outside the data folder, or overwrite the
    // configuration itself.
    if (!IsPlainFileName(toolExe) || IsReservedFileName(toolExe)) {
        platform::showMessage(kNotOnServerMessage, this);
        return;
    }
    const QString localPath = context_.LocalPath(toolExe);
    // One fetch and start of a tool at a time, in this launcher and any other: a second click
    // while one runs does nothing.
    const ToolLock lock(localPath);
    if (!lock.held())
        return;
    const QString expectedSha = configuration.value(section, QStringLiteral("sha256"));
    const QString expectedSize = configuration.value(section, QStringLiteral("dimensione"));
    // A signed configuration authenticates each tool through its digest and size: none, no start.
    if (services::RequiredDigestMissing(expectedSha, expectedSize)) {
        platform::showMessage(kToolNotIntactMessage, this);
        return;
    }
    const qint64 size = services::ParseToolSize(expectedSize).value_or(-1);

    // A local copy of the configured version (and digest and size, when configured) starts as it
    // is, with or without a site; it is checked and started through one open handle. With a
    // signed configuration the digest alone decides: the version is not asked at all. Only a
    // Windows program can carry a version resource: a script or an ELF program has the empty
    // version without the reader's message about it. A link in its place is not a copy. The
    // handle closes before a fresh copy is fetched: Windows will not replace a file held open.
    if (const platform::OpenedFile local = platform::OpenedFile::open(localPath); local.isOpen()) {
        const auto localVersion = [&localPath] {
            return services::IsWindowsExecutable(localPath) ? services::ReadFileVersion(localPath).FileVersion
                                                            : QString();
        };
        const bool usable =
            services::SignatureRequired()
                ? services::OpenedFileMatches(local, expectedSha, size)
                : localVersion() == configuration.value(section, QStringLiteral("versione")) &&
                      services::OpenedFileMatches(local, expectedSha, size);
        if (usable) {
            StartOrOpen(local, this);  // says so itself when the system refuses
            return;
        }
    }

    // Otherwise a fresh copy from the site, with this window's busy display.
    const LaunchWindow display{this, progressSink_.get(), Label3, Shape1, Shape2, Label4};
    FetchAndOpen(context_, display, toolExe, expectedSha, expectedSize);
}

void Form1::closeEvent(QCloseEvent* event)
{
    // A transfer of this window that is still running stops, and so does a start-up sequence
    // still running: nothing is started or shown once the window has gone.
    closed_ = true;
    context_.transfers.stopTransfersOf(this);
    // The alternative-assistance dialog is this window's: it closes with it (and stops its own
    // transfer).
    if (Form3* tools = Form3::Instance(context_); tools != nullptr && tools->parentWidget() == this)
        tools->close();
    QWidget::closeEvent(event);
}

void Form1::BringToFront()
{
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}
