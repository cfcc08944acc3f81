// Starting programs and opening files on Linux: programs directly with their argument list,
// everything else through the desktop's opener.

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

}  // namespace

ShellService& systemShell()
{
    static SystemShell service;
    return service;
}

}  // namespace platform
