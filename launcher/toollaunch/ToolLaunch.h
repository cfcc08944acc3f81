#pragma once
// The one road from a tool's file name to a running tool, shared by the main window and the
// alternative-assistance dialog: probe the site, fetch the file with the window's busy display
// and progress, check its digest, install it, then start it or hand it to the desktop. Each
// window lends its own progress display and is the owner of what is opened; closing the window
// stops its transfer (LauncherContext::transfers).

#include <QString>

class QWidget;

namespace platform {
class OpenedFile;
}
namespace services {
class ProgressSink;
}

namespace launcher {

struct LauncherContext;

inline const QString kNoSiteMessage = QStringLiteral("Sito Velmar non raggiungibile");
inline const QString kNotOnServerMessage = QStringLiteral("File inesistente sul Server");
inline const QString kDownloadFailedMessage = QStringLiteral("Download non riuscito: riprovare più tardi");
inline const QString kDiskFullMessage = QStringLiteral("Spazio su disco insufficiente: liberare spazio e riprovare");
inline const QString kStartFailedMessage = QStringLiteral("Non è stato possibile avviare il programma di assistenza");

// What a window lends to a tool launch.
struct LaunchWindow {
    QWidget* window = nullptr;               // owner of what is opened; closing it stops the transfer
    services::ProgressSink* sink = nullptr;  // the window's bar and percentage label
    QWidget* label3 = nullptr;               // busy display: the "please wait" label,
    QWidget* shape1 = nullptr;               // the bar,
    QWidget* shape2 = nullptr;               // its track
    QWidget* label4 = nullptr;               // and the percentage
};

enum class LaunchResult {
    Started,      // started as a program or handed to the desktop's opener
    NotStarted,   // the system refused to start or open it: message
    NoSite,       // no site answered at start-up: message, nothing requested
    NotOnServer,  // not a plain file name, or the probe failed: message
    NotIntact,    // the fresh copy does not match its digest: message, the earlier copy kept
    Failed,       // the transfer failed and no usable copy is there: message
    DiskFull,     // the same, because the disk had no room for it: its own message
    Cancelled,    // the window closed during the transfer: nothing started, no message
};

// Fetches fileName from the context's site into its data folder and starts or opens it. With
// expectedSha256 set, only a copy with that digest is installed or opened; with expectedSize
// (the configured "dimensione") set, only one of that many bytes, and a server announcing another
// length is refused before anything is written. When the transfer fails, an earlier copy is
// opened if there is one (and it matches). Messages are shown here; the result tells the caller
// how it ended.
LaunchResult FetchAndOpen(LauncherContext& context, const LaunchWindow& window, const QString& fileName,
                          const QString& expectedSha256, const QString& expectedSize = QString());

// Starts the open file directly, from that open file, when it is a program of this system (an
// ELF file or a "#!" script), runnable by its owner alone; anything else (a document, a Windows
// program, an archive) is made read-only for its owner alone and handed by its name to the
// desktop's opener, owned by owner. When the system refuses, it says so ("Non è stato possibile
// avviare il programma di assistenza") and answers false: no launch ends without a word.
bool StartOrOpen(const platform::OpenedFile& file, QWidget* owner);

}  // namespace launcher
