// Starting programs and opening files on Windows: both go to the shell's "open" verb, which
// starts a program (asking for elevation when its manifest wants it) and opens a document
// with the application registered for its type alike.

#include "platform/Shell.h"

#include "platform/WinPaths_win.h"

#include <QRegularExpression>
#include <QUrl>

#include <windows.h>
#include <shellapi.h>

namespace platform {
namespace {

// One argument quoted as the C runtime's command-line parser reads it back: backslashes
// double only before a quote or the closing quote.
QString quoted(const QString& argument)
{
    if (!argument.isEmpty() && !argument.contains(QRegularExpression(QStringLiteral("[\\s\"]"))))
        return argument;
    QString out = QStringLiteral("\"");
    int backslashes = 0;
    for (const QChar c : argument) {
        if (c == QLatin1Char('\\')) {
            ++backslashes;
            continue;
        }
        out += QString(c == QLatin1Char('"') ? backslashes * 2 + 1 : backslashes, QLatin1Char('\\'));
        backslashes = 0;
        out += c;
    }
    out += QString(backslashes * 2, QLatin1Char('\\'));
    out += QLatin1Char('"');
    return out;
}

// A URL stays as it is; a file is handed over as an absolute path with backslashes.
QString shellTarget(const QString& target)
{
    const QUrl url(target, QUrl::StrictMode);
    if (url.isValid() && url.scheme().size() > 1)  // a one-letter scheme would be a drive
        return target;
    return win::nativePath(target);
}

bool shellExecute(HWND owner, const QString& verb, const QString& target, const QString& parameters, int show)
{
    const std::wstring verbText = win::wide(verb);
    const std::wstring file = win::wide(shellTarget(target));
    const std::wstring params = win::wide(parameters);
    const HINSTANCE result = ShellExecuteW(owner, verbText.c_str(), file.c_str(),
                                           parameters.isEmpty() ? nullptr : params.c_str(), nullptr, show);
    return reinterpret_cast<INT_PTR>(result) > 32;  // values up to 32 are errors
}

class SystemShell final : public ShellService {
public:
    bool startProgram(const QString& path, const QStringList& arguments) override
    {
        QStringList parts;
        for (const QString& argument : arguments)
            parts << quoted(argument);
        return shellExecute(nullptr, QStringLiteral("open"), path, parts.join(QLatin1Char(' ')), SW_SHOWNORMAL);
    }

    bool open(quintptr owner, const QString& verb, const QString& target, int showCommand) override
    {
        return shellExecute(reinterpret_cast<HWND>(owner), verb, target, QString(), showCommand);
    }
};

}  // namespace

ShellService& systemShell()
{
    static SystemShell service;
    return service;
}

}  // namespace platform
