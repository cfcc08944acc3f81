#pragma once
// A test's hands on modal dialogs: while the driver lives, every modal dialog that starts its
// loop is handed to the callback once, so the test can tick, press or close it like a user.
// A dialog nobody expected is still closed (by the callback or, failing that, by the driver),
// so a wrong path shows up as a failed expectation instead of a hung test.

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace testsupport {

class ModalDriver {
public:
    explicit ModalDriver(std::function<void(QWidget*)> act) : act_(std::move(act))
    {
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start();
    }
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;

    // How many dialogs the driver has handled.
    int seen() const { return seen_; }

private:
    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal == last_)
            return;
        last_ = modal;
        ++seen_;
        QPointer<QWidget> guard(modal);
        act_(modal);
        if (guard && guard == QApplication::activeModalWidget() && guard->isVisible())
            guard->close();
    }

    std::function<void(QWidget*)> act_;
    QTimer timer_;
    QPointer<QWidget> last_;
    int seen_ = 0;
};

}  // namespace testsupport
