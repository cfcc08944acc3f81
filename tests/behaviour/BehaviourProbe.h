/*
 * Gives the tests reach into a button's private state, plus two helpers for driving real buttons.
 * uxBehaviourProbe reads and writes fields of the private part through uxButtons_HPrivate::get, so
 * a test can check flags, hover and the pressed look after sending input. EventLog connects to the
 * button's signals and stores each one as a short text in arrival order, so a test can compare
 * whole sequences. ButtonHost owns a plain window and creates its buttons as children of it, so
 * destroying the host also destroys the buttons.
 */
#pragma once
// Test access to the button's run-time state, and a small container with buttons in it.
#include "controls/button/uxButtons_H_p.h"

#include <QWidget>

#include <memory>
#include <vector>

struct uxBehaviourProbe {
    // The button's private part, where its state lives.
    static uxButtons_HPrivate& d(uxButtons_H& b) { return uxButtons_HPrivate::get(b); }
    // The const overload serves the read-only accessors below, which take const buttons.
    static const uxButtons_HPrivate& d(const uxButtons_H& b) { return uxButtons_HPrivate::get(b); }

    static quint16 flags(const uxButtons_H& b) { return d(b).stateFlags; }
    static bool hovering(const uxButtons_H& b) { return d(b).isHovering; }
    static bool pressedLook(const uxButtons_H& b) { return d(b).pressedLook; }
    static qint16 lastMouseButton(const uxButtons_H& b) { return d(b).lastMouseButton; }
    static bool delayDrawing(const uxButtons_H& b) { return d(b).delayDrawing; }
    static qint32 containerWindow(const uxButtons_H& b) { return d(b).containerWindow; }
    static qint16 pictureSizePixels(const uxButtons_H& b) { return d(b).pictureSizePixels; }
    // A plain field write: it raises no event and asks for no redraw, so it only puts the button
    // into a state for the next input to act on.
    static void setFlags(uxButtons_H& b, quint16 f) { d(b).stateFlags = f; }
};

// Records the events a button raises, in order, as short texts such as "MouseDown 1".
struct EventLog {
    std::vector<std::string> events;

    void attach(uxButtons_H& b)
    {
        // Each lambda takes the signal's arguments by reference to match its signature, and logs
        // only the first one; the others are ignored.
        QObject::connect(&b, &uxButtons_H::MouseDown, [this](qint16& bt, qint16&, float&, float&) { add("MouseDown", bt); });
        QObject::connect(&b, &uxButtons_H::MouseUp, [this](qint16& bt, qint16&, float&, float&) { add("MouseUp", bt); });
        QObject::connect(&b, &uxButtons_H::KeyDown, [this](qint16& k, qint16&) { add("KeyDown", k); });
        QObject::connect(&b, &uxButtons_H::KeyUp, [this](qint16& k, qint16&) { add("KeyUp", k); });
        QObject::connect(&b, &uxButtons_H::KeyPress, [this](qint16& k) { add("KeyPress", k); });
        // The bool is logged as a number, so entering gives "MouseOnButton 1" and leaving gives
        // "MouseOnButton 0".
        QObject::connect(&b, &uxButtons_H::MouseOnButton, [this](bool& on) { add("MouseOnButton", on ? 1 : 0); });
        // Click carries no argument and is logged bare, so it can be told apart from "DoubleClick
        // 1".
        QObject::connect(&b, &uxButtons_H::Click, [this] { events.push_back("Click"); });
        QObject::connect(&b, &uxButtons_H::DoubleClick, [this](qint16& bt) { add("DoubleClick", bt); });
    }
    void add(const char* name, int arg) { events.push_back(std::string(name) + " " + std::to_string(arg)); }
    // Matches whole texts only, so count("Click") does not count "DoubleClick 1" or "KeyPress 1".
    int count(const std::string& e) const { return int(std::count(events.begin(), events.end(), e)); }
};

// A window holding buttons, each 89 x 41 pixels, side by side.
struct ButtonHost {
    QWidget window;
    std::vector<uxButtons_H*> buttons;

    explicit ButtonHost(int n = 1, int mode = 0)
    {
        window.resize(400, 100);
        for (int i = 0; i < n; ++i) {
            auto* b = new uxButtons_H(&window);
            b->setObjectName(QStringLiteral("b%1").arg(i));
            // The step equals the width, so button 0 covers x 10 to 98 and button 1 starts at 99;
            // this leaves no gap between neighbouring buttons.
            b->setGeometry(10 + i * 89, 10, 89, 41);  // adjacent
            b->InitProperties();
            b->setMode(mode);
            buttons.push_back(b);
        }
    }
    // There is no bounds check: i must be below the number of buttons still in the vector, which
    // drops by one when a test erases one.
    uxButtons_H& operator[](int i) { return *buttons[size_t(i)]; }
};
