// Input and states: mouse, keyboard, access keys, focus, ambient changes and paint, checked
// through the events raised, the state flags and the number of faces drawn.
#include "BehaviourProbe.h"

#include "platform/Cursor.h"

#include <QApplication>
#include <QKeySequence>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

using namespace ux;
using P = uxBehaviourProbe;

namespace {

void sendMouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, QPoint at = {20, 20})
{
    // On a release no button is held; on a press or a double click, the named button is held.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    // sendEvent is synchronous, so by the time it returns, the button's events and state changes
    // have already happened.
    QApplication::sendEvent(w, &e);
}

// A press and a release at the same point; the default point (20, 20) lies inside an 89 x 41
// button.
void click(QWidget* w, Qt::MouseButton button = Qt::LeftButton, QPoint at = {20, 20})
{
    sendMouse(w, QEvent::MouseButtonPress, button, at);
    sendMouse(w, QEvent::MouseButtonRelease, button, at);
}

void key(QWidget* w, QEvent::Type type, int qtKey, bool autoRepeat = false)
{
    // Only Space is given text (" "); every other key is sent with empty text.
    QKeyEvent e(type, qtKey, Qt::NoModifier, qtKey == Qt::Key_Space ? QStringLiteral(" ") : QString(), autoRepeat);
    QApplication::sendEvent(w, &e);
}

void focus(QWidget* w, QEvent::Type type)
{
    // The focus event goes straight to the widget, and the application's focus widget does not
    // change.
    QFocusEvent e(type, Qt::TabFocusReason);
    QApplication::sendEvent(w, &e);
}

// Shows the window and gives the widget the keyboard focus.
bool showFocused(QWidget& window, QWidget* w)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    window.activateWindow();
    w->setFocus();
    // Returns false if the window is not exposed, or if the widget does not get the focus within
    // 2000 ms.
    return QTest::qWaitFor([w] { return QApplication::focusWidget() == w; }, 2000);
}

}  // namespace

TEST(ButtonInput, RightButtonRaisesItsEventsButNoClickAndLeavesTheFace)
{
    ButtonHost host;
    EventLog log;
    log.attach(host[0]);
    const int drawn = host[0].FaceDrawCount();
    click(&host[0], Qt::RightButton);
    // The right button raises MouseDown 2 and MouseUp 2, with no Click, no redraw and no held
    // state.
    EXPECT_EQ(log.events, (std::vector<std::string>{"MouseDown 2", "MouseUp 2"}));
    EXPECT_EQ(host[0].FaceDrawCount(), drawn);
    EXPECT_EQ(P::flags(host[0]) & StateButtonDown, 0);
}

TEST(ButtonInput, LeftClickOrderPerMode)
{
    struct Row {
        int mode;
        bool valueBefore;
        std::vector<std::string> events;
        bool valueAfter;
    };
    // A click toggles a check button, selects an unselected option button, and leaves a command
    // button's value False; clicking an option that is already selected raises no Click.
    const Row rows[] = {
        {ModeCommand, false, {"MouseDown 1", "MouseUp 1", "Click"}, false},
        {ModeCheck, false, {"MouseDown 1", "MouseUp 1", "Click"}, true},
        {ModeCheck, true, {"MouseDown 1", "MouseUp 1", "Click"}, false},
        {ModeOption, false, {"MouseDown 1", "MouseUp 1", "Click"}, true},
        {ModeOption, true, {"MouseDown 1", "MouseUp 1"}, true},  // already selected: no Click
    };
    for (const Row& row : rows) {
        ButtonHost host(1, row.mode);
        host[0].setValue(row.valueBefore);
        EventLog log;
        log.attach(host[0]);
        click(&host[0]);
        EXPECT_EQ(log.events, row.events) << "mode " << row.mode;
        EXPECT_EQ(host[0].Value(), row.valueAfter) << "mode " << row.mode;
        // In every mode, the pressed look is gone once the button is released.
        EXPECT_FALSE(P::pressedLook(host[0]));
    }
}

