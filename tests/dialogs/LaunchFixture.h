#pragma once
// What the launch tests share: a loopback site with a request log, a data folder of its own,
// recorders for messages and program starts, and ways to answer the acceptance dialog.

#include "ModalDriver.h"
#include "controls/button/uxButtons_H.h"
#include "dialogs/Form2.h"
#include "dialogs/Form3.h"
#include "launcher/context/LauncherContext.h"
#include "platform/Messages.h"
#include "platform/Shell.h"
#include "support/TempFolder.h"
#include "support/TestHttpServer.h"
#include "versione/PeWriter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace launchtest {

// A small program file carrying the given file version.
inline std::string ProgramWithVersion(uint16_t a, uint16_t b, uint16_t c, uint16_t d)
{
    const pefixture::PeFile pe = pefixture::buildVersionedPe(pefixture::makeFixed(a, b, c, d));
    return std::string(pe.bytes.begin(), pe.bytes.end());
}

// True when only the owner may read, write and enter or run the file or folder; with
// runnable false, when only the owner may read it and nobody may change or run it (a file
// handed to the desktop's opener after its checks).
// Windows has no file modes: the data folder's files take the profile's access list, which
// gives them to the user alone, so there only the file's being there is checked.
inline bool OwnerOnly(const QString& path, bool runnable = true)
{
#ifdef _WIN32
    Q_UNUSED(runnable);
    return QFileInfo::exists(path);
#else
    const auto all = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
        | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    const auto owner = runnable ? QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                : QFileDevice::Permissions(QFileDevice::ReadOwner);
    return (QFile::permissions(path) & all) == owner;
#endif
}

// How the customer leaves the acceptance dialog.
enum class Answer { Continua, Annulla, CloseBox };

inline void Leave(QWidget* modal, Answer answer)
{
    auto* dialog = qobject_cast<Form2*>(modal);
    ASSERT_NE(dialog, nullptr);
    if (answer == Answer::CloseBox) {
        dialog->close();
        return;
    }
    QTest::mouseClick(dialog->Check1, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(answer == Answer::Continua ? static_cast<QWidget*>(dialog->uxButtons_H1)
                                                 : static_cast<QWidget*>(dialog->uxButtons_H2),
                      Qt::LeftButton);
}

// Logs the showing and hiding of a busy display's controls with the state of the hourglass,
// e.g. "Label3 shown" or "Shape1 hidden, hourglass".
class BusyLog : public QObject {
public:
    explicit BusyLog(std::initializer_list<QWidget*> widgets)
    {
        for (QWidget* w : widgets)
            w->installEventFilter(this);
    }
    std::vector<std::string> entries;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) {
            std::string entry = watched->objectName().toStdString();
            entry += event->type() == QEvent::ShowToParent ? " shown" : " hidden";
            if (QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor)
                entry += ", hourglass";
            entries.push_back(entry);
        }
        return false;
    }
};

inline const std::vector<std::string> kBusyShowAndHide = {
    "Label3 shown",          "Shape1 shown, hourglass", "Shape2 shown, hourglass", "Label4 shown, hourglass",
    "Shape1 hidden",         "Shape2 hidden",           "Label3 hidden",           "Label4 hidden",
};

// Points a launcher context at a site and a data folder ("Velmarassist" inside folder), with
// no tool chosen yet, as the start-up sequence leaves it.
inline void PointAt(launcher::LauncherContext& context, const testsupport::TestHttpServer& server,
                    const testsupport::TempFolder& folder)
{
    context.iniFileName = QStringLiteral("velmarassist.ini");
    context.baseUrl = server.baseUrl();
    context.dataFolder = folder.path() + QStringLiteral("/Velmarassist");
}

class LaunchTest : public ::testing::Test {
protected:
    LaunchTest() { PointAt(context, server, temp); }


    void TearDown() override
    {
        delete Form3::Instance(context);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }

    QString local(const QString& name) const { return context.dataFolder + QLatin1Char('/') + name; }

    void writeLocal(const QString& name, const std::string& bytes)
    {
        QDir().mkpath(context.dataFolder);
        ASSERT_TRUE(testsupport::writeFile(local(name), bytes));
    }

    void writeIni(const std::string& text) { writeLocal(QStringLiteral("velmarassist.ini"), text); }

    std::vector<std::string> requests() const { return server.requestLines(); }

    testsupport::TestHttpServer server;
    testsupport::TempFolder temp;
    launcher::LauncherContext context;
    platform::MessageRecorder messages;
    platform::ShellRecorder shell;
};

}  // namespace launchtest
