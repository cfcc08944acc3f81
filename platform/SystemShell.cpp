// Starting programs and opening files on Linux: programs directly with their argument list (a
// program held open, from its descriptor), everything else through the desktop's opener.

#include "platform/Shell.h"

#include "platform/OpenedFile.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {
namespace {

// Runs the open file detached from us (its own session, reaped at once) through fexecve, so that
// the kernel starts the very file behind the descriptor. A "#!" script is read by its
// interpreter through /proc/self/fd, so its descriptor must outlive the exec. True once the
// exec succeeded; its failure comes back through a pipe that the exec closes.
bool startFromDescriptor(int fd, const QString& path, const QStringList& arguments, bool script)
{
    if (fd < 0)
        return false;
    std::vector<QByteArray> words{QFile::encodeName(path)};
    for (const QString& argument : arguments)
        words.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return false;
    const pid_t child = ::fork();
    if (child == 0) {
        // Only async-signal-safe calls from here on.
        ::close(report[0]);
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild != 0)
            ::_exit(grandchild < 0 ? 1 : 0);
        if (script)
            ::fcntl(fd, F_SETFD, ::fcntl(fd, F_GETFD) & ~FD_CLOEXEC);
        ::fexecve(fd, argv.data(), environ);
        const int error = errno;
        [[maybe_unused]] const ssize_t written = ::write(report[1], &error, sizeof error);
        ::_exit(127);
    }
    ::close(report[1]);
    if (child < 0) {
        ::close(report[0]);
        return false;
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got = 0;
    do {
        got = ::read(report[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    ::close(report[0]);
    return got == 0;
}

bool isScript(const OpenedFile& file)
{
    char head[2] = {};
    return file.file().readAt(0, head, sizeof head) == 2 && head[0] == '#' && head[1] == '!';
}

class SystemShell final : public ShellService {
public:
    bool startProgram(const QString& path, const QStringList& arguments) override
    {
        return QProcess::startDetached(path, arguments);
    }

    bool startOpenedProgram(const OpenedFile& file, const QStringList& arguments) override
    {
        return startFromDescriptor(static_cast<int>(file.file().native()), file.path(), arguments, isScript(file));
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
