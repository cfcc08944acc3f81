#pragma once
// A fresh folder for one test, removed with everything in it when the test ends.

#include <QString>
#include <QTemporaryDir>

namespace testsupport {

class TempFolder {
public:
    TempFolder() : dir_(QDir::tempPath() + QStringLiteral("/velmar-test-XXXXXX")) {}
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.path() + QLatin1Char('/') + name; }
    bool isValid() const { return dir_.isValid(); }

private:
    QTemporaryDir dir_;
};

// Reads a whole file; "" when it cannot be read.
std::string readFile(const QString& path);
// Writes a whole file, creating or replacing it; false on failure.
bool writeFile(const QString& path, const std::string& bytes);

}  // namespace testsupport
