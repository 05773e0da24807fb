#pragma once
// The body of both test entries: a throw-away settings file for every run, the Qt
// application of the kind the tests need, then every test.
#include <QByteArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kvx::test {

template<typename Application> int runAllTests(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                 : qgetenv("QT_QPA_PLATFORM"));
    // Never touch the user's real settings from a test, nor another test program's: ctest
    // runs them side by side, and one settings file for all (as ./test names) let one
    // program's save overwrite what another had just saved and was reading back.
    QTemporaryDir settingsDir;
    qputenv("KVX_SETTINGS_FILE", settingsDir.filePath("settings.ini").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", settingsDir.filePath("config").toLocal8Bit());

    Application app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

} // namespace kvx::test
