// Option groups with real buttons: slots after loading, clicks, mode changes and destruction.
#include "BehaviourProbe.h"

#include "controls/button/modUxTimer.h"
#include "controls/button/OptionGroups.h"
#include "controls/button/PropertyBag.h"

#include <QHBoxLayout>
#include <gtest/gtest.h>

using namespace ux;
using P = uxBehaviourProbe;

namespace {

// std::nullopt is passed for the default argument of each write, so every value is stored
// outright.
PropertyBag optionBag(bool value)
{
    PropertyBag bag;
    bag.WriteInteger("Mode", ModeOption, std::nullopt);
    bag.WriteBoolean("Value", value, std::nullopt);
    bag.WriteColour("cBack", 0x00FFFFFF, std::nullopt);
    return bag;
}

// Slots are numbered from 1 to Count inclusive.
std::vector<quintptr> slotsOf(const QWidget* container)
{
    std::vector<quintptr> out;
    for (int i = 1; i <= optiongroups::Count(container); ++i)
        out.push_back(optiongroups::Slot(container, i));
    return out;
}

// The handle is narrowed to 32 bits and then widened, so it compares equal to the values
// optiongroups::Slot returns.
quintptr slotOf(const uxButtons_H& b) { return quintptr(quint32(b.hwnd())); }

struct LoadedGroup {
    QWidget window;
    std::vector<uxButtons_H*> b;
    explicit LoadedGroup(std::initializer_list<bool> values)
    {
        for (bool v : values) {
            auto* button = new uxButtons_H(&window);
            button->resize(89, 41);
            // Loading a bag in option mode registers the button with its parent window's group, in
            // the order of loading.
            button->ReadProperties(optionBag(v));
            b.push_back(button);
        }
    }
};

}  // namespace

TEST(ButtonGroups, LoadRegistersInOrderAndTheLastSavedSelectionWins)
{
    // Both b[0] and b[2] are saved as True; when b[2] loads, it clears b[0], so only the last one
    // stays selected.
    LoadedGroup g({true, false, true});
    EXPECT_EQ(slotsOf(&g.window), (std::vector<quintptr>{slotOf(*g.b[0]), slotOf(*g.b[1]), slotOf(*g.b[2])}));
    EXPECT_FALSE(g.b[0]->Value());
    EXPECT_FALSE(g.b[1]->Value());
    EXPECT_TRUE(g.b[2]->Value());
    // Loading the same button again gives it no second slot.
    g.b[1]->ReadProperties(optionBag(false));
    EXPECT_EQ(optiongroups::Count(&g.window), 3);
}

TEST(ButtonGroups, ClickingMovesTheSelection)
{
    LoadedGroup g({true, false, false});
    EventLog a, b;
    a.attach(*g.b[0]);
    b.attach(*g.b[1]);
    // The draw count of A is taken before the click, so the test can show that clearing A's value
    // redraws it.
    const int drawnA = g.b[0]->FaceDrawCount();
    g.b[1]->NotifyMouseDown(1, 0, 1, 1);
    g.b[1]->NotifyMouseUp(1, 0, 1, 1);
    // NotifyMouseDown, NotifyMouseUp and NotifyClick are called in the order a host delivers them.
    g.b[1]->NotifyClick();
    EXPECT_FALSE(g.b[0]->Value());
    EXPECT_GT(g.b[0]->FaceDrawCount(), drawnA);  // A redrawn without its selection
    EXPECT_TRUE(g.b[1]->Value());
    EXPECT_EQ(b.count("Click"), 1);
    EXPECT_EQ(a.count("Click"), 0);
    g.b[1]->NotifyMouseDown(1, 0, 1, 1);
    g.b[1]->NotifyMouseUp(1, 0, 1, 1);
    // Clicking the option that is already selected raises no second Click.
    g.b[1]->NotifyClick();
    EXPECT_EQ(b.count("Click"), 1);
}

TEST(ButtonGroups, ModeChangesLeaveAndJoinTheGroup)
{
    LoadedGroup g({false, true, false});
    // Leaving option mode removes the button's slot and keeps the other slots in their order.
    g.b[1]->setMode(ModeCheck);
    EXPECT_EQ(slotsOf(&g.window), (std::vector<quintptr>{slotOf(*g.b[0]), slotOf(*g.b[2])}));
    EXPECT_TRUE(g.b[1]->Value());  // keeps its value
    g.b[1]->setMode(ModeOption);   // joins again at the end and, being True, clears the others
    EXPECT_EQ(slotsOf(&g.window).back(), slotOf(*g.b[1]));
    g.b[0]->setMode(ModeCommand);
    g.b[2]->setMode(ModeCommand);
    g.b[1]->setMode(ModeCommand);
    // Once no button in the window is an option button, the count property and the first slot
    // property are both gone from the window.
    EXPECT_FALSE(modUxTimer::HasProp(&g.window, "ux_OptCount"));
    EXPECT_FALSE(modUxTimer::HasProp(&g.window, "ux_Obj1"));
}

