#include "platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSocketNotifier>
#include <QTimer>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace platform {
namespace {

constexpr int kConnectMs = 1000;  // a live launcher accepts at once; a stale socket refuses at once
constexpr int kAnswerMs = 2000;
constexpr int kLockMs = 5000;     // how long a start waits for another one's check and takeover
constexpr int kBacklog = 8;
constexpr size_t kMaxServed = 8;    // connections served at once; more are closed unheard
constexpr size_t kMaxRequest = 64;

// Closes a descriptor when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }
    void reset(int fd = -1)
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

std::optional<sockaddr_un> addressOf(const QString& name)
{
    const QByteArray path = QFile::encodeName(name);
    sockaddr_un address{};
    if (path.isEmpty() || size_t(path.size()) >= sizeof address.sun_path)
        return std::nullopt;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return address;
}

// Whether the other end of a connected socket runs as this user.
bool peerIsThisUser(int fd)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

void setTimeout(int fd, int option, int ms)
{
    const timeval limit{ms / 1000, (ms % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, option, &limit, sizeof limit);
}

// What asking for a running launcher found.
enum class Asked {
    Nobody,     // no socket, a socket nobody listens on (left by a crash), or another user's
    Answered,   // a launcher of this user read the request and answered
    Listening,  // a launcher of this user accepted the request but has not answered yet (it is
                // still starting, on a loaded machine): the request waits for it in its socket
};

// Asks a running launcher to come to the front.
Asked askRunningLauncher(const sockaddr_un& address)
{
    Descriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (fd.get() < 0)
        return Asked::Nobody;
    // A blocking socket with time limits: connecting to a full backlog waits at most kConnectMs.
    setTimeout(fd.get(), SO_SNDTIMEO, kConnectMs);
    setTimeout(fd.get(), SO_RCVTIMEO, kAnswerMs);
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return errno == ECONNREFUSED || errno == ENOENT ? Asked::Nobody : Asked::Listening;
    if (!peerIsThisUser(fd.get()))
        return Asked::Nobody;  // somebody else's socket under our name: not a launcher to defer to
    const size_t requestSize = sizeof SingleInstance::kActivate - 1;
    if (::send(fd.get(), SingleInstance::kActivate, requestSize, MSG_NOSIGNAL) != ssize_t(requestSize))
        return Asked::Listening;
    // The answer says that the other launcher read the request, not only that its socket exists.
    const size_t answerSize = sizeof SingleInstance::kActivated - 1;
    char answer[sizeof SingleInstance::kActivated] = {};
    size_t got = 0;
    while (got < answerSize) {
        const ssize_t n = ::recv(fd.get(), answer + got, answerSize - got, 0);
        if (n <= 0)
            return Asked::Listening;
        got += size_t(n);
    }
    return std::memcmp(answer, SingleInstance::kActivated, answerSize) == 0 ? Asked::Answered : Asked::Listening;
}

}  // namespace

// The listening socket and its file, and the connections it accepted: each serves one request
// line, answers it and closes; a caller that says nothing within kAnswerMs is dropped.
struct SingleInstance::Listener {
    struct Connection {
        int fd = -1;
        std::string request;
    };

    Descriptor fd;
    QByteArray path;
    dev_t device = 0;
    ino_t inode = 0;
    std::unique_ptr<QSocketNotifier> notifier;
    std::set<std::shared_ptr<Connection>> served;  // connections open now

    ~Listener()
    {
        notifier.reset();
        fd.reset();
        for (const std::shared_ptr<Connection>& connection : served)
            ::close(std::exchange(connection->fd, -1));
        // The file is removed only while it is still this listener's: never a later one's.
        struct stat now {};
        if (::lstat(path.constData(), &now) == 0 && now.st_dev == device && now.st_ino == inode)
            ::unlink(path.constData());
    }

