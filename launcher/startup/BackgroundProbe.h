#pragma once
// The start-up sequence's site probes, asked without blocking the window: each HttpExists runs
// on a worker thread of its own, which touches no widget and shares the calling thread's
// kept-alive connections; its answer comes back to the user-interface thread, which lets window
// events run (repaints, the close box) while it waits.

#include <QObject>
#include <QString>

#include <atomic>
#include <optional>
#include <thread>

namespace launcher {

class BackgroundProbe final : public QObject {
    Q_OBJECT
public:
    // Starts HttpExists(url) at once on a thread of its own.
    explicit BackgroundProbe(const QString& url);
    // Abandons a request still running (within a few tens of milliseconds) and joins its thread.
    ~BackgroundProbe() override;
    BackgroundProbe(const BackgroundProbe&) = delete;
    BackgroundProbe& operator=(const BackgroundProbe&) = delete;

    // Waits for the answer while window events run. Empty when the wait was cut short because
    // the application is quitting (its last window closed).
    std::optional<bool> await();

signals:
    void finished();  // emitted on this object's (the user-interface) thread

private:
    std::atomic<bool> done_{false};
    std::atomic<bool> abandon_{false};
    bool answer_ = false;  // written by the worker before done_, read after it
    std::thread worker_;
};

// Which site the start-up sequence works with.
enum class SiteChoice { Primary, Fallback, None };

// Probes the primary and the fallback address at once, so that a dead primary costs one probe
// time, not two; the fallback's answer counts only when the primary's is false. A fallback
// probe still running when the primary answers true is abandoned. Empty when the wait was cut
// short (the application is quitting).
std::optional<SiteChoice> ChooseSite(const QString& primaryUrl, const QString& fallbackUrl);

}  // namespace launcher