TEST(ButtonInput, ReleaseOutsideMakesNoClick)
{
    ButtonHost host;
    EventLog log;
    log.attach(host[0]);
    sendMouse(&host[0], QEvent::MouseButtonPress, Qt::LeftButton);
    EXPECT_TRUE(P::flags(host[0]) & StateButtonDown);
    // The point (200, 200) lies outside the 89 x 41 button, so the release clears the held state
    // without a click.
    sendMouse(&host[0], QEvent::MouseButtonRelease, Qt::LeftButton, {200, 200});
    EXPECT_EQ(P::flags(host[0]) & StateButtonDown, 0);
    EXPECT_EQ(log.count("Click"), 0);
}

TEST(ButtonInput, CheckButtonTwoClicksAndADoubleClick)
{
    ButtonHost host(1, ModeCheck);
    EventLog log;
    log.attach(host[0]);
    click(&host[0]);
    click(&host[0]);
    // The two clicks turn the value from False to True and back to False, with one Click each.
    EXPECT_FALSE(host[0].Value());
    EXPECT_EQ(log.count("Click"), 2);

    // A double click arrives as press, release, double click, release: Value changes once.
    log.events.clear();
    sendMouse(&host[0], QEvent::MouseButtonPress, Qt::LeftButton);
    sendMouse(&host[0], QEvent::MouseButtonRelease, Qt::LeftButton);
    // The second press arrives as a double click: the button raises DoubleClick and then
    // MouseDown, and holds itself down.
    sendMouse(&host[0], QEvent::MouseButtonDblClick, Qt::LeftButton);
    EXPECT_TRUE(P::flags(host[0]) & StateButtonDown);  // the second press holds the button
    EXPECT_EQ(P::lastMouseButton(host[0]), -1);
    sendMouse(&host[0], QEvent::MouseButtonRelease, Qt::LeftButton);
    // Only the first press and release toggled the value, to True; the release after the double
    // click raises MouseUp but no Click.
    EXPECT_TRUE(host[0].Value());
    EXPECT_EQ(log.events, (std::vector<std::string>{"MouseDown 1", "MouseUp 1", "Click", "DoubleClick 1", "MouseDown 1",
                                                    "MouseUp 1"}));
}