    void acceptAll(SingleInstance& owner)
    {
        for (;;) {
            Descriptor client(::accept4(fd.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
            if (client.get() < 0)
                return;
            if (served.size() >= kMaxServed || !peerIsThisUser(client.get()))
                continue;  // closed unheard
            serve(client.release(), owner);
        }
    }

    void serve(int client, SingleInstance& owner)
    {
        auto connection = std::make_shared<Connection>();
        connection->fd = client;
        served.insert(connection);
        auto* reader = new QSocketNotifier(client, QSocketNotifier::Read, &owner);
        // Once: the descriptor is closed and forgotten, so a later connection given the same
        // number is never touched by this one's timer.
        const auto finish = [this, reader, connection] {
            if (connection->fd < 0)
                return;
            reader->setEnabled(false);
            ::close(std::exchange(connection->fd, -1));
            served.erase(connection);
            reader->deleteLater();
        };
        QObject::connect(reader, &QSocketNotifier::activated, &owner, [&owner, connection, finish] {
            if (connection->fd < 0)
                return;
            char buffer[kMaxRequest];
            const ssize_t n = ::recv(connection->fd, buffer, sizeof buffer, 0);
            if (n < 0 && (errno == EAGAIN || errno == EINTR))
                return;
            std::string& request = connection->request;
            if (n > 0)
                request.append(buffer, size_t(n));
            if (n > 0 && request.find('\n') == std::string::npos && request.size() < kMaxRequest)
                return;  // the rest of the line is on its way
            const bool activate = request == SingleInstance::kActivate;
            if (activate)
                ::send(connection->fd, SingleInstance::kActivated, sizeof SingleInstance::kActivated - 1, MSG_NOSIGNAL);
            finish();
            if (activate)
                emit owner.activationRequested();
        });
        QTimer::singleShot(kAnswerMs, reader, finish);
    }
};

QString userRuntimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && QDir(runtime).exists())
        return runtime;
    return QDir::tempPath();
}

SingleInstance::SingleInstance(QString serverName, QObject* parent) : QObject(parent), name_(std::move(serverName)) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverName()
{
    const QString folder = userRuntimeFolder();
    if (folder == QDir::tempPath())
        return folder + QStringLiteral("/velmar-assistenza-") + QString::number(::getuid());
    return folder + QStringLiteral("/velmar-assistenza");
}

bool SingleInstance::becomePrimary()
{
    // A lock left by a crashed start is taken over by QLockFile itself (its process is gone);
    // a live holder's lock is never taken for stale because of its age.
    // Held until this function returns; a start that cannot have it in time goes on all the same.
    QLockFile lock(name_ + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);
    lock.tryLock(kLockMs);

    const std::optional<sockaddr_un> address = addressOf(name_);
    if (!address)
        return true;  // a name no socket can have: this launcher runs alone
    // A launcher that listens is running, even one too busy to answer at once: it reads the
    // request when it gets to it. Only a name nobody listens on is taken over.
    if (askRunningLauncher(*address) != Asked::Nobody)
        return false;

    auto listener = std::make_unique<Listener>();
    listener->path = QFile::encodeName(name_);
    listener->fd.reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (listener->fd.get() < 0)
        return true;
    const auto bindName = [&] {
        return ::bind(listener->fd.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0;
    };
    if (!bindName()) {
        // Nobody listens, so what holds the name is stale: taken over. (Another user's file in a
        // shared folder cannot be removed, and this launcher then runs alone.)
        if (errno != EADDRINUSE || ::unlink(listener->path.constData()) != 0 || !bindName()) {
            listener->fd.reset();
            return true;
        }
    }
    struct stat bound {};
    ::lstat(listener->path.constData(), &bound);
    listener->device = bound.st_dev;
    listener->inode = bound.st_ino;
    // Only this user may connect; set before anybody can.
    if (::chmod(listener->path.constData(), S_IRUSR | S_IWUSR) != 0 || ::listen(listener->fd.get(), kBacklog) != 0)
        return true;  // the destructor removes the file

    listener->notifier = std::make_unique<QSocketNotifier>(listener->fd.get(), QSocketNotifier::Read);
    connect(listener->notifier.get(), &QSocketNotifier::activated, this, [this] { listener_->acceptAll(*this); });
    listener_ = std::move(listener);
    return true;
}

}  // namespace platform
