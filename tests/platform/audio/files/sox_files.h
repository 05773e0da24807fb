#pragma once
// Test files made by sox once, before the first test runs: ThreadSanitizer cannot follow
// a fork made while other threads (the file feeder, device threads) are running.
#include <QString>

namespace kvx::audio::test {

// Path of the prepared file `name` (see sox_files.cpp); empty when sox is missing or
// failed, and the test skips.
QString soxMade(const QString &name);

} // namespace kvx::audio::test
