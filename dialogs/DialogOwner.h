#pragma once
// The launcher's dialogs as the desktop expects them: a dialog belongs to the window that opens
// it, which the window system keeps it above (on Wayland as its transient parent), it opens
// centred on that window, and it has no task-bar entry or minimise box of its own.

class QWidget;

namespace launcher {

// The top-level window that holds widget, or null when widget is a window by itself.
QWidget* OwnerWindowOf(QWidget* widget);

// Makes window (a design's window already applied) a dialog of its parent, centred on it when
// first shown: a caption with a close box only. Without a parent it is a dialog window of its
// own, where its design placed it.
void MakeDialogOfItsOwner(QWidget* window);

// Places window so that its centre is its parent window's centre, within that one's screen.
void CentreOnOwner(QWidget* window);

}  // namespace launcher
