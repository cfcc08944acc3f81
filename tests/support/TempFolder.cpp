#include "support/TempFolder.h"

#include <QFile>

namespace testsupport {

std::string readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

bool writeFile(const QString& path, const std::string& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        // A file the launcher made read-only (a document handed to the desktop) is its owner's
        // to rewrite.
        if (!f.exists() || !f.setPermissions(f.permissions() | QFileDevice::WriteOwner) ||
            !f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
    }
    return f.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
}

}  // namespace testsupport
