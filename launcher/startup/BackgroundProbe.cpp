#include "launcher/startup/BackgroundProbe.h"

#include "launcher/context/Probes.h"
#include "platform/http/Http.h"

#include <QEventLoop>
#include <QMetaObject>

#include <memory>

namespace launcher {

BackgroundProbe::BackgroundProbe(const QString& url)
{
    // The worker gets copies only: the address and the scope's connections.
    std::shared_ptr<void> connections = platform::http::KeepAlive::connections();
    worker_ = std::thread([this, url, connections = std::move(connections)] {
        platform::http::KeepAlive keepAlive(connections);
        answer_ = HttpExists(url, [this] { return !abandon_.load(); });
        done_.store(true);
        // Back to the user-interface thread; the object outlives the call, as its destructor
        // joins this thread before it goes.
        QMetaObject::invokeMethod(this, &BackgroundProbe::finished, Qt::QueuedConnection);
    });
}

BackgroundProbe::~BackgroundProbe()
{
    abandon_.store(true);
    if (worker_.joinable())
        worker_.join();
}

std::optional<bool> BackgroundProbe::await()
{
    if (!done_.load()) {
        QEventLoop loop;
        connect(this, &BackgroundProbe::finished, &loop, &QEventLoop::quit);
        // The signal may have been queued before the connection was made: it is delivered by
        // this loop, after the check below has seen done_ false, so it is never missed.
        if (!done_.load())
            loop.exec();
    }
    if (!done_.load())
        return std::nullopt;  // the loop ended without the answer: the application is quitting
    return answer_;
}

std::optional<SiteChoice> ChooseSite(const QString& primaryUrl, const QString& fallbackUrl)
{
    BackgroundProbe primary(primaryUrl);
    BackgroundProbe fallback(fallbackUrl);
    const std::optional<bool> primaryAnswer = primary.await();
    if (!primaryAnswer)
        return std::nullopt;
    if (*primaryAnswer)
        return SiteChoice::Primary;  // the fallback's probe is abandoned as it goes
    const std::optional<bool> fallbackAnswer = fallback.await();
    if (!fallbackAnswer)
        return std::nullopt;
    return *fallbackAnswer ? SiteChoice::Fallback : SiteChoice::None;
}

}  // namespace launcher
