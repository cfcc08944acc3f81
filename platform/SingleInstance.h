#pragma once
// One launcher at a time for each user. The first start listens under a per-user name (a Unix
// socket in the user's runtime folder on Linux, a named pipe on Windows); a later start finds
// it, asks it to bring its window to the front and ends, also when that launcher is still too
// busy starting to answer at once. A socket left by a launcher that crashed, on which nobody
// listens, is taken over. The check and the takeover happen under a lock file
// beside the socket, so two launchers started together never both listen. Only a listener of
// the same user (on Windows, of the same session) is asked, and only such a caller is heard.
//
// Written on the system's own sockets and pipes rather than on Qt's network module, which the
// launcher would otherwise load (with its own dependencies) before its window could show.

#include <QObject>
#include <QString>

#include <memory>

namespace platform {

// The user's own folder for sockets and lock files: $XDG_RUNTIME_DIR when it is set and exists,
// else the temporary folder (on Windows the user's own).
QString userRuntimeFolder();

class SingleInstance final : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QString serverName, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The per-user name: "velmar-assistenza" in the user's runtime folder (with the user's id
    // when that is the shared temporary folder); on Windows a pipe name with the user's name.
    static QString serverName();

    // True when this process is now the one launcher and listens for later starts. False when
    // another one runs: it has been asked to come to the front, and this process should end.
    // When the socket cannot be made at all, this process goes on alone (true).
    bool becomePrimary();

    // The request a later start sends, and the running launcher's answer to it.
    static constexpr char kActivate[] = "activate\n";
    static constexpr char kActivated[] = "ok\n";

signals:
    // A later start asked for the window to be brought to the front.
    void activationRequested();

private:
    struct Listener;  // the listening socket or pipe, and the connections being served

    QString name_;
    std::unique_ptr<Listener> listener_;
};

}  // namespace platform
