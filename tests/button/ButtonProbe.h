#pragma once
// Reaches the button control's painting state and private procedures (its private part), for tests.

#include "controls/button/face/FacePrimitives.h"
#include "controls/button/uxButtons_H_p.h"

struct uxButtonsProbe {
    // The button's private part, where its state lives.
    static uxButtons_HPrivate& d(uxButtons_H& b) { return uxButtons_HPrivate::get(b); }
    static const uxButtons_HPrivate& d(const uxButtons_H& b) { return uxButtons_HPrivate::get(b); }

    using EdgePoints = ux::EdgePoints;
    // The twelve sides counted from 1: inner left, top, right, bottom, then middle, then outer.
    using EdgeColors = std::array<qint32, 13>;

    static quint16& stateFlags(uxButtons_H& b) { return d(b).stateFlags; }
    static bool& isHovering(uxButtons_H& b) { return d(b).isHovering; }
    static bool& pressedLook(uxButtons_H& b) { return d(b).pressedLook; }
    static bool delayDrawing(const uxButtons_H& b) { return d(b).delayDrawing; }
    static qint16& pictureSizePixels(uxButtons_H& b) { return d(b).pictureSizePixels; }
    static ux::OleColor& hoverBackColor(uxButtons_H& b) { return d(b).hoverBackColor; }
    static int& gradientMode(uxButtons_H& b) { return d(b).gradientMode; }
    static ux::RectL captionRect(const uxButtons_H& b) { return d(b).captionRect; }
    static ux::RectL pictureRect(const uxButtons_H& b) { return d(b).pictureRect; }
    static ux::RgbValue faceColor(const uxButtons_H& b) { return d(b).faceColor; }
    static ux::RgbValue faceShadeColor(const uxButtons_H& b) { return d(b).faceShadeColor; }
    static ux::RgbValue hoverFaceColor(const uxButtons_H& b) { return d(b).hoverFaceColor; }
    static ux::RgbValue faceLightColor(const uxButtons_H& b) { return d(b).faceLightColor; }
    static raster::Surface* surface(uxButtons_H& b) { return d(b).surfaceDC.get(); }

    // Makes the surface and layout for the current size, as a resize would, without drawing.
    static void prepare(uxButtons_H& b) { d(b).SyncSurfaceSize(); }
    static void drawButton(uxButtons_H& b) { d(b).DrawButton(); }
    static void relayout(uxButtons_H& b) { d(b).Relayout(false); }
    // The face's value as the control fills it, and a canvas on the control's surface.
    static ux::FaceOption option(const uxButtons_H& b)
    {
        ux::FaceOption o;
        d(b).FillFaceOption(o);
        return o;
    }
    static ux::FaceCanvas canvas(uxButtons_H& b) { return ux::FaceCanvas{*d(b).surfaceDC, d(b).faceCaches}; }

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
