/*
 * Picks the service that answers environment queries and derives two facts from raw text: the
 * per-user XDG data folder and os-release's PRETTY_NAME. A live EnvironmentOverride takes
 * precedence over the system service; overrides stack, each restoring the one before it when
 * destroyed.
 */
#include "platform/Environment.h"

#include <cstdlib>

namespace platform {
namespace {

// Reads the real process environment, not environment(), so an EnvironmentOverride does not change
// what xdgDataHome answers.
QString getEnv(const QString& name)
{
    const QByteArray key = name.toLocal8Bit();
    const char* value = std::getenv(key.constData());
    return value ? QString::fromLocal8Bit(value) : QString();
}

EnvironmentService* current = nullptr;

}  // namespace

EnvironmentService& environment() { return current ? *current : systemEnvironment(); }

void setEnvironment(EnvironmentService* service) { current = service; }

EnvironmentOverride::EnvironmentOverride() : previous_(current) { current = this; }

EnvironmentOverride::~EnvironmentOverride() { current = previous_; }

QString xdgDataHome()
{
    const QString xdg = getEnv(QStringLiteral("XDG_DATA_HOME"));
    // Only an absolute value counts; an empty or relative one falls back to HOME.
    if (xdg.startsWith(QLatin1Char('/')))
        return xdg;
    const QString home = getEnv(QStringLiteral("HOME"));
    if (home.isEmpty())
        return {};
    return home + QStringLiteral("/.local/share");
}

QString prettyNameFromOsRelease(const QString& text)
{
    const QString key = QStringLiteral("PRETTY_NAME=");
    // The first PRETTY_NAME line wins; the others are ignored.
    for (const QString& rawLine : text.split(QLatin1Char('\n'))) {
        const QString line = rawLine.trimmed();
        if (!line.startsWith(key))
            continue;
        QString value = line.mid(key.size());
        // Example: PRETTY_NAME="A \"B\"" gives A "B". A single-quoted value loses its quotes but
        // keeps its backslashes, and unmatched quotes are kept as written.
        if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
            value.back() == value.front()) {
            const bool doubleQuoted = value.front() == QLatin1Char('"');
            value = value.mid(1, value.size() - 2);
            if (doubleQuoted) {
                // Shell-style escapes inside double quotes: \" \\ \$ \`
                QString out;
                for (qsizetype i = 0; i < value.size(); ++i) {
                    if (value[i] == QLatin1Char('\\') && i + 1 < value.size() &&
                        QStringLiteral("\"\\$`").contains(value[i + 1]))
                        ++i;
                    out += value[i];
                }
                value = out;
            }
        }
        return value;
    }
    return {};
}

}  // namespace platform
