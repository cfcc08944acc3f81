// The button as assistive technology sees it: role, name, states, default action and the
// announcements of its changes, read through Qt's accessibility interface.
#include "BehaviourProbe.h"

#include "controls/button/ButtonAccessible.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace ux;

namespace {

// Returns the interface Qt builds for the widget; callers assert that it is not null before using
// it.
QAccessibleInterface* accessible(uxButtons_H& b) { return QAccessible::queryAccessibleInterface(&b); }

// Collects the state changes announced for one object while it lives.
struct Announcements {
    // These are static so that the capture-less lambda installed as the announcer can reach them;
    // a second live Announcements would overwrite watched and clear the first one's lists.
    static inline QObject* watched = nullptr;
    static inline std::vector<QAccessible::State> changes;
    static inline QStringList names;
    // The announcer that was active before this one, which the destructor puts back.
    AccessibilityAnnouncer previous;
    explicit Announcements(QObject* object)
    {
        watched = object;
        changes.clear();
        names.clear();
        previous = SetAccessibilityAnnouncer([](QAccessibleEvent* event) {
            // Events for any other object are dropped, so announcements from other widgets do not
            // enter the lists.
            if (event->object() != watched)
                return;
            // Only StateChanged and NameChanged events are kept; for a state change, only the set
            // of states that changed is stored, not the full state.
            if (event->type() == QAccessible::StateChanged)
                changes.push_back(static_cast<QAccessibleStateChangeEvent*>(event)->changedStates());
            else if (event->type() == QAccessible::NameChanged)
                names << event->accessibleInterface()->text(QAccessible::Name);
        });
    }
    ~Announcements()
    {
        // Restores the previous announcer first and then clears watched, so later events cannot
        // reach this object's lists.
        SetAccessibilityAnnouncer(previous);
        watched = nullptr;
    }
};

}  // namespace

TEST(ButtonAccessible, RoleFollowsTheModeAndTheNameIsTheSpokenCaption)
{
    struct Row {
        int mode;
        QString caption;
        QAccessible::Role role;
        QString name;
    };
    // A single "&" marks the access key and is dropped ("&Altro" becomes "Altro"), "&&" becomes a
    // literal "&", "||" becomes a space, and a trailing "&" is dropped.
    const Row rows[] = {
        {ModeCommand, "&Altro", QAccessible::Button, "Altro"},
        {ModeCheck, "Salva && e&sci", QAccessible::CheckBox, "Salva & esci"},
        {ModeOption, "HELP||desk", QAccessible::RadioButton, "HELP desk"},
        {ModeCommand, "fine&", QAccessible::Button, "fine"},
    };
    for (const Row& row : rows) {
        ButtonHost host(1, row.mode);
        host[0].setCaption(row.caption);
        QAccessibleInterface* iface = accessible(host[0]);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), row.role) << row.caption.toStdString();
        EXPECT_EQ(iface->text(QAccessible::Name), row.name) << row.caption.toStdString();
    }
}

TEST(ButtonAccessible, StatesFollowFocusPressValueAndEnabled)
{
    ButtonHost host(2, ModeCheck);
    uxButtons_H& b = host[0];
    QAccessibleInterface* iface = accessible(b);
    ASSERT_NE(iface, nullptr);
    // These are checked before the window is shown: the button is already focusable and checkable,
    // and it is not checked, pressed or disabled.
    EXPECT_TRUE(iface->state().focusable);
    EXPECT_TRUE(iface->state().checkable);
    EXPECT_FALSE(iface->state().checked);
    EXPECT_FALSE(iface->state().pressed);
    EXPECT_FALSE(iface->state().disabled);

    // Focus can only be taken in a shown, exposed and active window, so the test waits up to 2000
    // ms for the focus to arrive.
    host.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host.window));
    host.window.activateWindow();
    b.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == &b; }, 2000));
    EXPECT_TRUE(iface->state().focused);

    // The direct notification with button 1 sets the pressed state; the matching release clears
    // it.
    b.NotifyMouseDown(1, 0, 5, 5);
    EXPECT_TRUE(iface->state().pressed);
    b.NotifyMouseUp(1, 0, 5, 5);
    EXPECT_FALSE(iface->state().pressed);
    b.setValue(true);
    EXPECT_TRUE(iface->state().checked);
    b.setEnabled(false);
    EXPECT_TRUE(iface->state().disabled);
}

// The action answers at once and the click follows from the event loop, so a handler that opens
// a modal dialog never keeps the assistive technology waiting for its answer.
TEST(ButtonAccessible, DefaultActionClicksAsTheAccessKeyDoesOnceItHasAnswered)
{
    struct Row {
        int mode;
        QString action;
        int clicks;
        bool value;
    };
    const Row rows[] = {
        {ModeCommand, QAccessibleActionInterface::pressAction(), 1, false},
        {ModeCheck, QAccessibleActionInterface::toggleAction(), 1, true},
        {ModeOption, QAccessibleActionInterface::toggleAction(), 1, true},
    };
    for (const Row& row : rows) {
        ButtonHost host(1, row.mode);
        EventLog log;
        log.attach(host[0]);
        // The action interface comes from the button's accessible interface; its first action name
        // is press in command mode and toggle in the other two modes.
        QAccessibleActionInterface* actions = accessible(host[0])->actionInterface();
        ASSERT_NE(actions, nullptr);
        ASSERT_FALSE(actions->actionNames().isEmpty());
        EXPECT_EQ(actions->actionNames().first(), row.action);
        actions->doAction(row.action);
        // doAction returns before any event is raised, because the click only runs when the event
        // loop is processed.
        EXPECT_TRUE(log.events.empty()) << row.mode;
        QCoreApplication::processEvents();
        EXPECT_EQ(log.events, std::vector<std::string>(size_t(row.clicks), "Click")) << row.mode;
        EXPECT_EQ(host[0].Value(), row.value);
        // Disabled before the click could run, or when asked: nothing happens.
        actions->doAction(row.action);
        host[0].setEnabled(false);
        actions->doAction(row.action);
        QCoreApplication::processEvents();
        EXPECT_EQ(log.count("Click"), row.clicks);
    }
}

TEST(ButtonAccessible, ValuePressAndCaptionChangesAreAnnounced)
{
    ButtonHost host(1, ModeCheck);
    uxButtons_H& b = host[0];
    Announcements announced(&b);
    b.setValue(true);
    b.setValue(true);  // no change, no announcement
    // Space going down announces pressed, and its release announces pressed once more before the
    // click turns the value off, which announces checked. With the first setValue, this gives four
    // changes in all; the repeated setValue(true) adds none.
    b.NotifyKeyDown(32, 0);
    b.NotifyKeyUp(32, 0);  // released: pressed again, then the click turns the value off
    b.setCaption(QStringLiteral("&Nuovo"));
    ASSERT_EQ(announced.changes.size(), 4u);
    EXPECT_TRUE(announced.changes[0].checked);
    EXPECT_TRUE(announced.changes[1].pressed);
    EXPECT_TRUE(announced.changes[2].pressed);
    EXPECT_TRUE(announced.changes[3].checked);
    EXPECT_FALSE(b.Value());
    // The new caption's name is announced with its access-key "&" removed.
    EXPECT_EQ(announced.names, QStringList{"Nuovo"});
}