TEST(ButtonInput, SpaceWithKeyRepeatPressesOnceAndClicksOnce)
{
    platform::FakeCursor cursor;
    // With the cursor away from the button, the hover look cannot stay on after the press.
    cursor.placeOver(nullptr);  // the cursor is elsewhere
    ButtonHost host;
    EventLog log;
    log.attach(host[0]);
    const int drawn = host[0].FaceDrawCount();
    key(&host[0], QEvent::KeyPress, Qt::Key_Space);
    EXPECT_EQ(host[0].FaceDrawCount(), drawn + 1);
    // Drawn pressed for that one redraw only: the hover look is cleared right after.
    EXPECT_EQ(P::flags(host[0]) & (StateButtonDown | StateHoverLook), StateButtonDown);
    // Auto-repeated presses and releases cause no redraw and raise no events, so the draw count
    // stays at drawn + 1.
    key(&host[0], QEvent::KeyPress, Qt::Key_Space, true);
    key(&host[0], QEvent::KeyRelease, Qt::Key_Space, true);  // repeats send no key-up
    key(&host[0], QEvent::KeyPress, Qt::Key_Space, true);
    EXPECT_EQ(host[0].FaceDrawCount(), drawn + 1);
    key(&host[0], QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_EQ(log.count("Click"), 1);
    // In command mode the release raises Click before KeyUp; a check button uses the opposite
    // order, as the next test shows.
    EXPECT_EQ(log.events.back(), "KeyUp 32");  // command mode: Click, then KeyUp
    EXPECT_EQ(P::flags(host[0]) & StateButtonDown, 0);
}

TEST(ButtonInput, SpaceOnACheckButtonRaisesKeyUpBeforeTheClick)
{
    ButtonHost host(1, ModeCheck);
    EventLog log;
    log.attach(host[0]);
    host[0].NotifyKeyDown(32, 0);
    host[0].NotifyKeyUp(32, 0);
    EXPECT_EQ(log.events, (std::vector<std::string>{"KeyDown 32", "KeyUp 32", "Click"}));
    EXPECT_TRUE(host[0].Value());
}

TEST(ButtonInput, ArrowKeysGoToTheContainerAsAPostedKeyDown)
{
    struct Catcher : QObject {
        // Records every key press that reaches the window, with its native codes.
        std::vector<std::tuple<int, quint32, quint32, int>> keys;  // key, virtual key, scan code, count
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::KeyPress) {
                auto* k = static_cast<QKeyEvent*>(e);
                keys.emplace_back(k->key(), k->nativeVirtualKey(), k->nativeScanCode(), k->count());
            }
            return false;
        }
    } catcher;
    ButtonHost host;
    host.window.installEventFilter(&catcher);
    EventLog log;
    log.attach(host[0]);
    key(&host[0], QEvent::KeyPress, Qt::Key_Right);
    // The button raises nothing for the arrow key itself; the key press reaches the window only
    // once posted events are processed.
    key(&host[0], QEvent::KeyRelease, Qt::Key_Right);
    EXPECT_TRUE(log.events.empty());
    QCoreApplication::processEvents();
    ASSERT_EQ(catcher.keys.size(), 1u);
    const auto [qtKey, vk, scan, count] = catcher.keys[0];
    EXPECT_EQ(qtKey, Qt::Key_Right);
    EXPECT_EQ(vk, 39u);
    // The scan code sits in the upper 16 bits and the repeat count in the lower ones, so this
    // checks scan code 0x4D with count 1.
    EXPECT_EQ((scan << 16) | quint32(count), 0x004D0001u);
}

TEST(ButtonInput, ArrowReleaseSelectsAnUnselectedOptionButton)
{
    ButtonHost host(2, ModeOption);
    host[0].setValue(true);
    EventLog log;
    log.attach(host[1]);
    // The release is delivered directly, without a press; it selects the unselected option, which
    // clears button 0, and raises only Click.
    host[1].NotifyKeyUp(40, 0);
    EXPECT_TRUE(host[1].Value());
    EXPECT_FALSE(host[0].Value());
    EXPECT_EQ(log.events, (std::vector<std::string>{"Click"}));
}

TEST(ButtonInput, ShiftAloneRaisesKeyDownButNoKeyUp)
{
    ButtonHost host;
    EventLog log;
    log.attach(host[0]);
    // With the shift state 1, the key raises KeyDown, and its release raises no KeyUp.
    host[0].NotifyKeyDown(16, 1);
    host[0].NotifyKeyUp(16, 0);
    EXPECT_EQ(log.events, (std::vector<std::string>{"KeyDown 16"}));
}

TEST(ButtonInput, AccessKeysEnterAndEscape)
{
    struct Row {
        int mode;
        qint16 key;
        int clicks;
    };
    // In command mode, Enter, Escape and the access key 'A' each click; in check and option mode,
    // only 'A' clicks.
    const Row rows[] = {
        {ModeCommand, 13, 1}, {ModeCommand, 27, 1}, {ModeCommand, 'A', 1},
        {ModeCheck, 13, 0},   {ModeCheck, 27, 0},   {ModeCheck, 'A', 1},
        {ModeOption, 13, 0},  {ModeOption, 'A', 1},
    };
    for (const Row& row : rows) {
        ButtonHost host(1, row.mode);
        EventLog log;
        log.attach(host[0]);
        const int drawn = host[0].FaceDrawCount();
        host[0].NotifyAccessKeyPress(row.key);
        EXPECT_EQ(log.count("Click"), row.clicks) << row.mode << " " << row.key;
        // Where no click happens, there is no value change and no redraw either.
        if (row.clicks == 0) {
            EXPECT_FALSE(host[0].Value());
            EXPECT_EQ(host[0].FaceDrawCount(), drawn);
        }
    }
}

