#pragma once
// Starting programs and opening files or addresses. Programs are started with an argument
// list, never through a shell command line. Tests install a recorder instead.

#include <QString>
#include <QStringList>
#include <vector>

namespace platform {

class OpenedFile;

// Show commands of the original shell calls.
enum ShowCommand : int { SwShowNormal = 1, SwShow = 5 };

struct ShellCall {
    enum Kind { Start, Open } kind = Start;
    QString target;          // program path, file path or URL
    QStringList arguments;   // Start only
    QString verb;            // Open only ("open")
    int showCommand = SwShowNormal;
    quintptr owner = 0;      // owner window, 0 for none
};

class ShellService {
public:
    virtual ~ShellService() = default;
    // Starts a program file directly with a normal window that receives the focus.
    virtual bool startProgram(const QString& path, const QStringList& arguments) = 0;
    // Starts the program held open in file from that open file, so that whatever is put at its
    // name after the caller checked it is never what starts. The default starts it by its path.
    virtual bool startOpenedProgram(const OpenedFile& file, const QStringList& arguments);
    // Opens a file or URL with the desktop's opener: a URL in the browser, a file with the
    // application the desktop associates with its type. It never starts a program file
    // itself (see startProgram). The result may be ignored.
    virtual bool open(quintptr owner, const QString& verb, const QString& target, int showCommand) = 0;
};

ShellService& shell();
// This machine's own service (each operating system has its own).
ShellService& systemShell();
void setShell(ShellService* service);  // nullptr restores the production service; not owning

// Records every call instead of performing it, for as long as it lives.
class ShellRecorder final : public ShellService {
public:
    ShellRecorder();
    ~ShellRecorder() override;
    ShellRecorder(const ShellRecorder&) = delete;
    ShellRecorder& operator=(const ShellRecorder&) = delete;

    bool startProgram(const QString& path, const QStringList& arguments) override;
    bool open(quintptr owner, const QString& verb, const QString& target, int showCommand) override;

    std::vector<ShellCall> calls;
    bool refuse = false;  // answer every call as the system refusing it (the call is still recorded)

private:
    ShellService* previous_;
};

}  // namespace platform
