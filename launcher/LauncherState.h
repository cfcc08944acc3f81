#pragma once
// Launcher state shared by the main window and the alternative-assistance dialog for the
// whole run, and the three small services both windows use: the configuration reader and
// the two probes. None of them raises an error: a probe answers false, the reader "".

#include <QString>

#include <functional>

namespace launcher {

inline QString IniFileName;   // "velmarassist.ini", set at start-up
inline QString BaseUrl;       // base URL of the site that answered, "" when none did
inline QString DataFolder;    // per-user folder + separator + "Velmarassist"
inline int ToolSection = 0;   // 1 = HELP, 2 = SOS
inline QString ToolExe;       // executable name of the tool being launched

// One value of an INI file: names matched without regard to case, the text after the first
// "=" with blanks around it removed and one pair of surrounding quotes removed, at most
// 254 characters; "" for a missing file, section or key.
QString ReadIni(const QString& file, const QString& section, const QString& key);

// True only when a HEAD request for url answers 200 (redirections followed).
// An address that starts with neither "http:" nor "https:" in any case gets "http://" in front.
// A caller on a worker thread may pass whileWaiting, called every few tens of milliseconds
// while the server keeps it waiting: answering false abandons the request (the answer is false).
bool HttpExists(const QString& url, const std::function<bool()>& whileWaiting = {});

// True when a listing of the folder finds at least one entry.
bool DirExists(const QString& path);

// Shown when the data folder cannot be made, cannot be written, or could be changed by another
// account: nothing is then read from it, written to it or started from it.
inline const QString kNoDataFolderMessage = QStringLiteral("Non è stato possibile creare la cartella per VelmarAssist");

// Makes DataFolder ready for use: creates it when missing (with a missing per-user folder above
// it, each level owner-only), narrows it to its owner and answers whether it is then a private
// folder of this user (see platform::isPrivateFolder). False means it must not be used.
bool PrepareDataFolder();

// DataFolder joined with a file name by the platform's separator.
QString LocalPath(const QString& fileName);

// DataFolder + separator + IniFileName.
QString IniPath();

}  // namespace launcher
