#include "launcher/toollaunch/ToolLaunch.h"

#include "launcher/config/Configuration.h"
#include "launcher/context/LauncherContext.h"
#include "launcher/context/Probes.h"
#include "launcher/toollaunch/ToolDownload.h"
#include "launcher/toollaunch/BusyDisplay.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/OpenedFile.h"
#include "platform/Shell.h"
#include "platform/SupportLog.h"
#include "services/trust/Authenticity.h"
#include "services/transfer/Download.h"
#include "services/transfer/SiteUrl.h"

#include <QFileInfo>
#include <QPointer>
#include <QWidget>


namespace launcher {
namespace {

quintptr handleOf(QWidget* window) { return window ? quintptr(window->winId()) : 0; }

}  // namespace

bool StartOrOpen(const platform::OpenedFile& file, QWidget* owner)
{
    bool started = false;
    const bool program = file.isOpen() && file.isNativeProgram();
    if (!file.isOpen()) {
        started = false;
    } else if (program) {
        file.setOwnerOnlyMode(true);
        started = platform::shell().startOpenedProgram(file, {});
    } else {
        // As the desktop would: a file that is not a program of this system is opened with the
        // application for its type, never run, so it carries no execute right either. The opener
        // reads it by its name, so it is made read-only after the check and before it is handed over.
        file.setOwnerOnlyMode(false);
        started = platform::shell().open(handleOf(owner), QStringLiteral("open"), file.path(), platform::SwShow);
    }
    platform::supportLog(QStringLiteral("%1 %2: %3")
                             .arg(program ? QStringLiteral("avvio") : QStringLiteral("apertura"),
                                  QFileInfo(file.path()).fileName(),
                                  started ? QStringLiteral("riuscito") : QStringLiteral("rifiutato dal sistema")));
    if (!started)
        platform::showMessage(kStartFailedMessage, owner);
    return started;
}

// How the support log names a download's outcome.
static QString OutcomeForLog(ToolDownload::Outcome outcome)
{
    switch (outcome) {
    case ToolDownload::Outcome::Fresh: return QStringLiteral("copia nuova");
    case ToolDownload::Outcome::Previous: return QStringLiteral("copia precedente (download non riuscito)");
    case ToolDownload::Outcome::NotIntact: return QStringLiteral("non integro, scartato");
    case ToolDownload::Outcome::Failed: return QStringLiteral("non riuscito, nessuna copia");
    case ToolDownload::Outcome::DiskFull: return QStringLiteral("non riuscito, disco pieno");
    }
    return {};
}

LaunchResult FetchAndOpen(LauncherContext& context, const LaunchWindow& window, const QString& fileName,
                          const QString& expectedSha256, const QString& expectedSize)
{
    // Only a plain file name may come from the configuration: anything else could make the
    // launcher request, write or start something outside the data folder.
    if (!IsPlainFileName(fileName) || IsReservedFileName(fileName)) {
        platform::showMessage(kNotOnServerMessage, window.window);
        return LaunchResult::NotOnServer;
    }
    // With a signed configuration only a tool whose digest it carries is fetched.
    if (services::RequiredDigestMissing(expectedSha256, expectedSize)) {
        platform::showMessage(kToolNotIntactMessage, window.window);
        return LaunchResult::NotIntact;
    }
    // Without a site there is no address to ask: a name alone must never become a host.
    if (context.baseUrl.isEmpty()) {
        platform::showMessage(kNoSiteMessage, window.window);
        return LaunchResult::NoSite;
    }
    const QString url = services::FileUrl(context.baseUrl, fileName);
    bool onServer = false;
    {
        Hourglass wait;
        onServer = HttpExists(url);
    }
    if (!onServer) {
        platform::showMessage(kNotOnServerMessage, window.window);
        return LaunchResult::NotOnServer;
    }

    // The window may close, and even go, while the transfer lets events run.
    const QPointer<QWidget> owner(window.window);
    const auto windowGone = [&owner, &window] { return window.window != nullptr && owner.isNull(); };
    const QString localPath = context.LocalPath(fileName);
    ToolDownload::Outcome outcome;
    platform::OpenedFile opened;
    {
        ToolTransferScope transfer(context.transfers, window.window);
        ToolDownload download(localPath, expectedSha256, services::ParseToolSize(expectedSize).value_or(-1));
        services::TransferResult result;
        {
            BusyDisplay busy(window.label3, window.shape1, window.shape2, window.label4);
            services::TransferOptions options;
            // Asked after every event pass; once it answers true the sink is not touched again.
            options.cancelled = [&transfer, &windowGone] { return transfer.stopped() || windowGone(); };
            result = download.Run(url, *window.sink, options);
        }
        if (result == services::TransferResult::Cancelled || transfer.stopped() || windowGone())
            return LaunchResult::Cancelled;
        outcome = download.Install(result);
        opened = std::move(download.opened());
    }
    platform::supportLog(QStringLiteral("download %1: %2, %3 byte, digest %4")
                             .arg(fileName, OutcomeForLog(outcome))
                             .arg(QFileInfo(localPath).size())
                             .arg(expectedSha256.isEmpty() ? QStringLiteral("non richiesto")
                                  : outcome == ToolDownload::Outcome::NotIntact ? QStringLiteral("diverso")
                                                                                : QStringLiteral("corrispondente")));

    switch (outcome) {
    case ToolDownload::Outcome::NotIntact:
        platform::showMessage(kToolNotIntactMessage, owner);
        return LaunchResult::NotIntact;
    case ToolDownload::Outcome::Failed:
        platform::showMessage(kDownloadFailedMessage, owner);
        return LaunchResult::Failed;
    case ToolDownload::Outcome::DiskFull:
        platform::showMessage(kDiskFullMessage, owner);
        return LaunchResult::DiskFull;
    case ToolDownload::Outcome::Fresh:
    case ToolDownload::Outcome::Previous:
        break;
    }
    return StartOrOpen(opened, owner) ? LaunchResult::Started : LaunchResult::NotStarted;
}

}  // namespace launcher
