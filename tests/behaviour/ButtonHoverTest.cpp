// Hover tracking with a cursor the test places: start, leave check on the timer tick,
// adjacent buttons, drag off and back, a button destroyed while hovered, and no timer at rest.
#include "BehaviourProbe.h"

#include "controls/button/modUxTimer.h"
#include "platform/Cursor.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace ux;
using P = uxBehaviourProbe;
using modUxTimer::HoverTimerId;

TEST(ButtonHover, StartsOnceAndEndsOnTheFirstTickAway)
{
    platform::FakeCursor cursor;
    ButtonHost host;
    uxButtons_H& b = host[0];
    EventLog log;
    log.attach(b);
    int drawsAtEvent = -1;
    QObject::connect(&b, &uxButtons_H::MouseOnButton, [&](bool&) { drawsAtEvent = b.FaceDrawCount(); });

    const int drawn = b.FaceDrawCount();
    cursor.placeOver(&b);
    b.NotifyMouseMove(0, 0, 5, 5);
    b.NotifyMouseMove(0, 0, 6, 6);
    EXPECT_EQ(log.count("MouseOnButton 1"), 1);
    EXPECT_EQ(drawsAtEvent, drawn);                // the event comes before the redraw
    EXPECT_EQ(b.FaceDrawCount(), drawn + 1);        // one redraw
    EXPECT_TRUE(P::hovering(b));
    EXPECT_TRUE(P::flags(b) & StateHoverLook);
    EXPECT_TRUE(modUxTimer::TimerRunning(&b, HoverTimerId));
    EXPECT_EQ(modUxTimer::GetProp(&b, "ux_ClassID"), reinterpret_cast<quintptr>(&b));
    EXPECT_EQ(modUxTimer::GetProp(&b, "ux_TimerID"), HoverTimerId);

    // A tick while the cursor is still over the button changes nothing.
    modUxTimer::FireTimer(&b, HoverTimerId);
    EXPECT_TRUE(P::hovering(b));

    cursor.placeOver(nullptr);
    modUxTimer::FireTimer(&b, HoverTimerId);
    EXPECT_EQ(log.count("MouseOnButton 0"), 1);
    EXPECT_EQ(b.FaceDrawCount(), drawn + 2);
    EXPECT_FALSE(P::hovering(b));
    EXPECT_EQ(P::flags(b) & StateHoverLook, 0);
    EXPECT_FALSE(modUxTimer::TimerRunning(&b, HoverTimerId));
}

TEST(ButtonHover, TheRealTimerEndsTheHover)
{
    platform::FakeCursor cursor;
    ButtonHost host;
    uxButtons_H& b = host[0];
    cursor.placeOver(&b);
    b.NotifyMouseMove(0, 0, 5, 5);
    cursor.placeOver(nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !P::hovering(b); }, 2000));
    EXPECT_FALSE(modUxTimer::TimerRunning(&b, HoverTimerId));
}

TEST(ButtonHover, AMoveOverAnotherWindowStartsNothing)
{
    platform::FakeCursor cursor;
    ButtonHost host(2);
    cursor.placeOver(&host[1]);  // an overlapping window is another window
    host[0].NotifyMouseMove(0, 0, 5, 5);
    EXPECT_FALSE(P::hovering(host[0]));
}

TEST(ButtonHover, AdjacentButtonsEachRunTheirOwnTimer)
{
    platform::FakeCursor cursor;
    ButtonHost host(2);
    cursor.placeOver(&host[0]);
    host[0].NotifyMouseMove(0, 0, 88, 5);
    cursor.placeOver(&host[1]);
    host[1].NotifyMouseMove(0, 0, 0, 5);
    EXPECT_TRUE(modUxTimer::TimerRunning(&host[0], HoverTimerId));
    EXPECT_TRUE(modUxTimer::TimerRunning(&host[1], HoverTimerId));
    modUxTimer::FireTimer(&host[0], HoverTimerId);
    EXPECT_FALSE(P::hovering(host[0]));
    EXPECT_TRUE(P::hovering(host[1]));
}

