#pragma once
// The launcher's windows as assistive technology sees them (a screen reader through AT-SPI):
// - each window is a window (the main window) or a dialog (the acceptance dialog, the
//   alternative tools), named by its caption, and lists only the controls that are shown, so a
//   hidden control is never offered; decorations (the progress track, the percentage label the
//   bar's value replaces) are left out too;
// - a drawn background picture is an image whose name and description are the text it shows;
// - the busy display's bar is a progress bar with its percentage as value, announced as it
//   changes, and named by the busy label beside it;
// - a check box hidden by its window's design (the main window's acceptance flag) offers no
//   action and is announced as invisible.

class QWidget;

namespace launcher {

// Makes Qt build these interfaces; done once per program (ApplyWindowDesign does it).
void InstallWindowAccessibility();

// Marks a widget as left out of its window's accessible children.
void SetAccessibilityIgnored(QWidget* widget);

// Marks a control hidden by its window's design: while hidden it offers no action.
void SetHiddenByDesign(QWidget* widget);

// Makes bar a progress bar for assistive technology and sets its value (0 to 100), announcing
// a change.
void SetProgressValue(QWidget* bar, int percent);

}  // namespace launcher
