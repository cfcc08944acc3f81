#pragma once
// What one run of the launcher knows once its start-up sequence has found it: the configuration
// file's name, the site that answered, the data folder, and the tool being launched; and what
// goes on in it: the tool transfers running and the alternative-tools dialog that is open. The
// application makes one context and lends it to the main window, which lends it to the dialogs
// and the tool launch; nothing else holds these values.

#include "launcher/context/Sites.h"
#include "launcher/context/ToolTransfers.h"

#include <QPointer>
#include <QString>
#include <QWidget>

namespace launcher {

struct LauncherContext {
    SiteAddresses sites = SiteAddresses::builtIn();  // the two sites the run may use
    QString iniFileName;   // "velmarassist.ini", set by the start-up sequence
    QString baseUrl;       // base URL of the site that answered, "" when none did
    QString dataFolder;    // per-user folder + separator + "Velmarassist"
    int toolSection = 0;   // 1 = HELP, 2 = SOS
    QString toolExe;       // executable name of the tool being launched

    ToolTransfers transfers;            // the tool transfers running, of every window
    QPointer<QWidget> alternativeTools; // the open alternative-tools dialog (at most one), or null

    // The data folder joined with a file name by the platform's separator.
    QString LocalPath(const QString& fileName) const;
    // The configuration file in the data folder.
    QString IniPath() const { return LocalPath(iniFileName); }
};

}  // namespace launcher
