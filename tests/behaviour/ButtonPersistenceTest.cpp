// Persistence: a fresh instance, loading with defaults, saving with defaults suppressed, and
// full round trips through the stored form.
#include "BehaviourProbe.h"

#include "controls/button/PropertyBag.h"
#include "tests/button/ReportedKeys.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace ux;
using P = uxBehaviourProbe;

namespace {

// Serialises the bag to its stored form and parses it back. A parse failure is reported as a test
// failure carrying the parser's message, and an empty bag is returned so that the caller goes on
// and fails on its own checks instead of stopping.
PropertyBag roundTrip(const PropertyBag& bag)
{
    QString error;
    auto back = PropertyBag::fromStoredForm(bag.toStoredForm(), &error);
    EXPECT_TRUE(back.has_value()) << error.toStdString();
    return back.value_or(PropertyBag{});
}

}  // namespace

// The fresh instance takes its caption from the object name and its point size from the window's
// font (11). ReportedKeys must collect exactly these six names, in this order, while
// InitProperties runs.
TEST(ButtonPersistence, InitPropertiesGivesTheNewInstanceDefaults)
{
    QWidget window;
    QFont windowFont("Arial");
    windowFont.setPointSizeF(11);
    window.setFont(windowFont);
    // The window is the parent, so Qt deletes the button together with the window at the end of
    // the test.
    auto* b = new uxButtons_H(&window);
    b->setObjectName("uxButtons_H7");
    ReportedKeys reported(*b);
    b->InitProperties();
    EXPECT_EQ(b->Caption(), "uxButtons_H7");
    EXPECT_EQ(b->CaptionAlign(), AlignCenter);
    EXPECT_TRUE(b->ShowFocusRect());
    EXPECT_EQ(b->BackColor(), kSysButtonFace);
    EXPECT_EQ(b->HoverBackColor(), kSysButtonFace);
    EXPECT_EQ(b->HoverForeColor(), kSysButtonText);
    EXPECT_EQ(b->Font().pointSizeF(), 11);
    // Tag holds the container window's value as decimal text.
    EXPECT_EQ(b->Tag(), QString::number(P::containerWindow(*b)));
    EXPECT_EQ(reported.keys, (QStringList{"Caption", "CapAlign", "Focus", "cFHover", "cBHover", "Font"}));

    // Saving it writes only what differs from the defaults, plus the three keys always written.
    PropertyBag bag;
    b->WriteProperties(bag);
    // The order is part of the expectation, because QStringList equality compares element by
    // element.
    EXPECT_EQ(bag.keys(), (QStringList{"Caption", "Font", "cGradient", "Mode", "Value", "ImgSize", "cBack"}));
    // Each read passes a default that differs from the stored value, so these checks prove that
    // cGradient and ImgSize really hold 0 and that the reads do not fall back to their defaults.
    EXPECT_EQ(bag.ReadColour("cGradient", 1), 0u);
    EXPECT_EQ(bag.ReadShort("ImgSize", 16), 0);
    // Once PictureSize has been read, pictureSizePixels is 16 and no longer written.
    (void)b->PictureSize();
    PropertyBag again;
    b->WriteProperties(again);
    EXPECT_FALSE(again.contains("ImgSize"));
}

