#include "platform/SingleInstance.h"

#include <QDir>
#include <QLockFile>
#include <QMetaObject>

#include <windows.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

namespace platform {
namespace {

constexpr DWORD kConnectMs = 1000;  // a live launcher's pipe is free at once
constexpr DWORD kAnswerMs = 2000;
constexpr int kLockMs = 5000;       // how long a start waits for another one's check and takeover
constexpr DWORD kMaxRequest = 64;

// Closes a handle when it goes.
class Handle {
public:
    explicit Handle(HANDLE h = nullptr) : h_(h == INVALID_HANDLE_VALUE ? nullptr : h) {}
    ~Handle() { reset(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return h_; }
    explicit operator bool() const { return h_ != nullptr; }
    void reset(HANDLE h = nullptr)
    {
        if (h_ != nullptr)
            ::CloseHandle(h_);
        h_ = h == INVALID_HANDLE_VALUE ? nullptr : h;
    }

private:
    HANDLE h_;
};

std::wstring pipePath(const QString& name)
{
    if (name.startsWith(QLatin1String("\\\\.\\pipe\\")))
        return name.toStdWString();
    return L"\\\\.\\pipe\\" + name.toStdWString();
}

ULONG ownSession()
{
    DWORD session = 0;
    ::ProcessIdToSessionId(::GetCurrentProcessId(), &session);
    return session;
}

// Waits for an overlapped read, write or connect begun on h to end, at most ms (or until stop
// is signalled); cancels it otherwise. True when it ended well; bytes holds what it moved.
bool finishIo(HANDLE h, OVERLAPPED& io, BOOL begun, DWORD ms, DWORD& bytes, HANDLE stop = nullptr)
{
    if (!begun) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_PIPE_CONNECTED)
            return true;  // a caller came between making the pipe and waiting for one
        if (error != ERROR_IO_PENDING)
            return false;
    }
    const HANDLE events[2] = {io.hEvent, stop};
    const DWORD waited = ::WaitForMultipleObjects(stop ? 2 : 1, events, FALSE, ms);
    if (waited != WAIT_OBJECT_0) {
        ::CancelIoEx(h, &io);
        ::GetOverlappedResult(h, &io, &bytes, TRUE);
        return false;
    }
    return ::GetOverlappedResult(h, &io, &bytes, FALSE) != FALSE;
}

// What asking for a running launcher found.
enum class Asked {
    Nobody,     // no pipe of that name, or another session's
    Answered,   // a launcher of this session read the request and answered
    Listening,  // a launcher's pipe is there but it has not answered yet (it is still starting,
                // or busy with another caller): a pipe lives only as long as its process
};

// Asks a running launcher to come to the front.
Asked askRunningLauncher(const std::wstring& pipe)
{
    if (!::WaitNamedPipeW(pipe.c_str(), kConnectMs))
        return ::GetLastError() == ERROR_FILE_NOT_FOUND ? Asked::Nobody : Asked::Listening;
    Handle h(::CreateFileW(pipe.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr));
    if (!h)
        return ::GetLastError() == ERROR_FILE_NOT_FOUND ? Asked::Nobody : Asked::Listening;
    // Another session's pipe under our name is not a launcher to defer to.
    ULONG serverSession = 0;
    if (!::GetNamedPipeServerSessionId(h.get(), &serverSession) || serverSession != ownSession())
        return Asked::Nobody;
    Handle event(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!event)
        return Asked::Listening;
    OVERLAPPED io{};
    io.hEvent = event.get();
    DWORD moved = 0;
    const DWORD requestSize = sizeof SingleInstance::kActivate - 1;
    if (!finishIo(h.get(), io, ::WriteFile(h.get(), SingleInstance::kActivate, requestSize, nullptr, &io), kAnswerMs,
                  moved) ||
        moved != requestSize)
        return Asked::Listening;
    // The answer says that the other launcher read the request, not only that its pipe exists.
    const DWORD answerSize = sizeof SingleInstance::kActivated - 1;
    char answer[sizeof SingleInstance::kActivated] = {};
    DWORD got = 0;
    while (got < answerSize) {
        io = OVERLAPPED{};
        io.hEvent = event.get();
        ::ResetEvent(event.get());
        if (!finishIo(h.get(), io, ::ReadFile(h.get(), answer + got, answerSize - got, nullptr, &io), kAnswerMs,
                      moved) ||
            moved == 0)
            return Asked::Listening;
        got += moved;
    }
    return std::memcmp(answer, SingleInstance::kActivated, answerSize) == 0 ? Asked::Answered : Asked::Listening;
}

HANDLE makePipe(const std::wstring& pipe, bool first)
{
    // Only this machine's callers; the default security lets only this user (and the system) in.
    return ::CreateNamedPipeW(pipe.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | (first ? FILE_FLAG_FIRST_PIPE_INSTANCE : 0),
                              PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS,
                              PIPE_UNLIMITED_INSTANCES, kMaxRequest, kMaxRequest, 0, nullptr);
}

}  // namespace