TEST(ButtonInput, AccessKeyFromTheCaptionClicksThroughTheShortcut)
{
    ButtonHost host;
    host[0].setCaption(QStringLiteral("&Altro"));
    EventLog log;
    log.attach(host[0]);
    host.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host.window));
    host.window.activateWindow();
    // Alt+A reaches the button through the shortcut made from its caption "&Altro", without the
    // button having the focus.
    QTest::keyClick(&host.window, Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(log.count("Click"), 1);
}

TEST(ButtonInput, DisplayAsDefaultAtRunAndDesignTime)
{
    struct Row {
        bool userMode;
        bool showFocusRect;
        bool defaultLook;
    };
    // At run time (user mode True), the default look appears only when the focus rectangle is
    // shown; at design time it always appears.
    const Row rows[] = {{true, false, false}, {true, true, true}, {false, false, true}, {false, true, true}};
    for (const Row& row : rows) {
        ButtonHost host;
        host[0].setShowFocusRect(row.showFocusRect);
        host[0].setAmbientUserMode(row.userMode);
        host[0].setAmbientDisplayAsDefault(true);
        host[0].NotifyAmbientChanged(QStringLiteral("displayasdefault"));
        EXPECT_EQ(bool(P::flags(host[0]) & StateDefaultLook), row.defaultLook)
            << "user mode " << row.userMode << ", focus rect " << row.showFocusRect;
        host[0].setAmbientDisplayAsDefault(false);
        // The ambient property's name matches whatever its case: "displayasdefault" and
        // "DisplayAsDefault" both work.
        host[0].NotifyAmbientChanged(QStringLiteral("DisplayAsDefault"));
        EXPECT_EQ(P::flags(host[0]) & StateDefaultLook, 0);
    }
}

TEST(ButtonInput, PaintAfterDelayDrawingDrawsAndEndsTheDelay)
{
    ButtonHost host;
    host[0].DelayDrawing(true);
    const int drawn = host[0].FaceDrawCount();
    host[0].setCaption(QStringLiteral("x"));
    // While drawing is delayed, a caption change does not draw the face.
    EXPECT_EQ(host[0].FaceDrawCount(), drawn);
    // The platform's own paint when the window is exposed is the host's paint notification.
    host.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host.window));
    QCoreApplication::processEvents();
    // Exposing the window draws the face once and ends the delay.
    EXPECT_EQ(host[0].FaceDrawCount(), drawn + 1);
    EXPECT_FALSE(P::delayDrawing(host[0]));
    // Paints that the redraws themselves ask for only show the face.
    host[0].setCaption(QStringLiteral("y"));
    QCoreApplication::processEvents();
    // The caption change draws once, and the paint that this redraw asks for does not add another
    // draw.
    EXPECT_EQ(host[0].FaceDrawCount(), drawn + 2);
}

TEST(ButtonInput, GotFocusSelectsAnOptionGroupWithoutSelection)
{
    ButtonHost host(2, ModeOption);
    EventLog log;
    log.attach(host[1]);
    // Taking the focus in a group with no selection selects the button and raises Click.
    host[1].NotifyGotFocus();
    EXPECT_TRUE(host[1].Value());
    EXPECT_EQ(log.count("Click"), 1);
    // With a selection in the group, focus changes nothing.
    log.events.clear();
    host[0].NotifyGotFocus();
    EXPECT_FALSE(host[0].Value());
}

TEST(ButtonInput, AHandlerMayDestroyTheButton)
{
    auto* host = new ButtonHost(1, ModeCheck);
    // The handler deletes the host, and with it the window and the button; host is captured by
    // reference, so the test's own pointer is set to null.
    QObject::connect(&(*host)[0], &uxButtons_H::MouseUp, [&host](qint16&, qint16&, float&, float&) {
        delete host;
        host = nullptr;
    });
    uxButtons_H* b = &(*host)[0];
    sendMouse(b, QEvent::MouseButtonPress, Qt::LeftButton);
    // The test passes only if NotifyMouseUp returns without touching the destroyed button after
    // raising MouseUp.
    b->NotifyMouseUp(1, 0, 1, 1);  // the handler ends the window and the button with it
    EXPECT_EQ(host, nullptr);
}

