// The face drawn from its value alone: a FaceOption taken from the control and drawn on a
// surface of one's own, with caches of one's own, gives the control's face pixel for pixel, and
// a state put into the value shows without the control being in it.

#include "controls/button/face/Face.h"
#include "controls/button/uxButtons_H.h"

#include <gtest/gtest.h>

using namespace ux;

namespace {

QImage drawAlone(const FaceOption& option)
{
    raster::Surface surface(option.width, option.height);
    prepareFaceSurface(surface, *option.font);
    FaceCaches caches;
    FaceCanvas canvas{surface, caches};
    FaceResult result;
    EXPECT_TRUE(drawFace(option, canvas, result));
    return surface.bitmap().image();
}

TEST(FaceValue, DrawnAloneMatchesTheControlsFaceInEveryStyleAndLook)
{
    struct Look {
        const char* name;
        void (*apply)(FaceOption&);
    };
    const Look looks[] = {
        {"normal", [](FaceOption&) {}},
        {"hover", [](FaceOption& o) { o.hovering = true; o.stateFlags |= StateHoverLook; }},
        {"pressed",
         [](FaceOption& o) {
             o.hovering = o.pressed = true;
             o.stateFlags |= StateHoverLook | StateButtonDown;
         }},
        {"default", [](FaceOption& o) { o.stateFlags |= StateDefaultLook; }},
    };
    for (int style = StyleClassic; style <= StyleRoundedBlack; ++style) {
        for (const Look& look : looks) {
            uxButtons_H button;
            button.resize(89, 41);
            button.setButtonStyle(style);
            button.setCaption(QStringLiteral("Face"));
            FaceOption option;
            button.InitFaceOption(option);
            look.apply(option);
            ASSERT_NE(option.font, nullptr);
            const QImage alone = drawAlone(option);
            button.DrawFace(option);
            EXPECT_EQ(alone, button.WindowImage()) << "style " << style << ", " << look.name;
        }
    }
}

TEST(FaceValue, AStyleWithoutRendererDrawsNothing)
{
    uxButtons_H button;
    button.resize(40, 20);
    FaceOption option;
    button.InitFaceOption(option);
    const int before = button.FaceDrawCount();
    for (const int style : {-1, StyleRoundedBlack + 1}) {
        option.style = style;
        raster::Surface surface(option.width, option.height);
        FaceCaches caches;
        FaceCanvas canvas{surface, caches};
        FaceResult result;
        EXPECT_FALSE(drawFace(option, canvas, result)) << style;
        button.DrawFace(option);
    }
    EXPECT_EQ(button.FaceDrawCount(), before);
}

}  // namespace