TEST(ButtonHover, DragOffAndBackWhileHeld)
{
    platform::FakeCursor cursor;
    ButtonHost host;
    uxButtons_H& b = host[0];
    const quint16 pressed = StateButtonDown | StateHoverLook;
    cursor.placeOver(&b);
    b.NotifyMouseMove(0, 0, 5, 5);
    b.NotifyMouseDown(1, 0, 5, 5);
    EXPECT_EQ(P::flags(b) & pressed, pressed);

    cursor.placeOver(nullptr);
    b.NotifyMouseMove(1, 0, 200, 5);
    modUxTimer::FireTimer(&b, HoverTimerId);
    EXPECT_EQ(P::flags(b) & pressed, StateButtonDown);  // raised, still held
    EXPECT_FALSE(P::pressedLook(b));

    cursor.placeOver(&b);
    b.NotifyMouseMove(1, 0, 5, 5);
    EXPECT_EQ(P::flags(b) & pressed, pressed);  // pressed again
    EXPECT_TRUE(P::pressedLook(b));

    b.NotifyMouseUp(1, 0, 5, 5);
    EXPECT_EQ(P::flags(b) & StateButtonDown, 0);
}

TEST(ButtonHover, AButtonDestroyedWhileHoveredLeavesNoTimer)
{
    platform::FakeCursor cursor;
    ButtonHost host(2);
    cursor.placeOver(&host[0]);
    host[0].NotifyMouseMove(0, 0, 5, 5);
    delete host.buttons[0];
    host.buttons.erase(host.buttons.begin());
    cursor.placeOver(nullptr);
    QTest::qWait(120);  // ticks that would have run find nothing
    EXPECT_FALSE(modUxTimer::TimerRunning(&host[0], HoverTimerId));
}

TEST(ButtonHover, ATickOnAWindowWithoutAButtonDoesNothing)
{
    QWidget plain;
    modUxTimer::SetProp(&plain, "ux_ClassID", reinterpret_cast<quintptr>(&plain));
    modUxTimer::HoverTimerProc(&plain, modUxTimer::WM_TIMER, HoverTimerId, 0);
    modUxTimer::HoverTimerProc(nullptr, modUxTimer::WM_TIMER, HoverTimerId, 0);
    SUCCEED();
}

namespace {

// Every timer registered for the window or anything inside it: QTimer objects and the
// objects' own timers alike.
std::vector<QAbstractEventDispatcher::TimerInfo> timersIn(QWidget& window)
{
    std::vector<QAbstractEventDispatcher::TimerInfo> all;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    QList<QObject*> objects = window.findChildren<QObject*>();
    objects.prepend(&window);
    for (QObject* object : objects)
        for (const auto& info : dispatcher->registeredTimers(object))
            all.push_back(info);
    return all;
}

}  // namespace

// Nothing ticks while the pointer is over no button, whatever was drawn or clicked before; over
// a button exactly one timer runs, the hover timer at 50 ms, until the hover ends.
TEST(ButtonHover, IdleStaysIdle)
{
    platform::FakeCursor cursor;
    ButtonHost host(3);
    host.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host.window));
    QApplication::processEvents();
    EXPECT_TRUE(timersIn(host.window).empty());

    for (int round = 0; round < 2; ++round) {
        uxButtons_H& b = host[1];
        cursor.placeOver(&b);
        b.NotifyMouseMove(0, 0, 5, 5);
        QApplication::processEvents();
        auto timers = timersIn(host.window);
        ASSERT_EQ(timers.size(), 1u);
        EXPECT_EQ(timers[0].interval, modUxTimer::HoverTimerInterval);
        EXPECT_TRUE(modUxTimer::TimerRunning(&b, HoverTimerId));

        // A click on it keeps that one timer and adds none.
        QTest::mouseClick(&b, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(timersIn(host.window).size(), 1u);

        cursor.placeOver(nullptr);
        modUxTimer::FireTimer(&b, HoverTimerId);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        EXPECT_TRUE(timersIn(host.window).empty()) << "round " << round;
    }
    host[0].Refresh();
    host[2].setCaption(QStringLiteral("SOS"));
    QApplication::processEvents();
    EXPECT_TRUE(timersIn(host.window).empty());
}
