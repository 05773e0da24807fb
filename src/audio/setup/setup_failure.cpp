/*
 * Runs a step, turning a std::exception from it into an error box and a false result.
 */
#include "audio/setup/setup_failure.h"

#include "show/declarations.h"

#include <QString>

#include <exception>

namespace kvx {

void reportSetupFailure(const SetupFailure &failure)
{
    declarations::showErrorBox(QString::fromLatin1(failure.module),
                               QString::fromLatin1(failure.error),
                               QString::fromLatin1(failure.title));
}

bool runReported(const SetupFailure &failure, const std::function<void()> &step)
{
    try {
        step();
        return true;
    } catch (const std::exception &) {
        // The exception's own text is dropped; the operator sees the strings of `failure`. Other
        // thrown types pass through.
        reportSetupFailure(failure);
        return false;
    }
}

} // namespace kvx
