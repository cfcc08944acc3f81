/*
 * Prefixes each message, apart from raw ones, with the tool and command name and writes it as one
 * UTF-8 line, flushing at once so that lines on standard output and standard error keep their
 * order.
 */
#include "Output.h"

#include <cstdio>

namespace publish {
namespace {

void line(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fprintf(stream, "%s\n", bytes.constData());
    std::fflush(stream);
}

}  // namespace

int Output::error(const QString& text) const
{
    line(stderr, QStringLiteral("velmar-publish %1: %2").arg(command_, text));
    return kExitFailure;
}

void Output::warning(const QString& text) const
{
    line(stderr, QStringLiteral("velmar-publish %1: warning: %2").arg(command_, text));
}

void Output::info(const QString& text) const { line(stdout, QStringLiteral("velmar-publish %1: %2").arg(command_, text)); }

void Output::raw(const QString& text) const { line(stdout, text); }

}  // namespace publish
