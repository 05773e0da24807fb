/*
 * Holds the one settings object as a function-local static, built on the first call.
 */
#include "show/settings/settings.h"

namespace kvx {

Settings &settings()
{
    static Settings s;
    return s;
}

} // namespace kvx