TEST(ButtonGroups, ADestroyedButtonLeavesItsGroup)
{
    LoadedGroup g({false, false, true});
    // Destroying the button removes its slot during destruction, so the group never holds a
    // pointer to a dead button.
    delete g.b[0];
    EXPECT_EQ(slotsOf(&g.window), (std::vector<quintptr>{slotOf(*g.b[1]), slotOf(*g.b[2])}));
    g.b[1]->setValue(true);  // clearing the others reaches only live buttons
    EXPECT_FALSE(g.b[2]->Value());
}

TEST(ButtonGroups, AFrameHoldsItsOwnGroup)
{
    QWidget window;
    QWidget* frame = new QWidget(&window);
    auto* outer = new uxButtons_H(&window);
    auto* inner1 = new uxButtons_H(frame);
    auto* inner2 = new uxButtons_H(frame);
    outer->ReadProperties(optionBag(true));
    inner1->ReadProperties(optionBag(false));
    inner2->ReadProperties(optionBag(false));
    // inner2 only clears buttons in its frame's group, so outer stays selected in the window's
    // group.
    inner2->setValue(true);
    EXPECT_TRUE(outer->Value());
    EXPECT_EQ(optiongroups::Count(&window), 1);
    EXPECT_EQ(optiongroups::Count(frame), 2);
}

namespace {

// Collects the option-group diagnostics printed while it lives.
struct DiagnosticCatcher {
    // Static so the capture-less handler can reach it; only messages that contain "OptionToggle"
    // are kept.
    static inline QStringList lines;
    QtMessageHandler previous;
    DiagnosticCatcher()
    {
        lines.clear();
        previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            if (text.contains(QLatin1String("OptionToggle")))
                lines << text;
        });
    }
    // Putting the previous handler back ends the capture when the catcher goes out of scope.
    ~DiagnosticCatcher() { qInstallMessageHandler(previous); }
};

uxButtons_H* optionButton(QWidget* parent = nullptr)
{
    auto* b = new uxButtons_H(parent);
    b->resize(89, 41);
    // Setting option mode alone, without loading properties, also joins the group of the current
    // parent; here that parent may be none.
    b->setMode(ModeOption);
    return b;
}

}  // namespace

TEST(ButtonGroups, ButtonsPlacedThroughALayoutAreExclusive)
{
    DiagnosticCatcher diagnostics;
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    // The buttons are made without a parent; adding them to the layout reparents them to the
    // window, and the test expects them to join the window's group in layout order.
    uxButtons_H* a = optionButton();
    uxButtons_H* b = optionButton();
    layout->addWidget(a);
    layout->addWidget(b);
    EXPECT_EQ(slotsOf(&window), (std::vector<quintptr>{slotOf(*a), slotOf(*b)}));
    a->setValue(true);
    b->setValue(true);
    EXPECT_FALSE(a->Value());
    EXPECT_TRUE(diagnostics.lines.isEmpty()) << diagnostics.lines.join('\n').toStdString();
}

TEST(ButtonGroups, AButtonMovedToAnotherContainerChangesGroups)
{
    QWidget window;
    auto* frame = new QWidget(&window);
    uxButtons_H* a = optionButton(&window);
    uxButtons_H* b = optionButton(&window);
    uxButtons_H* c = optionButton(frame);
    a->setValue(true);
    c->setValue(true);
    b->setValue(true);  // b is selected when it moves
    // Moving the selected b into frame adds it at the end of frame's group and clears c there.
    b->setParent(frame);
    EXPECT_EQ(slotsOf(&window), (std::vector<quintptr>{slotOf(*a)}));
    EXPECT_EQ(slotsOf(frame), (std::vector<quintptr>{slotOf(*c), slotOf(*b)}));
    EXPECT_FALSE(c->Value());  // it brings its selection into the new group
    // Selecting a in the old group does not clear b, because b has left that group.
    a->setValue(true);
    EXPECT_TRUE(b->Value());  // and no longer answers to the old one
    EXPECT_EQ(P::containerWindow(*b), P::containerWindow(*c));
}

TEST(ButtonGroups, NoDiagnosticWhileAWindowIsDestroyed)
{
    DiagnosticCatcher diagnostics;
    {
        QWidget window;
        optionButton(&window)->setValue(true);
        optionButton(&window);
        // This button sits in a nested frame, so destroying the window tears down two groups in
        // one destruction.
        optionButton(new QWidget(&window));
    }
    EXPECT_TRUE(diagnostics.lines.isEmpty()) << diagnostics.lines.join('\n').toStdString();
}
