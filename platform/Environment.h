#pragma once
// The process environment and the facts about this machine that the launcher reads: named
// variables (with the per-user application-data folders), and the operating system's product
// name. Tests install an EnvironmentOverride that answers from its own tables.

#include <QMap>
#include <QString>

namespace platform {

class EnvironmentService {
public:
    virtual ~EnvironmentService() = default;
    // The value of a named variable, "" when it is not set; names match without regard to
    // case. On Linux "LOCALAPPDATA" and "Appdata" fall back to the per-user data folder (XDG
    // data home) when they are not set.
    virtual QString variable(const QString& name) const = 0;
    // The operating system's product name ("" when it cannot be read): on Windows the
    // registry's ProductName, on Linux os-release's PRETTY_NAME.
    virtual QString productName() const = 0;
};

EnvironmentService& environment();
// This machine's own service (each operating system has its own).
EnvironmentService& systemEnvironment();
void setEnvironment(EnvironmentService* service);  // nullptr restores the production one; not owning

// Answers from its own tables for as long as it lives.
class EnvironmentOverride final : public EnvironmentService {
public:
    EnvironmentOverride();
    ~EnvironmentOverride() override;
    EnvironmentOverride(const EnvironmentOverride&) = delete;
    EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

    QString variable(const QString& name) const override { return variables.value(name); }
    QString productName() const override { return product; }

    QMap<QString, QString> variables;
    QString product;

private:
    EnvironmentService* previous_;
};

// The per-user folder under which a program keeps its own data folder, read through
// environment(): on Windows the "LOCALAPPDATA" variable, or "Appdata" on a system whose product
// name contains "XP" (which has no local application-data folder of its own); on Linux
// "LOCALAPPDATA", which falls back to the XDG data home. "" when the system names none.
QString perUserDataFolder();

// The per-user data folder: $XDG_DATA_HOME when set and absolute, else $HOME/.local/share;
// "" when neither can be formed.
QString xdgDataHome();

// PRETTY_NAME from the text of an os-release file, its quotes and escapes removed.
QString prettyNameFromOsRelease(const QString& text);

}  // namespace platform
