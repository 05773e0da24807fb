// Test entry: an offscreen QApplication and a throw-away settings file for every run.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                      : qgetenv("QT_QPA_PLATFORM"));
    // Never touch the user's real settings from a test.
    QTemporaryDir settingsDir;
    if (qEnvironmentVariableIsEmpty("KVX_SETTINGS_FILE"))
        qputenv("KVX_SETTINGS_FILE", settingsDir.filePath("settings.ini").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", settingsDir.filePath("config").toLocal8Bit());

    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