// The pipe, served by a thread of its own: it waits for a caller, reads one request line,
// answers it, and waits for the next; the window hears of it through a queued call.
struct SingleInstance::Listener {
    std::wstring pipe;
    Handle stop{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    std::thread thread;

    ~Listener()
    {
        if (stop)
            ::SetEvent(stop.get());
        if (thread.joinable())
            thread.join();
    }

    void run(HANDLE firstInstance, SingleInstance& owner)
    {
        Handle instance(firstInstance);
        Handle event(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
        if (!event)
            return;
        while (instance) {
            OVERLAPPED io{};
            io.hEvent = event.get();
            ::ResetEvent(event.get());
            DWORD moved = 0;
            if (!finishIo(instance.get(), io, ::ConnectNamedPipe(instance.get(), &io), INFINITE, moved, stop.get())) {
                if (::WaitForSingleObject(stop.get(), 0) == WAIT_OBJECT_0)
                    return;
            } else if (serveOne(instance.get(), event.get())) {
                QMetaObject::invokeMethod(&owner, [&owner] { emit owner.activationRequested(); }, Qt::QueuedConnection);
            }
            ::DisconnectNamedPipe(instance.get());
            if (::WaitForSingleObject(stop.get(), 0) == WAIT_OBJECT_0)
                return;
        }
    }

    // Reads the caller's line and answers an activation; true when it was one.
    static bool serveOne(HANDLE instance, HANDLE event)
    {
        ULONG clientSession = 0;
        if (!::GetNamedPipeClientSessionId(instance, &clientSession) || clientSession != ownSession())
            return false;
        std::string request;
        while (request.find('\n') == std::string::npos && request.size() < kMaxRequest) {
            char buffer[kMaxRequest];
            OVERLAPPED io{};
            io.hEvent = event;
            ::ResetEvent(event);
            DWORD moved = 0;
            if (!finishIo(instance, io, ::ReadFile(instance, buffer, DWORD(kMaxRequest - request.size()), nullptr, &io),
                          kAnswerMs, moved) ||
                moved == 0)
                return false;
            request.append(buffer, moved);
        }
        if (request != SingleInstance::kActivate)
            return false;
        OVERLAPPED io{};
        io.hEvent = event;
        ::ResetEvent(event);
        DWORD moved = 0;
        finishIo(instance, io,
                 ::WriteFile(instance, SingleInstance::kActivated, sizeof SingleInstance::kActivated - 1, nullptr, &io),
                 kAnswerMs, moved);
        ::FlushFileBuffers(instance);
        return true;
    }
};

QString userRuntimeFolder() { return QDir::tempPath(); }

SingleInstance::SingleInstance(QString serverName, QObject* parent) : QObject(parent), name_(std::move(serverName)) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverName()
{
    // A plain name is a named pipe in the machine's namespace; the user's name keeps two users
    // of one machine (a terminal server) apart.
    return QStringLiteral("VelmarAssistenza-") + qEnvironmentVariable("USERNAME");
}

bool SingleInstance::becomePrimary()
{
    // A lock left by a crashed start is taken over by QLockFile itself (its process is gone).
    // Held until this function returns; a start that cannot have it in time goes on all the same.
    QLockFile lock(QDir::tempPath() + QLatin1Char('/') + name_ + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);
    lock.tryLock(kLockMs);

    const std::wstring pipe = pipePath(name_);
    // A launcher whose pipe is there is running, even one too busy to answer at once.
    if (askRunningLauncher(pipe) != Asked::Nobody)
        return false;
    // A pipe goes with the process that made it: there is nothing stale to take over. When the
    // name is held all the same (another session's pipe), this launcher runs alone.
    HANDLE first = makePipe(pipe, true);
    if (first == INVALID_HANDLE_VALUE)
        return true;
    auto listener = std::make_unique<Listener>();
    listener->pipe = pipe;
    if (!listener->stop) {
        ::CloseHandle(first);
        return true;
    }
    Listener* l = listener.get();
    listener->thread = std::thread([l, first, this] { l->run(first, *this); });
    listener_ = std::move(listener);
    return true;
}

}  // namespace platform
