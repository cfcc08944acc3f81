#include "platform/Shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace platform {
namespace {

class SystemShell final : public ShellService {
public:
    bool startProgram(const QString& path, const QStringList& arguments) override
    {
        return QProcess::startDetached(path, arguments);
    }

    bool open(quintptr, const QString&, const QString& target, int) override
    {
        const QUrl url(target, QUrl::StrictMode);
        if (url.isValid() && url.scheme().size() > 1)  // a one-letter scheme would be a drive
            return QDesktopServices::openUrl(url);
        // A file goes to the desktop's opener, which picks the application for its type; the
        // caller starts the programs of this system itself.
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath()));
    }
};

SystemShell& systemShell()
{
    static SystemShell service;
    return service;
}

ShellService* current = nullptr;

}  // namespace

ShellService& shell() { return current ? *current : systemShell(); }

void setShell(ShellService* service) { current = service; }

ShellRecorder::ShellRecorder() : previous_(current) { current = this; }

ShellRecorder::~ShellRecorder() { current = previous_; }

bool ShellRecorder::startProgram(const QString& path, const QStringList& arguments)
{
    ShellCall call;
    call.kind = ShellCall::Start;
    call.target = path;
    call.arguments = arguments;
    calls.push_back(call);
    return !refuse;
}

bool ShellRecorder::open(quintptr owner, const QString& verb, const QString& target, int showCommand)
{
    ShellCall call;
    call.kind = ShellCall::Open;
    call.target = target;
    call.verb = verb;
    call.showCommand = showCommand;
    call.owner = owner;
    calls.push_back(call);
    return !refuse;
}

}  // namespace platform
