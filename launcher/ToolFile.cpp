#include "launcher/ToolFile.h"


#include <QFile>
#include <QFileInfo>


namespace launcher {

void MakeOwnerExecutable(const QString& path)
{
#ifndef Q_OS_WIN
    if (QFileInfo(path).isFile())
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
#else
    Q_UNUSED(path);
#endif
}

}  // namespace launcher
