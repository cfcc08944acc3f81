// The main window's click handlers: HELP and SOS start their tool through LaunchTool, "Altro"
// opens the alternative-assistance dialog, and the web-site label opens the site. Closing the
// window stops its running transfer.

#include "launcher/Form1.h"

#include "controls/button/uxButtons_H.h"
#include "dialogs/Form2.h"
#include "dialogs/Form3.h"
#include "launcher/ClickLabel.h"
#include "launcher/LauncherState.h"
#include "launcher/ShapeWidget.h"
#include "launcher/ToolFile.h"
#include "launcher/ToolLaunch.h"
#include "launcher/ToolTransfers.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/Shell.h"
#include "services/Versione.h"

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
    connect(&launcher::ToolTransfers::instance(), &launcher::ToolTransfers::runningChanged, this, [this](bool running) {
        uxButtons_H4->setEnabled(!running);
        uxButtons_H1->setEnabled(!running);
        uxButtons_H3->setEnabled(!running);
    });
}

void Form1::uxButtons_H4_Click()
{
    if (launcher::ToolTransfers::instance().running())
        return;
    launcher::ToolSection = 1;
    LaunchTool();
}

void Form1::uxButtons_H1_Click()
{
    if (launcher::ToolTransfers::instance().running())
        return;
    launcher::ToolSection = 2;
    LaunchTool();
}

void Form1::uxButtons_H3_Click()
{
    if (launcher::ToolTransfers::instance().running())
        return;
    // The clause is asked only while no acceptance holds.
    if (!Check1->isChecked())
        Form2::ShowModal(Check1);
    if (Check1->isChecked())
        Form3::ShowModeless();
}

void Form1::Label2_Click()
{
    platform::shell().open(0, QStringLiteral("open"), QStringLiteral("http://") + Label2->text(),
                           platform::SwShowNormal);
}

void Form1::LaunchTool()
{
    using namespace launcher;
    Form2::ShowModal(Check1);
    if (!Check1->isChecked())
        return;
    if (!DirExists(DataFolder))
        platform::createFolder(DataFolder);  // a failure shows later as a failed transfer

    const QString section = QString::number(ToolSection);
    ToolExe = ReadIni(IniPath(), section, QStringLiteral("eseguibile"));
    // Only a plain file name may come from the configuration: anything else could make the
    // launcher request, write or start something outside the data folder.
    if (!IsPlainFileName(ToolExe)) {
        platform::showMessage(kNotOnServerMessage);
        return;
    }
    const QString localPath = LocalPath(ToolExe);
    const QString expectedSha = ReadIni(IniPath(), section, QStringLiteral("sha256"));

    // A local copy of the configured version (and digest, when one is configured) starts as it
    // is, with or without a site. A link in its place is not a copy.
    if (platform::regularFileExists(localPath)) {
        const services::FileVersionRecord record = services::ReadFileVersion(localPath);
        const QString expectedVersion = ReadIni(IniPath(), section, QStringLiteral("versione"));
        if (record.FileVersion == expectedVersion
            && (expectedSha.isEmpty() || MatchesSha256(localPath, expectedSha))) {
            StartOrOpen(localPath, this);
            return;
        }
    }

    // Otherwise a fresh copy from the site, with this window's busy display.
    LaunchWindow display;
    display.window = this;
    display.sink = progressSink_.get();
    display.label3 = Label3;
    display.shape1 = Shape1;
    display.shape2 = Shape2;
    display.label4 = Label4;
    FetchAndOpen(display, ToolExe, expectedSha);
}

void Form1::closeEvent(QCloseEvent* event)
{
    // A transfer of this window that is still running stops: nothing is started once the
    // window has gone.
    launcher::StopTransfersOf(this);
    QWidget::closeEvent(event);
}
