// Property rules of the button control: validation, couplings, reported keys, design-mode messages.

#include "tests/button/ButtonProbe.h"
#include "tests/button/ReportedKeys.h"

#include "platform/Messages.h"

#include <gtest/gtest.h>

using namespace ux;
using Probe = uxButtonsProbe;

namespace {

// A plain red RGB32 image; makePicture wraps it as a bitmap unless isIcon is set, which is how the
// tests below tell bitmaps from icons.
QImage bitmapPicture(int w = 20, int h = 10)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
}

// button is declared before reported, so it is built first and is ready when ReportedKeys starts
// recording the keys the button reports; messages collects the design-mode messages shown during a
// test.
struct PropertiesTest : ::testing::Test {
    PropertiesTest() { button.resize(89, 41); }
    uxButtons_H button;
    ReportedKeys reported{button};
    platform::MessageRecorder messages;
};

TEST_F(PropertiesTest, OutOfRangeEnumerationsAreIgnoredAndUnreported)
{
    struct Case {
        const char* name;
        // std::function gives the member setters and getters, and the one getter wrapped in a
        // lambda, a single type that fits in one table.
        std::function<void(uxButtons_H&, int)> set;
        std::function<int(uxButtons_H&)> get;
        // tooHigh is the first value above each enumeration's range, and -1 is tried as the value
        // just below it.
        int tooHigh;
    };
    const Case cases[] = {
        {"ButtonStyle", &uxButtons_H::setButtonStyle, &uxButtons_H::ButtonStyle, 8},
        {"Mode", &uxButtons_H::setMode, &uxButtons_H::Mode, 3},
        {"PictureAlign", &uxButtons_H::setPictureAlign, &uxButtons_H::PictureAlign, 6},
        {"CustomClick", &uxButtons_H::setCustomClick, &uxButtons_H::CustomClick, 9},
        {"GradientMode", &uxButtons_H::setGradientMode, &uxButtons_H::GradientMode, 5},
        {"ButtonShape", &uxButtons_H::setButtonShape, &uxButtons_H::ButtonShape, 9},
        {"PictureSize", &uxButtons_H::setPictureSize, [](uxButtons_H& b) { return b.PictureSize(); }, 5},
        {"CaptionAlign", &uxButtons_H::setCaptionAlign, &uxButtons_H::CaptionAlign, 3},
        {"CaptionStyle", &uxButtons_H::setCaptionStyle, &uxButtons_H::CaptionStyle, 3},
    };
    // Design mode is on, so a refusal that showed a message would be recorded; the check after the
    // loop expects none.
    button.setAmbientUserMode(false);
    for (const Case& c : cases) {
        const int before = c.get(button);
        reported.keys.clear();
        const int drawn = button.FaceDrawCount();
        // Neither out-of-range value may change the property, report its key or redraw the face.
        c.set(button, c.tooHigh);
        c.set(button, -1);
        EXPECT_EQ(c.get(button), before) << c.name;
        EXPECT_TRUE(reported.keys.isEmpty()) << c.name;
        EXPECT_EQ(button.FaceDrawCount(), drawn) << c.name;
    }
    EXPECT_TRUE(messages.recorded.empty());
}

TEST_F(PropertiesTest, AccessKeyFollowsTheLastAmpersand)
{
    // A doubled ampersand is a literal one, so the last single ampersand marks A as the access
    // key, not S.
    button.setCaption(QStringLiteral("S&ave && &Apply"));
    EXPECT_EQ(button.AccessKeys(), QStringLiteral("A"));
    // A caption with no ampersand leaves the access key as it was.
    button.setCaption(QStringLiteral("No key here"));
    EXPECT_EQ(button.AccessKeys(), QStringLiteral("A"));
    EXPECT_EQ(button.Caption(), QStringLiteral("No key here"));
    button.setCaption(QStringLiteral("Ends with &"));
    // An ampersand with nothing after it clears the access key.
    EXPECT_EQ(button.AccessKeys(), QString());
    // Each caption change reports Caption once, whether or not the access key changed.
    EXPECT_EQ(reported.keys, QStringList({"Caption", "Caption", "Caption"}));
}