// The keys are written in lower case ("mode", "cback"), yet the back colour is still applied. So
// ReadProperties finds keys in this bag regardless of letter case. Every key left out must come
// back with its reading default.
TEST(ButtonPersistence, AMinimalDesignLoadsWithTheReadingDefaults)
{
    QWidget window;
    auto* b = new uxButtons_H(&window);
    b->resize(89, 41);
    PropertyBag bag;
    bag.WriteInteger("mode", 0, std::nullopt);
    bag.WriteBoolean("value", false, std::nullopt);
    bag.WriteColour("cback", 0x00123456, std::nullopt);
    ASSERT_TRUE(b->ReadProperties(bag));
    EXPECT_EQ(b->ButtonShape(), ShapeRectangle);
    EXPECT_EQ(b->ButtonStyle(), StyleClassic);
    EXPECT_EQ(b->Mode(), ModeCommand);
    EXPECT_EQ(b->Caption(), "");
    EXPECT_EQ(b->CaptionAlign(), AlignCenter);
    EXPECT_TRUE(b->ShowFocusRect());
    EXPECT_EQ(b->ForeColor(), kSysButtonText);
    EXPECT_EQ(b->GradientColor(), kSysButtonFace);
    EXPECT_EQ(b->BackColor(), 0x00123456);
    // No cBHover key is present, so the hover back colour takes the loaded back colour.
    EXPECT_EQ(b->HoverBackColor(), 0x00123456);
    EXPECT_EQ(P::pictureSizePixels(*b), 16);
    EXPECT_TRUE(b->Enabled());
    EXPECT_FALSE(P::delayDrawing(*b));
    EXPECT_EQ(P::containerWindow(*b), b->Tag().toInt());
}

TEST(ButtonPersistence, TheControlsOwnDesignGivesSizeAndFont)
{
    QWidget window;
    auto* b = new uxButtons_H(&window);
    // 1335 / 15 = 89 and 495 / 15 = 33, at 15 twips per pixel.
    EXPECT_EQ(b->size(), QSize(89, 33));  // 1335 x 495 twips
    // A design without a font keeps the control's own: Times New Roman 9 points, regular.
    PropertyBag bag;
    bag.WriteInteger("Mode", 0, std::nullopt);
    bag.WriteBoolean("Value", false, std::nullopt);
    bag.WriteColour("cBack", 0x00123456, std::nullopt);
    ASSERT_TRUE(b->ReadProperties(bag));
    EXPECT_EQ(b->Font().family(), "Times New Roman");
    EXPECT_DOUBLE_EQ(b->Font().pointSizeF(), 9);
    EXPECT_EQ(b->Font().weight(), QFont::Normal);
    EXPECT_FALSE(b->Font().italic());
}

// Loading keeps an out-of-range style as it is, while a caption still passes through its property.
// The "&" marker therefore yields the access key "D".
TEST(ButtonPersistence, LoadingStoresValuesWithoutTheSettersChecks)
{
    QWidget window;
    auto* b = new uxButtons_H(&window);
    PropertyBag bag;
    bag.WriteInteger("BackStyle", 9, std::nullopt);  // out of range: stored unchanged
    bag.WriteString("Caption", "&Download", std::nullopt);
    ASSERT_TRUE(b->ReadProperties(bag));
    EXPECT_EQ(b->ButtonStyle(), 9);
    EXPECT_EQ(b->AccessKeys(), "D");  // the caption went through its property
}

// The string in Mode makes ReadProperties return false. This relies on Mode being read before
// cBack, so the colour written last is never applied.
TEST(ButtonPersistence, AKeyOfTheWrongKindEndsLoading)
{
    QWidget window;
    auto* b = new uxButtons_H(&window);
    PropertyBag bag;
    bag.WriteString("Caption", "Before", std::nullopt);
    bag.WriteString("Mode", "two", std::nullopt);
    bag.WriteColour("cBack", 0x00FF0000, std::nullopt);
    EXPECT_FALSE(b->ReadProperties(bag));
    EXPECT_NE(b->BackColor(), 0x00FF0000);  // keys after the bad one are not read
}

