#pragma once
// Reaches the button control's painting state and private procedures, for tests and the gallery.

#include "controls/button/uxButtons_H.h"

struct uxButtonsProbe {
    using EdgePoints = uxButtons_H::EdgePointArray;
    using EdgeColors = uxButtons_H::EdgeColorArray;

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
    static void drawEdges(uxButtons_H& b, EdgePoints& p, EdgeColors& c, int outerPenStyle)
    {
        b.DrawEdges(p, c, outerPenStyle);
    }
    static void drawGradient(uxButtons_H& b, ux::RgbValue from, ux::RgbValue to) { b.DrawGradient(from, to); }
    static void setPenBrush(uxButtons_H& b, int kind, qint32 colour) { b.SetPenBrush(true, kind, colour); }

    // The face pixel at (x, y) as last copied to the window, as a plain RGB value.
    static ux::RgbValue windowPixel(const uxButtons_H& b, int x, int y)
    {
        const QRgb p = b.WindowImage().pixel(x, y);
        return ux::rgb(qRed(p), qGreen(p), qBlue(p));
    }
};