TEST(ButtonInput, HandlersThatChangeTheButtonNumberDecideTheClick)
{
    // A MouseUp handler that turns the left button into another one suppresses the click.
    {
        ButtonHost host(1, ModeCheck);
        EventLog log;
        log.attach(host[0]);
        // The handler writes 2 into the button-number argument; the button reads that value back
        // and stores it as the last mouse button, and no Click follows.
        QObject::connect(&host[0], &uxButtons_H::MouseUp, [](qint16& bt, qint16&, float&, float&) { bt = 2; });
        click(&host[0]);
        EXPECT_EQ(P::lastMouseButton(host[0]), 2);
        EXPECT_EQ(log.count("Click"), 0);
        EXPECT_FALSE(host[0].Value());
        // and one that turns a right button into the left one makes a click of it.
        QObject::disconnect(&host[0], &uxButtons_H::MouseUp, nullptr, nullptr);
        QObject::connect(&host[0], &uxButtons_H::MouseUp, [](qint16& bt, qint16&, float&, float&) { bt = 1; });
        // Here a right click is turned into button 1 by the handler, so it clicks and toggles the
        // value to True.
        click(&host[0], Qt::RightButton);
        EXPECT_EQ(log.count("Click"), 1);
        EXPECT_TRUE(host[0].Value());
    }
    // A DoubleClick handler that does the same: the second press raises MouseDown only.
    {
        ButtonHost host;
        EventLog log;
        log.attach(host[0]);
        // With the button number changed to 2 in DoubleClick, the second press raises MouseDown 1
        // only: the button does not hold itself down and does not redraw.
        QObject::connect(&host[0], &uxButtons_H::DoubleClick, [](qint16& bt) { bt = 2; });
        sendMouse(&host[0], QEvent::MouseButtonPress, Qt::LeftButton);
        sendMouse(&host[0], QEvent::MouseButtonRelease, Qt::LeftButton);
        const int drawn = host[0].FaceDrawCount();
        sendMouse(&host[0], QEvent::MouseButtonDblClick, Qt::LeftButton);
        EXPECT_EQ(P::flags(host[0]) & StateButtonDown, 0);
        EXPECT_EQ(P::lastMouseButton(host[0]), 2);
        EXPECT_EQ(host[0].FaceDrawCount(), drawn);
        EXPECT_EQ(log.events.back(), "MouseDown 1");
    }
}

TEST(ButtonInput, EnterOnTheButtonShownAsDefaultIsItsAccessKey)
{
    // The focused button is shown as the default: Enter going down runs the click handling once
    // (command mode) or nothing (the other modes) instead of raising KeyDown and KeyPress; its
    // release is an ordinary KeyUp. Without the default look Enter is an ordinary key.
    struct Row {
        int mode;
        bool focused;
        std::vector<std::string> events;
    };
    const Row rows[] = {
        {ModeCommand, true, {"Click", "KeyUp 13"}},
        {ModeCheck, true, {"KeyUp 13"}},
        {ModeOption, true, {"KeyUp 13"}},
        {ModeCommand, false, {"KeyDown 13", "KeyPress 13", "KeyUp 13"}},
    };
    for (const Row& row : rows) {
        ButtonHost host(2, row.mode);
        // A selection elsewhere in the group keeps the focus-in from selecting button 0, so the
        // expected events stay the same in every mode.
        if (row.mode == ModeOption)
            host[1].setValue(true);  // focus then selects nothing by itself
        if (row.focused)
            focus(&host[0], QEvent::FocusIn);
        EventLog log;
        log.attach(host[0]);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(&host[0], &press);
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
        if (row.focused)
            QApplication::sendEvent(&host[0], &repeat);  // key repeat clicks no more
        key(&host[0], QEvent::KeyRelease, Qt::Key_Return);
        EXPECT_EQ(log.events, row.events) << "mode " << row.mode << (row.focused ? ", focused" : "");
        // Enter never changes the value, including in check and option mode.
        EXPECT_FALSE(host[0].Value());
    }
}