TEST_F(PropertiesTest, CaptionAlignIsCentredWhilePictureIsTopOrBottom)
{
    button.setAmbientUserMode(false);
    button.setCaptionAlign(AlignLeft);  // no picture: accepted
    EXPECT_EQ(button.CaptionAlign(), AlignLeft);

    button.setPicture(makePicture(bitmapPicture()));
    reported.keys.clear();
    // A bottom-centred picture forces the caption to the centre, and CapAlign is reported before
    // ImgAlign.
    button.setPictureAlign(PictureBottomCenter);
    EXPECT_EQ(button.CaptionAlign(), AlignCenter);
    EXPECT_EQ(reported.keys, QStringList({"CapAlign", "ImgAlign"}));

    button.setPictureAlign(PictureTopCenter);
    reported.keys.clear();
    // Once the picture is top-centred, a left caption is refused without a report; in design mode
    // one message explains why.
    button.setCaptionAlign(AlignLeft);
    EXPECT_EQ(button.CaptionAlign(), AlignCenter);
    EXPECT_TRUE(reported.keys.isEmpty());
    ASSERT_EQ(messages.recorded.size(), 1u);
    EXPECT_EQ(messages.recorded[0].text, QStringLiteral("When button images are aligned top/bottom center, \r\n"
                                                         "button captions can only be center aligned"));
    EXPECT_EQ(messages.recorded[0].icon, platform::MessageIcon::Information);
    EXPECT_EQ(messages.recorded[0].caption, platform::kProgramTitle);

    button.setAmbientUserMode(true);  // the same at run time: refused silently
    // At run time the same refusal shows no message, so the count stays at one.
    button.setCaptionAlign(AlignRight);
    EXPECT_EQ(button.CaptionAlign(), AlignCenter);
    EXPECT_EQ(messages.recorded.size(), 1u);
}

TEST_F(PropertiesTest, ShapesCentreTheCaptionAndCustomShapesNeedABitmap)
{
    button.setAmbientUserMode(false);
    button.setCaptionAlign(AlignRight);
    // A non-rectangular shape forces a centred caption, here replacing the right alignment set
    // just before.
    button.setButtonShape(ShapeSlantLeft);
    EXPECT_EQ(button.ButtonShape(), ShapeSlantLeft);
    EXPECT_EQ(button.CaptionAlign(), AlignCenter);

    reported.keys.clear();
    // A custom shape needs a bitmap picture first; without one the shape and reported keys are
    // unchanged and a message is shown.
    button.setButtonShape(ShapeCustom);  // no picture: nothing changes
    EXPECT_EQ(button.ButtonShape(), ShapeSlantLeft);
    EXPECT_TRUE(reported.keys.isEmpty());
    ASSERT_EQ(messages.recorded.size(), 1u);
    EXPECT_EQ(messages.recorded[0].text,
              QStringLiteral("The Picture Property must be assigned first and must be a bitmap or JPEG."));

    button.setPicture(makePicture(bitmapPicture(), /*isIcon=*/true));
    button.setButtonShape(ShapeCustom);  // an icon is refused too
    EXPECT_EQ(button.ButtonShape(), ShapeSlantLeft);

    button.setPicture(makePicture(bitmapPicture()));
    button.setPictureSize(Size24);
    // With a bitmap the custom shape is accepted, and the picture size is forced to SizeFit.
    button.setButtonShape(ShapeCustom);
    EXPECT_EQ(button.ButtonShape(), ShapeCustom);
    EXPECT_EQ(button.PictureSize(), SizeFit);

    // A custom-shaped button keeps its picture size, with a message in design mode.
    button.setPictureSize(Size16);
    EXPECT_EQ(button.PictureSize(), SizeFit);
    EXPECT_EQ(messages.recorded.back().text, QStringLiteral("The picture size cannot be changed for Shaped buttons"));
}

