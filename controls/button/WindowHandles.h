#pragma once
// Window handles as numbers. The control records its container as a number (in its Tag) and
// hands numbers out as hwnd; this registry turns a widget into a stable non-zero number and
// back. A number of a widget that has ended leads to nullptr.

#include <QWidget>
#include <QtGlobal>

namespace ux {

// The number of a widget, made on first use; 0 for nullptr.
qint32 WindowHandle(QWidget* widget);
// The widget of a number, or nullptr when it is unknown or has ended.
QWidget* WidgetFromHandle(qint32 handle);

}  // namespace ux
