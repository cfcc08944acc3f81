#pragma once
// A site on 127.0.0.1 that answers with whatever bytes a test writes, for the misbehaviour an
// ordinary server library will not produce (endless interim responses, headers a byte at a
// time). Each accepted connection runs the script on a thread of its own; the script writes
// through send() and should end once stopping() is true.

#include <QString>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

namespace testsupport {

class ScriptedSite {
public:
    class Connection {
    public:
        // Writes bytes; false once the client has gone or the site stops.
        bool send(std::string_view bytes);
        // Waits, ending early when the site stops; false when it stopped.
        bool pause(std::chrono::milliseconds duration);
        bool stopping() const;

    private:
        friend class ScriptedSite;
        Connection(std::intptr_t socket, const ScriptedSite& site) : socket_(socket), site_(site) {}
        std::intptr_t socket_;
        const ScriptedSite& site_;
    };
    using Script = std::function<void(Connection&)>;

    // Listens at once; the request's bytes are read and dropped, then the script runs.
    explicit ScriptedSite(Script script);
    ~ScriptedSite();
    ScriptedSite(const ScriptedSite&) = delete;
    ScriptedSite& operator=(const ScriptedSite&) = delete;

    // "http://127.0.0.1:PORT/assistenza/"
    QString baseUrl() const;

private:
    void acceptLoop();

    Script script_;
    std::intptr_t listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::vector<std::thread> connections_;
    std::thread acceptor_;
};

}  // namespace testsupport
