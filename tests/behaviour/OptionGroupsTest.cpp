// The option-group registry on a container window, driven with plain fake members so that
// the slot bookkeeping is checked on its own.
#include "controls/button/OptionGroups.h"
#include "controls/button/modUxTimer.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using optiongroups::Action;

namespace {

struct Group {
    QWidget container;
    std::map<quintptr, bool> values;  // member address -> Value
    std::vector<quintptr> cleared;

    optiongroups::MemberAccess access()
    {
        return {[this](quintptr m) { return values[m]; },
                [this](quintptr m) {
                    values[m] = false;
                    cleared.push_back(m);
                }};
    }
    bool run(quintptr self, Action action) { return optiongroups::Toggle(&container, self, values[self], action, access()); }
    std::vector<quintptr> registered() const
    {
        std::vector<quintptr> out;
        for (int i = 1; i <= optiongroups::Count(&container); ++i)
            out.push_back(optiongroups::Slot(&container, i));
        return out;
    }
};

constexpr quintptr A = 0x1000, B = 0x2000, C = 0x3000;

}  // namespace

TEST(OptionGroups, RegisterInLoadOrderAndUnregisterCloseTheGap)
{
    Group g;
    for (quintptr m : {A, B, C})
        g.run(m, Action::Register);
    EXPECT_EQ(modUxTimer::GetProp(&g.container, "ux_OptCount"), 3u);
    EXPECT_EQ(g.registered(), (std::vector<quintptr>{A, B, C}));

    // B leaves: C moves down to slot 2, slot 3 disappears.
    g.run(B, Action::Unregister);
    EXPECT_EQ(g.registered(), (std::vector<quintptr>{A, C}));
    EXPECT_FALSE(modUxTimer::HasProp(&g.container, "ux_Obj3"));

    // The last registered one leaves: only its slot goes.
    g.run(C, Action::Unregister);
    EXPECT_EQ(g.registered(), (std::vector<quintptr>{A}));
    EXPECT_FALSE(modUxTimer::HasProp(&g.container, "ux_Obj2"));

    // The only one leaves: slot and count disappear.
    g.run(A, Action::Unregister);
    EXPECT_FALSE(modUxTimer::HasProp(&g.container, "ux_OptCount"));
    EXPECT_FALSE(modUxTimer::HasProp(&g.container, "ux_Obj1"));
}

TEST(OptionGroups, NoDuplicatesAndUnknownMembersLeaveTheRegistryIntact)
{
    Group g;
    g.run(A, Action::Register);
    g.run(B, Action::Register);
    g.run(A, Action::Register);  // a second load of A
    EXPECT_EQ(g.registered(), (std::vector<quintptr>{A, B}));
    g.run(C, Action::Unregister);  // C holds no slot
    EXPECT_EQ(g.registered(), (std::vector<quintptr>{A, B}));
}

TEST(OptionGroups, SelectionClearsTheOthersAndQueryFindsIt)
{
    Group g;
    g.values = {{A, true}, {B, false}, {C, true}};
    // Loading: a member saved True clears the members registered before it.
    g.run(A, Action::Register);
    g.run(B, Action::Register);
    g.run(C, Action::Register);
    EXPECT_FALSE(g.values[A]);
    EXPECT_TRUE(g.values[C]);
    EXPECT_EQ(g.cleared, (std::vector<quintptr>{A, B}));

    EXPECT_TRUE(g.run(B, Action::Query));
    g.values[B] = true;
    g.cleared.clear();
    EXPECT_FALSE(g.run(B, Action::ClearOthers));
    EXPECT_EQ(g.cleared, (std::vector<quintptr>{A, C}));
    EXPECT_FALSE(g.values[C]);
    g.values[B] = false;
    EXPECT_FALSE(g.run(A, Action::Query));
}

TEST(OptionGroups, SeparateContainersHoldSeparateGroups)
{
    Group window, frame;
    window.values = {{A, true}};
    frame.values = {{B, false}, {C, false}};
    window.run(A, Action::Register);
    frame.run(B, Action::Register);
    frame.run(C, Action::Register);
    frame.values[C] = true;
    frame.run(C, Action::ClearOthers);
    EXPECT_TRUE(window.values[A]);
    EXPECT_EQ(window.registered(), (std::vector<quintptr>{A}));
}

TEST(OptionGroups, UnrepresentableCountFailsQuietly)
{
    Group g;
    modUxTimer::SetProp(&g.container, "ux_OptCount", 40000);
    EXPECT_EQ(optiongroups::Count(&g.container), -1);
    EXPECT_FALSE(g.run(A, Action::Register));
    EXPECT_FALSE(g.run(A, Action::Query));
    EXPECT_EQ(modUxTimer::GetProp(&g.container, "ux_OptCount"), 40000u);
    EXPECT_FALSE(optiongroups::Toggle(nullptr, A, false, Action::Register, g.access()));
}