TEST(ButtonInput, EscapeReachesTheWindowsCancelButton)
{
    ButtonHost host(3);
    host[2].setCancel(true);
    // Marking button 1 as cancel clears the mark on button 2.
    host[1].setCancel(true);  // one cancel button per window: the mark moves
    EXPECT_FALSE(host[2].Cancel());
    EventLog focused, cancel, other;
    focused.attach(host[0]);
    cancel.attach(host[1]);
    other.attach(host[2]);
    ASSERT_TRUE(showFocused(host.window, &host[0]));
    QTest::keyClick(&host[0], Qt::Key_Escape);
    // Escape going down clicks the cancel button, and the focused button raises only its own KeyUp
    // 27.
    EXPECT_EQ(cancel.events, (std::vector<std::string>{"Click"}));
    EXPECT_EQ(focused.events, (std::vector<std::string>{"KeyUp 27"}));  // the release is its own
    EXPECT_TRUE(other.events.empty());

    host[1].setCancel(false);  // no cancel button: Escape is the focused button's own key
    QTest::keyClick(&host[0], Qt::Key_Escape);
    // With no cancel button, Escape raises KeyDown 27 on the focused button, and the cancel count
    // stays at one.
    EXPECT_EQ(cancel.count("Click"), 1);
    EXPECT_EQ(focused.count("KeyDown 27"), 1);
}

TEST(ButtonInput, ArrowKeysMoveTheFocusInAPlainContainer)
{
    // Right and down forward, left and up back, along the tab order; an option button that gets
    // the focus this way is selected by the key's release.
    ButtonHost host(3, ModeOption);
    host[0].setValue(true);
    ASSERT_TRUE(showFocused(host.window, &host[0]));
    auto arrow = [](Qt::Key k) {
        // With a null widget, QTest sends the keys to the focus widget. Processing events in
        // between lets the posted key press move the focus first, so the release reaches the newly
        // focused button.
        QTest::keyPress(static_cast<QWidget*>(nullptr), k);
        QCoreApplication::processEvents();
        QTest::keyRelease(static_cast<QWidget*>(nullptr), k);
    };
    struct Step {
        Qt::Key key;
        int focused;
    };
    // Right moves from button 0 to 1, Down from 1 to 2, Up back to 1 and Left back to 0; after
    // each step only the focused button is selected.
    for (const Step step : {Step{Qt::Key_Right, 1}, Step{Qt::Key_Down, 2}, Step{Qt::Key_Up, 1}, Step{Qt::Key_Left, 0}}) {
        arrow(step.key);
        EXPECT_EQ(QApplication::focusWidget(), &host[step.focused]) << step.key;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(host[i].Value(), i == step.focused) << step.key << " button " << i;
    }
}

