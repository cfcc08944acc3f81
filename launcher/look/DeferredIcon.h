#pragma once
// A window icon read from its file only when something asks for its pictures. Building a
// window then costs nothing for its icon; the file (every size it holds) is decoded when the
// window system first wants it, which on some platforms is never.

#include <QIcon>
#include <QString>

namespace launcher {

// The icon of the file at path, decoded on first use. Null when no such file exists.
QIcon DeferredFileIcon(const QString& path);

}  // namespace launcher
