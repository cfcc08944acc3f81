#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace platform {
namespace {

// What a later start sends, and the running launcher's answer.
constexpr char kActivate[] = "activate\n";
constexpr char kActivated[] = "ok\n";
constexpr int kConnectMs = 1000;  // a live launcher accepts at once; a stale socket refuses at once
constexpr int kAnswerMs = 2000;
constexpr int kLockMs = 5000;     // how long a start waits for another one's check and takeover

// Asks a running launcher to come to the front; true when one answered.
bool askRunningLauncher(const QString& name)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(kConnectMs))
        return false;
    socket.write(kActivate);
    if (!socket.waitForBytesWritten(kAnswerMs))
        return false;
    // The answer says that the other launcher read the request, not only that its socket exists.
    while (socket.bytesAvailable() < qint64(sizeof kActivated - 1)) {
        if (!socket.waitForReadyRead(kAnswerMs))
            return false;
    }
    return socket.readAll().startsWith(kActivated);
}

}  // namespace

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
#ifdef Q_OS_WIN
    // A plain name is a named pipe in the session's namespace; the user's name keeps two users
    // of one machine (a terminal server) apart.
    return QStringLiteral("VelmarAssistenza-") + qEnvironmentVariable("USERNAME");
#else
    const QString folder = userRuntimeFolder();
    if (folder == QDir::tempPath())
        return folder + QStringLiteral("/velmar-assistenza-") + QString::number(::getuid());
    return folder + QStringLiteral("/velmar-assistenza");
#endif
}

bool SingleInstance::becomePrimary()
{
#ifdef Q_OS_WIN
    QLockFile lock(QDir::tempPath() + QLatin1Char('/') + name_ + QStringLiteral(".lock"));
#else
    QLockFile lock(name_ + QStringLiteral(".lock"));
#endif
    // A lock left by a crashed start is taken over by QLockFile itself (its process is gone);
    // a live holder's lock is never taken for stale because of its age.
    // Held until this function returns; a start that cannot have it in time goes on all the same.
    lock.setStaleLockTime(0);
    lock.tryLock(kLockMs);

    if (askRunningLauncher(name_))
        return false;

    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name_)) {
        // Nothing answered, so what holds the name is stale: taken over.
        QLocalServer::removeServer(name_);
        if (!server_->listen(name_)) {
            server_.reset();  // no socket: this launcher runs alone, unreachable for later starts
            return true;
        }
    }
    connect(server_.get(), &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    return true;
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        const auto serve = [this, socket] {
            if (!socket->canReadLine())
                return;
            const QByteArray line = socket->readLine(64);
            if (line == kActivate) {
                socket->write(kActivated);
                socket->flush();
                emit activationRequested();
            }
            socket->disconnectFromServer();
        };
        connect(socket, &QLocalSocket::readyRead, this, serve);
        serve();  // a request that arrived with the connection
    }
}

}  // namespace platform
