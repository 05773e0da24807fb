#pragma once
// The whole program started inside a test process, as `main` starts it: once per process,
// in `dir` (the caller has pointed the settings file and runtime folder there), waiting for
// the start-up's end.
#include "app/wiring/application_startup.h"
#include "shell/command_line.h"

#include <QObject>
#include <QString>
#include <QTest>

#include <gtest/gtest.h>

namespace kvx::test {

inline testing::AssertionResult startWiredProgram(const QString &dir)
{
    static ApplicationStartup startup;
    bool finished = false;
    const QMetaObject::Connection ended = QObject::connect(&startup, &ApplicationStartup::finished,
                                                           [&finished] { finished = true; });
    const bool started = startup.start(commandLineText({}), dir);
    const bool done = started && QTest::qWaitFor([&finished] { return finished; }, 30000);
    QObject::disconnect(ended); // `finished` ends with this call
    if (!started)
        return testing::AssertionFailure() << "the start-up did not begin";
    if (!done)
        return testing::AssertionFailure() << "the start-up did not end within 30 s";
    return testing::AssertionSuccess();
}

} // namespace kvx::test
