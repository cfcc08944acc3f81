#pragma once
// Reaches the button control's painting state and private procedures, for tests and the gallery.

#include "controls/button/face/FacePrimitives.h"
#include "controls/button/uxButtons_H.h"

struct uxButtonsProbe {
    using EdgePoints = ux::EdgePoints;
    // The twelve sides counted from 1: inner left, top, right, bottom, then middle, then outer.
    using EdgeColors = std::array<qint32, 13>;

    static quint16& stateFlags(uxButtons_H& b) { return b.stateFlags; }
    static bool& isHovering(uxButtons_H& b) { return b.isHovering; }
    static bool& pressedLook(uxButtons_H& b) { return b.pressedLook; }
    static bool delayDrawing(const uxButtons_H& b) { return b.delayDrawing; }
    static qint16& pictureSizePixels(uxButtons_H& b) { return b.pictureSizePixels; }
    static ux::OleColor& hoverBackColor(uxButtons_H& b) { return b.hoverBackColor; }
    static int& gradientMode(uxButtons_H& b) { return b.gradientMode; }
    static ux::RectL captionRect(const uxButtons_H& b) { return b.captionRect; }
    static ux::RectL pictureRect(const uxButtons_H& b) { return b.pictureRect; }
    static ux::RgbValue faceColor(const uxButtons_H& b) { return b.faceColor; }
    static ux::RgbValue faceShadeColor(const uxButtons_H& b) { return b.faceShadeColor; }
    static ux::RgbValue hoverFaceColor(const uxButtons_H& b) { return b.hoverFaceColor; }
    static ux::RgbValue faceLightColor(const uxButtons_H& b) { return b.faceLightColor; }
    static raster::Surface* surface(uxButtons_H& b) { return b.surfaceDC.get(); }

    // Makes the surface and layout for the current size, as a resize would, without drawing.
    static void prepare(uxButtons_H& b) { b.SyncSurfaceSize(); }
    static void drawButton(uxButtons_H& b) { b.DrawButton(); }
    static void relayout(uxButtons_H& b) { b.Relayout(false); }
    // The face's value as the control fills it, and a canvas on the control's surface.
    static ux::FaceOption option(const uxButtons_H& b)
    {
        ux::FaceOption o;
        b.FillFaceOption(o);
        return o;
    }
    static ux::FaceCanvas canvas(uxButtons_H& b) { return ux::FaceCanvas{*b.surfaceDC, b.faceCaches}; }

    static void drawEdges(uxButtons_H& b, EdgePoints& p, const EdgeColors& c, int outerPenStyle)
    {
        ux::EdgeColours colours;
        for (std::size_t s = 0; s < 4; ++s) {
            colours.inner[s] = c[1 + s];
            colours.middle[s] = c[5 + s];
            colours.outer[s] = c[9 + s];
        }
        const ux::FaceOption o = option(b);
        ux::FaceCanvas target = canvas(b);
        ux::face::drawEdges(o, target, colours, outerPenStyle);
        p = ux::face::edgePoints(o);
    }
    static void drawGradient(uxButtons_H& b, ux::RgbValue from, ux::RgbValue to)
    {
        const ux::FaceOption o = option(b);
        ux::FaceCanvas target = canvas(b);
        ux::face::drawGradient(o, target, from, to, o.gradientMode);
    }
    static void setPenBrush(uxButtons_H& b, int kind, qint32 colour)
    {
        ux::FaceCanvas target = canvas(b);
        ux::face::selectColour(target, ux::face::PenKind(kind), colour);
    }

    // The face pixel at (x, y) as last copied to the window, as a plain RGB value.
    static ux::RgbValue windowPixel(const uxButtons_H& b, int x, int y)
    {
        const QRgb p = b.WindowImage().pixel(x, y);
        return ux::rgb(qRed(p), qGreen(p), qBlue(p));
    }
};
