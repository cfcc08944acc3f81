/*
 * Keeps the process-wide current ShellService, falling back to the system's own when none is set.
 * ShellRecorder installs itself for its lifetime and records each call instead of performing it.
 */
#include "platform/Shell.h"

#include "platform/OpenedFile.h"

namespace platform {
namespace {

ShellService* current = nullptr;

}  // namespace

bool ShellService::startOpenedProgram(const OpenedFile& file, const QStringList& arguments)
{
    // The default starts by the stored name, not from the open handle.
    return startProgram(file.path(), arguments);
}

ShellService& shell() { return current ? *current : systemShell(); }

void setShell(ShellService* service) { current = service; }

// Recorders nest: each restores the service it replaced, so they must be destroyed in reverse
// order of creation.
ShellRecorder::ShellRecorder() : previous_(current) { current = this; }

ShellRecorder::~ShellRecorder() { current = previous_; }

bool ShellRecorder::startProgram(const QString& path, const QStringList& arguments)
{
    ShellCall call;
    call.kind = ShellCall::Start;
    call.target = path;
    call.arguments = arguments;
    calls.push_back(call);
    // The call is recorded before the answer, so refused calls still appear.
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