TEST_F(PropertiesTest, CustomShapeBecomesRectangleWithoutABitmap)
{
    button.setAmbientUserMode(false);
    button.setPicture(makePicture(bitmapPicture()));
    button.setButtonShape(ShapeCustomShaded);
    ASSERT_EQ(button.ButtonShape(), ShapeCustomShaded);
    // Clearing the picture of a custom-shaped button turns it back into a rectangle.
    button.setPicture(nullptr);
    EXPECT_EQ(button.ButtonShape(), ShapeRectangle);

    button.setPicture(makePicture(bitmapPicture()));
    button.setButtonShape(ShapeCustom);
    messages.recorded.clear();
    reported.keys.clear();
    // Setting an icon on a custom-shaped button also turns it into a rectangle, with one message
    // and Image as the last reported key.
    button.setPicture(makePicture(bitmapPicture(), /*isIcon=*/true));
    EXPECT_EQ(button.ButtonShape(), ShapeRectangle);
    ASSERT_EQ(messages.recorded.size(), 1u);
    EXPECT_TRUE(messages.recorded[0].text.startsWith(QStringLiteral("Icons cannot be used for custom buttons.")));
    EXPECT_EQ(reported.keys.back(), QStringLiteral("Image"));
}

TEST_F(PropertiesTest, ValueAndModeRules)
{
    button.setAmbientUserMode(false);
    // Value applies only to check modes; in the default command mode it is refused with a message.
    button.setValue(true);  // refused in command mode
    EXPECT_FALSE(button.Value());
    ASSERT_EQ(messages.recorded.size(), 1u);
    EXPECT_EQ(messages.recorded[0].text, QStringLiteral("This property is not applicable for command button modes."));

    reported.keys.clear();
    button.setValue(false);  // the value it has: nothing changes, nothing to report
    EXPECT_TRUE(reported.keys.isEmpty());

    button.setMode(ModeCheck);
    button.setValue(true);
    EXPECT_TRUE(button.Value());
    reported.keys.clear();
    // Going back to command mode clears Value, and Value is reported before Mode.
    button.setMode(ModeCommand);
    EXPECT_FALSE(button.Value());
    EXPECT_EQ(reported.keys, QStringList({"Value", "Mode"}));
}

TEST_F(PropertiesTest, PictureSizeMapsToPixels)
{
    EXPECT_EQ(button.PictureSize(), Size16);  // nothing set yet: 0 pixels read as 16
    EXPECT_EQ(Probe::pictureSizePixels(button), 16);
    button.setPictureSize(SizeStretch);
    // SizeStretch is stored as itself but maps to 40 pixels.
    EXPECT_EQ(Probe::pictureSizePixels(button), 40);
    EXPECT_EQ(button.PictureSize(), SizeStretch);
    button.setPictureSize(Size32);
    EXPECT_EQ(Probe::pictureSizePixels(button), 32);
}

TEST_F(PropertiesTest, BackColorDerivesTheUnlockedHoverColour)
{
    // With a gradient mode set, the unlocked hover back colour is the gradient colour, and a new
    // back colour does not change it.
    button.setGradientColor(rgb(0, 192, 0));
    button.setGradientMode(GradientVertical);
    ASSERT_EQ(button.HoverBackColor(), rgb(0, 192, 0));
    ASSERT_EQ(button.HoverColorLocks(), LockNone);
    button.setBackColor(rgb(255, 0, 0));
    EXPECT_EQ(button.HoverBackColor(), rgb(0, 192, 0));
    EXPECT_EQ(button.HoverColorLocks(), LockNone);

    // A loaded hover colour that differs from the gradient colour is re-derived and locked.
    Probe::hoverBackColor(button) = rgb(1, 2, 3);
    button.setBackColor(rgb(255, 0, 0));
    EXPECT_EQ(button.HoverBackColor(), rgb(0, 192, 0));
    EXPECT_EQ(button.HoverColorLocks(), LockHoverBack);
}

