#pragma once
// The look the launcher's windows give their buttons: white Arial 9.75 on a vertical gradient
// from green up to bright green, a white face with green text while the pointer is over it.
// It is set through the button's public properties only; the control knows nothing of it.

#include "controls/button/ButtonTypes.h"

class uxButtons_H;

namespace launcher {

// The main window's buttons: StyleHighlightFrame, bold. The dialogs' buttons: StyleThinEdge,
// bold in the alternative-assistance dialog, regular in the acceptance dialog.
void ApplyLauncherButtonLook(uxButtons_H& button, int style, bool bold);

}  // namespace launcher
