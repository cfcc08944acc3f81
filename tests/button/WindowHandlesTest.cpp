// Window handles as numbers: stable per widget, distinct, and never leading to an ended widget.

#include "controls/button/WindowHandles.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(WindowHandlesTest, NumbersAreStableDistinctAndForgetEndedWidgets)
{
    EXPECT_EQ(ux::WindowHandle(nullptr), 0);
    EXPECT_EQ(ux::WidgetFromHandle(0), nullptr);

    auto first = std::make_unique<QWidget>();
    QWidget second;
    const qint32 a = ux::WindowHandle(first.get());
    const qint32 b = ux::WindowHandle(&second);
    EXPECT_NE(a, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(ux::WindowHandle(first.get()), a);
    EXPECT_EQ(ux::WidgetFromHandle(a), first.get());
    EXPECT_EQ(ux::WidgetFromHandle(b), &second);

    first.reset();
    EXPECT_EQ(ux::WidgetFromHandle(a), nullptr);
    // A new widget, even at the same address, gets a new number.
    auto third = std::make_unique<QWidget>();
    EXPECT_NE(ux::WindowHandle(third.get()), a);
}

}  // namespace
