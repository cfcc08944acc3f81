#pragma once
// A shown-size 89 x 41 button with the launcher's green and white, its caption drawn without
// smoothing so that text pixels have exactly the text colour, and pixel look-ups on its window.

#include "tests/button/ButtonProbe.h"

#include <gtest/gtest.h>

#include <QFont>
#include <set>
#include <utility>

struct FaceFixture : ::testing::Test {
    static constexpr ux::RgbValue kFaceGreen = ux::rgb(0, 131, 63);
    static constexpr ux::RgbValue kCaptionWhite = 0xFFFFFF;

    FaceFixture() { button.resize(89, 41); }

    void setUpStyle(int style, const QString& caption = QString())
    {
        button.DelayDrawing(true);
        QFont font(QStringLiteral("Arial"));
        font.setPointSizeF(9.75);
        font.setBold(true);
        font.setStyleStrategy(QFont::NoAntialias);
        button.setFont(font);
        button.setButtonStyle(style);
        button.setBackColor(kFaceGreen);
        button.setForeColor(kCaptionWhite);
        button.setCaption(caption);
        button.DelayDrawing(false);
    }

    ux::RgbValue at(int x, int y) const { return uxButtonsProbe::windowPixel(button, x, y); }

    // Where the pixels of a colour are inside the rings, that is where the caption and picture lie.
    std::set<std::pair<int, int>> pixelsOf(ux::RgbValue colour) const
    {
        std::set<std::pair<int, int>> found;
        for (int y = 3; y < 38; ++y)
            for (int x = 3; x < 86; ++x)
                if (at(x, y) == colour)
                    found.insert({x, y});
        return found;
    }

    uxButtons_H button;
};
