#pragma once
// Runs a test's hands on the next modal dialog: the callback is called with the dialog once
// it runs its modal loop, so the test can tick, press or close it like a user.

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace testing_support {

inline void WhenModal(std::function<void(QWidget*)> act, int attempts = 200)
{
    QTimer::singleShot(0, qApp, [act = std::move(act), attempts]() mutable {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            act(modal);
            return;
        }
        if (attempts > 0)
            WhenModal(std::move(act), attempts - 1);
    });
}

}  // namespace testing_support