// Each row sets one thing on an initialised button, saves it, and passes the bag through the
// stored form. It then loads the result into a second button and checks the value there. Saving
// that second button must reproduce the first bag exactly, so reading followed by writing is
// lossless for every row.
TEST(ButtonPersistence, SavedValuesReadBack)
{
    struct Row {
        const char* name;
        std::function<void(uxButtons_H&)> set;
        std::function<bool(const uxButtons_H&)> check;
    };
    const Row rows[] = {
        {"left alignment", [](uxButtons_H& b) { b.setCaptionAlign(AlignLeft); },
         [](const uxButtons_H& b) { return b.CaptionAlign() == AlignLeft; }},
        {"hover back equal to back", [](uxButtons_H& b) { b.setBackColor(0x00112233); },
         [](const uxButtons_H& b) { return b.HoverBackColor() == 0x00112233; }},
        {"disabled", [](uxButtons_H& b) { b.setEnabled(false); }, [](const uxButtons_H& b) { return !b.Enabled(); }},
        {"check mode with value", [](uxButtons_H& b) { b.setMode(ModeCheck); b.setValue(true); },
         [](const uxButtons_H& b) { return b.Mode() == ModeCheck && b.Value(); }},
        {"no focus rectangle", [](uxButtons_H& b) { b.setShowFocusRect(false); },
         [](const uxButtons_H& b) { return !b.ShowFocusRect(); }},
        {"gradient and locks", [](uxButtons_H& b) {
             b.setGradientMode(GradientVerticalReverse);
             b.setGradientColor(0x0000C000);
             b.setHoverColorLocks(LockBoth);
         },
         [](const uxButtons_H& b) {
             return b.GradientMode() == GradientVerticalReverse && b.GradientColor() == 0x0000C000
                 && b.HoverColorLocks() == LockBoth;
         }},
        {"picture and size", [](uxButtons_H& b) {
             QImage image(24, 24, QImage::Format_RGB32);
             image.fill(Qt::red);
             b.setPicture(makePicture(image));
             b.setPictureSize(Size24);
             b.setPictureAlign(PictureRightEdge);
         },
         [](const uxButtons_H& b) {
             // const_cast is needed because PictureSize is not const. Reading it changes what
             // WriteProperties writes, as the first test shows for ImgSize.
             return b.Picture() && b.Picture()->image.size() == QSize(24, 24) && b.Picture()->image.pixel(3, 3) == qRgb(255, 0, 0)
                 && const_cast<uxButtons_H&>(b).PictureSize() == Size24 && b.PictureAlign() == PictureRightEdge;
         }},
        {"font", [](uxButtons_H& b) {
             QFont f("Arial");
             f.setPointSizeF(9.75);
             f.setBold(true);
             f.setItalic(true);
             b.setFont(f);
         },
         [](const uxButtons_H& b) { return b.Font().pointSizeF() == 9.75 && b.Font().bold() && b.Font().italic(); }},
        {"caption style and custom click", [](uxButtons_H& b) { b.setCaption("A||B"); b.setCaptionStyle(CaptionRaised); },
         [](const uxButtons_H& b) { return b.Caption() == "A||B" && b.CaptionStyle() == CaptionRaised; }},
    };
    // Each row gets its own window, so the buttons from one row are destroyed before the next row
    // starts.
    for (const Row& row : rows) {
        QWidget window;
        auto* source = new uxButtons_H(&window);
        source->resize(89, 41);
        source->InitProperties();
        row.set(*source);
        PropertyBag saved;
        source->WriteProperties(saved);
        // The loaded button reads the parsed copy, but its resave is compared with the original
        // bag. Any loss in the stored form therefore shows up as a mismatch.
        const PropertyBag stored = roundTrip(saved);

        auto* loaded = new uxButtons_H(&window);
        loaded->resize(89, 41);
        ASSERT_TRUE(loaded->ReadProperties(stored)) << row.name;
        EXPECT_TRUE(row.check(*loaded)) << row.name;
        // And saving the loaded button gives the same bag again.
        PropertyBag resaved;
        loaded->WriteProperties(resaved);
        // On a mismatch, both stored forms are printed so that the differing keys can be read side
        // by side.
        EXPECT_TRUE(resaved == saved) << row.name << "\n"
                                      << resaved.toStoredForm().toStdString() << "\nvs\n"
                                      << saved.toStoredForm().toStdString();
    }
}

// Setting the back colour also moves the hover back colour (see the "hover back equal to back"
// row). The two stay equal, so the hover key is left out of the saved bag.
TEST(ButtonPersistence, HoverBackEqualToBackIsNotWritten)
{
    QWidget window;
    auto* b = new uxButtons_H(&window);
    b->InitProperties();
    b->setBackColor(0x00445566);
    PropertyBag bag;
    b->WriteProperties(bag);
    EXPECT_FALSE(bag.contains("cBHover"));
}
