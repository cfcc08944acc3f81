#pragma once
// Arrow-key navigation of a container: the buttons hand arrow keys to their container, and
// any container that holds a button moves the focus along its window's tab order when an
// arrow key reaches it (right and down forward, left and up back).

#include <QWidget>

namespace ux {

// Gives the container the navigation once; later calls change nothing.
void InstallArrowNavigation(QWidget* container);

}  // namespace ux
