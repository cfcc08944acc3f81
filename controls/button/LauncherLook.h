#pragma once
// The look the launcher's windows give their buttons: white Arial 9.75 on a vertical gradient
// from green up to bright green, a white face with green text while the pointer is over it.

#include "controls/button/ButtonTypes.h"

class uxButtons_H;

namespace ux {

// The main window's buttons: StyleHighlightFrame, bold. The dialogs' buttons: StyleThinEdge,
// bold in the alternative-assistance dialog, regular in the acceptance dialog.
void ApplyLauncherButtonLook(uxButtons_H& button, int style, bool bold);

}  // namespace ux