TEST_F(PropertiesTest, HoverColoursAddLocksOnlyWhenTheyDiffer)
{
    // A hover colour equal to the one it would be derived from adds no lock.
    button.setBackColor(rgb(10, 20, 30));
    button.setHoverBackColor(rgb(10, 20, 30));
    EXPECT_EQ(button.HoverColorLocks(), LockNone);

    button.setHoverColorLocks(LockHoverFore);
    // A differing hover back colour adds its lock to the fore lock already set, giving both.
    button.setHoverBackColor(rgb(200, 0, 0));
    EXPECT_EQ(button.HoverColorLocks(), LockBoth);

    // With no gradient mode, re-deriving sets the hover back colour to the back colour and the
    // hover fore colour to the fore colour.
    button.setHoverColorLocks(LockNone);  // re-derives both hover colours
    EXPECT_EQ(button.HoverBackColor(), rgb(10, 20, 30));
    EXPECT_EQ(button.HoverForeColor(), button.ForeColor());

    button.setHoverForeColor(rgb(0, 0, 255));
    EXPECT_EQ(button.HoverColorLocks(), LockHoverFore);
    button.setForeColor(rgb(0, 255, 0));  // a locked fore hover colour stays
    EXPECT_EQ(button.HoverForeColor(), rgb(0, 0, 255));

    reported.keys.clear();
    button.setForeColor(rgb(0, 255, 0));  // unchanged: nothing reported
    EXPECT_TRUE(reported.keys.isEmpty());
}

TEST_F(PropertiesTest, ResetDefaultColorsOnlyInDesignMode)
{
    button.setBackColor(rgb(0, 131, 63));
    button.setForeColor(rgb(255, 255, 255));
    button.setGradientColor(rgb(0, 192, 0));
    button.setGradientMode(GradientVerticalReverse);
    button.setHoverColorLocks(LockBoth);

    // The control starts at run time, where the reset is ignored and every colour stays.
    button.setResetDefaultColors(true);  // run time: nothing
    EXPECT_EQ(button.BackColor(), rgb(0, 131, 63));
    EXPECT_EQ(button.GradientMode(), GradientVerticalReverse);

    button.setAmbientUserMode(false);
    reported.keys.clear();
    button.setResetDefaultColors(true);
    EXPECT_EQ(button.BackColor(), kSysButtonFace);
    EXPECT_EQ(button.ForeColor(), kSysButtonText);
    EXPECT_EQ(button.GradientColor(), kSysButtonFace);
    EXPECT_EQ(button.GradientMode(), GradientNone);
    EXPECT_EQ(button.HoverColorLocks(), LockNone);
    EXPECT_EQ(button.HoverBackColor(), kSysButtonFace);
    EXPECT_EQ(button.HoverForeColor(), kSysButtonText);
    // The reset reads back false afterwards: setting it is an action, not a stored state.
    EXPECT_FALSE(button.ResetDefaultColors());
    const QStringList& keys = reported.keys;
    ASSERT_GE(keys.size(), 2);
    // The last two reported keys are the gradient colour and then the back colour.
    EXPECT_EQ(keys.mid(keys.size() - 2), QStringList({"cGradient", "cBack"}));
}