TEST(ButtonInput, EveryKeyWithAVirtualKeyRaisesKeyDownAndKeyPress)
{
    struct Row {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        qint16 keyCode;
        int keyAscii;  // -1 for none
    };
    // keyCode is what KeyDown and KeyUp report, and keyAscii is what KeyPress reports. For
    // example, Key_Comma gives "KeyDown 188", "KeyPress 44", "KeyUp 188"; rows with -1 raise no
    // KeyPress.
    const Row rows[] = {
        {Qt::Key_Comma, Qt::NoModifier, ",", 0xBC, ','},
        {Qt::Key_Period, Qt::NoModifier, ".", 0xBE, '.'},
        {Qt::Key_Minus, Qt::NoModifier, "-", 0xBD, '-'},
        {Qt::Key_Plus, Qt::ShiftModifier, "+", 0xBB, '+'},
        {Qt::Key_Semicolon, Qt::NoModifier, ";", 0xBA, ';'},
        {Qt::Key_Slash, Qt::NoModifier, "/", 0xBF, '/'},
        {Qt::Key_QuoteLeft, Qt::NoModifier, "`", 0xC0, '`'},
        {Qt::Key_BracketLeft, Qt::NoModifier, "[", 0xDB, '['},
        {Qt::Key_Backslash, Qt::NoModifier, "\\", 0xDC, '\\'},
        {Qt::Key_BracketRight, Qt::NoModifier, "]", 0xDD, ']'},
        {Qt::Key_Apostrophe, Qt::NoModifier, "'", 0xDE, '\''},
        {Qt::Key_Egrave, Qt::NoModifier, QStringLiteral("\u00E8"), 0xBA, 0xE8},
        {Qt::Key_Agrave, Qt::NoModifier, QStringLiteral("\u00E0"), 0xDE, 0xE0},
        {Qt::Key_Exclam, Qt::ShiftModifier, "!", '1', '!'},
        {Qt::Key_0, Qt::KeypadModifier, "0", 0x60, '0'},
        {Qt::Key_7, Qt::KeypadModifier, "7", 0x67, '7'},
        {Qt::Key_Asterisk, Qt::KeypadModifier, "*", 0x6A, '*'},
        {Qt::Key_Plus, Qt::KeypadModifier, "+", 0x6B, '+'},
        {Qt::Key_Minus, Qt::KeypadModifier, "-", 0x6D, '-'},
        {Qt::Key_Period, Qt::KeypadModifier, ".", 0x6E, '.'},
        {Qt::Key_Slash, Qt::KeypadModifier, "/", 0x6F, '/'},
        {Qt::Key_Home, Qt::KeypadModifier, QString(), 36, -1},
        {Qt::Key_F13, Qt::NoModifier, QString(), 124, -1},
        {Qt::Key_F24, Qt::NoModifier, QString(), 135, -1},
        {Qt::Key_NumLock, Qt::KeypadModifier, QString(), 0x90, -1},
        {Qt::Key_Menu, Qt::NoModifier, QString(), 0x5D, -1},
        {Qt::Key_Print, Qt::NoModifier, QString(), 0x2C, -1},
    };
    for (const Row& row : rows) {
        ButtonHost host;
        EventLog log;
        log.attach(host[0]);
        QKeyEvent press(QEvent::KeyPress, row.key, row.modifiers, row.text);
        QApplication::sendEvent(&host[0], &press);
        QKeyEvent release(QEvent::KeyRelease, row.key, row.modifiers, row.text);
        QApplication::sendEvent(&host[0], &release);
        std::vector<std::string> expected{"KeyDown " + std::to_string(row.keyCode)};
        if (row.keyAscii >= 0)
            expected.push_back("KeyPress " + std::to_string(row.keyAscii));
        expected.push_back("KeyUp " + std::to_string(row.keyCode));
        EXPECT_EQ(log.events, expected) << QKeySequence(row.key).toString().toStdString();
    }
}

TEST(ButtonInput, LosingTheFocusWhileSpaceIsHeldRaisesTheButton)
{
    ButtonHost host;
    EventLog log;
    log.attach(host[0]);
    // The focus-in is sent first, so that losing the focus later has a focused state to end.
    focus(&host[0], QEvent::FocusIn);
    key(&host[0], QEvent::KeyPress, Qt::Key_Space);
    ASSERT_TRUE(P::flags(host[0]) & StateButtonDown);
    const int drawn = host[0].FaceDrawCount();
    focus(&host[0], QEvent::FocusOut);
    EXPECT_FALSE(P::flags(host[0]) & StateButtonDown);
    EXPECT_FALSE(P::pressedLook(host[0]));
    // Losing the focus clears the held state and the pressed look with one redraw.
    EXPECT_EQ(host[0].FaceDrawCount(), drawn + 1);
    // Nothing is held any more: no hover can show it pressed, and no click follows.
    EXPECT_EQ(log.count("Click"), 0);
}