TEST_F(PropertiesTest, ResetDefaultColorsDrawsOnceAndForeColorKeepsABatchOpen)
{
    button.setBackColor(rgb(0, 131, 63));
    button.setForeColor(rgb(255, 255, 255));
    button.setGradientColor(rgb(0, 192, 0));
    button.setGradientMode(GradientVerticalReverse);
    button.setAmbientUserMode(false);
    int drawn = button.FaceDrawCount();
    button.setResetDefaultColors(true);
    // All the colours the reset changes are drawn in a single redraw.
    EXPECT_EQ(button.FaceDrawCount(), drawn + 1);

    drawn = button.FaceDrawCount();
    button.DelayDrawing(true);
    button.setForeColor(rgb(255, 0, 0));
    button.setBackColor(rgb(0, 0, 255));
    // The batch opened by DelayDrawing stays open through the fore and back colour changes, so
    // neither draws.
    EXPECT_TRUE(Probe::delayDrawing(button));
    EXPECT_EQ(button.FaceDrawCount(), drawn);
    button.DelayDrawing(false);
    // Closing the batch draws the face once for both changes.
    EXPECT_EQ(button.FaceDrawCount(), drawn + 1);
}

TEST_F(PropertiesTest, CursorFollowsMousePointerAndMouseIcon)
{
    // Pointers 4 (the icon pointer) and 5 (the size pointer) take the nearest cursors there are.
    struct Case {
        int pointer;
        Qt::CursorShape shape;
    };
    const Case cases[] = {
        {0, Qt::ArrowCursor},      {1, Qt::ArrowCursor},     {2, Qt::CrossCursor}, {4, Qt::DragMoveCursor},
        {5, Qt::SizeAllCursor},    {11, Qt::WaitCursor},
        {99, Qt::ArrowCursor},  // custom without an icon: the default
    };
    for (const Case& c : cases) {
        button.setMousePointer(c.pointer);
        EXPECT_EQ(button.cursor().shape(), c.shape) << c.pointer;
    }
    // Setting a mouse icon also sets the pointer to 99 and uses the icon as a bitmap cursor.
    button.setMouseIcon(makePicture(bitmapPicture(16, 16), true));
    EXPECT_EQ(button.MousePointer(), 99);
    EXPECT_EQ(button.cursor().shape(), Qt::BitmapCursor);
    button.setMouseIcon(nullptr);  // the icon cleared while the pointer stays 99
    // Clearing the icon leaves pointer 99, which without an icon falls back to the arrow.
    EXPECT_EQ(button.MousePointer(), 99);
    EXPECT_EQ(button.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(PropertiesTest, FontInPixelsKeepsItsHeight)
{
    Probe::prepare(button);
    button.setCaption(QStringLiteral("HELP"));
    QFont points(QStringLiteral("Arial"));
    points.setPointSizeF(15);  // 20 pixels at the control's 96 dots an inch
    button.setFont(points);
    const int pointsHeight = Probe::surface(button)->font().height();
    QFont pixels(QStringLiteral("Arial"));
    pixels.setPixelSize(20);
    button.setFont(pixels);
    // A 20-pixel font gives the same surface font height as 15 points at 96 dots an inch.
    EXPECT_EQ(Probe::surface(button)->font().height(), pointsHeight);
    // That height is more than the 20 pixels, and so is the caption rectangle laid out from it.
    EXPECT_GT(pointsHeight, 20);
    EXPECT_GT(Probe::captionRect(button).height(), 20);
}

TEST_F(PropertiesTest, DelayDrawingDrawsOnceAtTheEnd)
{
    const int drawn = button.FaceDrawCount();
    button.DelayDrawing(true);
    button.setCaption(QStringLiteral("HELP"));
    button.setBackColor(rgb(0, 131, 63));
    button.setButtonStyle(StyleThinEdge);
    EXPECT_EQ(button.FaceDrawCount(), drawn);
    button.DelayDrawing(false);
    EXPECT_EQ(button.FaceDrawCount(), drawn + 1);
    button.DelayDrawing(true);
    button.Refresh();  // clears the delay and draws
    EXPECT_FALSE(Probe::delayDrawing(button));
    EXPECT_EQ(button.FaceDrawCount(), drawn + 2);
}

TEST_F(PropertiesTest, MessagesAppearOnlyInDesignMode)
{
    // The control starts at run time, where CustomClick is stored without a message.
    button.setCustomClick(ClickDown);  // run time: stored silently
    EXPECT_EQ(button.CustomClick(), ClickDown);
    EXPECT_TRUE(messages.recorded.empty());
    button.setAmbientUserMode(false);
    button.setCustomClick(ClickUp);  // design mode: stored, with the message
    EXPECT_EQ(button.CustomClick(), ClickUp);
    ASSERT_EQ(messages.recorded.size(), 1u);
    EXPECT_EQ(messages.recorded[0].text,
              QStringLiteral("This property has no effect unless the Button Shape is a custom shape."));
}

TEST_F(PropertiesTest, ShowFocusRectClearsTheDefaultLookAtRunTime)
{
    // The default look is set through the probe so the test can see whether ShowFocusRect clears
    // it.
    Probe::stateFlags(button) |= StateDefaultLook;
    button.setAmbientUserMode(false);
    // In design mode the default look is kept and a message is shown.
    button.setShowFocusRect(false);
    EXPECT_TRUE(Probe::stateFlags(button) & StateDefaultLook);
    EXPECT_EQ(messages.recorded.size(), 1u);
    button.setAmbientUserMode(true);
    // At run time ShowFocusRect clears the default look; both changes report Focus.
    button.setShowFocusRect(true);
    EXPECT_FALSE(Probe::stateFlags(button) & StateDefaultLook);
    EXPECT_EQ(reported.keys, QStringList({"Focus", "Focus"}));
}

TEST_F(PropertiesTest, EnabledIsTheControlsOwnWhateverItsWindow)
{
    QWidget window;
    // The window owns the control and deletes it when the window goes out of scope.
    auto* b = new uxButtons_H(&window);
    ReportedKeys reportedByB(*b);
    window.setEnabled(false);
    // Disabling the parent window leaves the control's own Enabled at true.
    EXPECT_TRUE(b->Enabled());
    b->setEnabled(!b->Enabled());  // a toggle works while the window is disabled
    EXPECT_FALSE(b->Enabled());
    EXPECT_EQ(reportedByB.keys, QStringList({"Enabled"}));
    b->setEnabled(true);
    EXPECT_TRUE(b->Enabled());
    PropertyBag bag;
    b->WriteProperties(bag);
    // WriteProperties leaves out Enabled while it holds its default true.
    EXPECT_FALSE(bag.contains("Enabled"));  // its own True is the default
}

TEST_F(PropertiesTest, FontStyleBitsAndMousePointerRange)
{
    button.setFontStyle(FontBold | FontUnderline | 1);
    // Bit 1 is dropped; only the style bits given here are kept, and bold reaches the font.
    EXPECT_EQ(button.FontStyle(), FontBold | FontUnderline);
    EXPECT_TRUE(button.Font().bold());
    // An out-of-range pointer is refused with false and leaves the pointer at 0.
    EXPECT_FALSE(button.setMousePointer(40000));
    EXPECT_EQ(button.MousePointer(), 0);
    EXPECT_TRUE(button.setMousePointer(11));
    EXPECT_EQ(button.MousePointer(), 11);

    button.setAmbientUserMode(false);
    button.setMouseIcon(makePicture(bitmapPicture()));  // a bitmap is refused
    // A bitmap is refused as a mouse icon; the message's caption names the file types accepted.
    EXPECT_EQ(button.MouseIcon(), nullptr);
    ASSERT_EQ(messages.recorded.size(), 1u);
    EXPECT_EQ(messages.recorded[0].caption, QStringLiteral("Select .ico Or .cur Files Only"));
    button.setMouseIcon(makePicture(bitmapPicture(16, 16), true));
    // An icon is accepted and sets the pointer to 99.
    EXPECT_EQ(button.MousePointer(), 99);
}

}  // namespace
