// The Audio menu's tone generator and "Audio Engine Info" in the running program, reached
// with key presses and photographed off the X server: under the ALSA driver, and on a dummy
// JACK server at 48 kHz with a period of 256.
#include "show/settings/registry_controls.h"
#include "show/settings/settings.h"

#include "../audio/engine/engine_test_util.h"
#include "support/program_settings.h"
#include "support/xvfb_program.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kvx;
using namespace kvx::test;

namespace {

// The run's settings file, written as the program writes its own, on the JACK driver.
bool writeJackSettings(const QString &path)
{
    return writeProgramSettings(path, useJack);
}

constexpr const char *kMain = "KVX Show Control";

// Opens the Audio menu and runs its second-last item, "Audio Engine Info" (the menu opens
// with its first item active; Up wraps round to the last).
bool openEngineInfo(XvfbProgram &program)
{
    return program.session("key --delay 0 alt+a") && program.settled()
        && program.session("key --delay 0 Up Up Return");
}

void focusMain(XvfbProgram &program)
{
    const QByteArray main = program.waitForWindow(QLatin1String(kMain));
    ASSERT_FALSE(main.isEmpty()) << program.errors().toStdString();
    ASSERT_TRUE(program.startSession());
    ASSERT_TRUE(program.session("windowfocus --sync " + main));
    ASSERT_TRUE(program.settled());
}

bool photographed(const char *name)
{
    return QFileInfo(QStringLiteral(KVX_BINARY_DIR "/screenshots/") + QLatin1String(name)).size()
        > 1000;
}

} // namespace

TEST(ProgramAudioTools, EngineInfoUnderTheAlsaDriver)
{
    if (QStringLiteral(KVX_PROGRAM).isEmpty())
        GTEST_SKIP() << "built without the programs";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    XvfbProgram program(QStringLiteral(KVX_PROGRAM), dir.path());
    ASSERT_TRUE(program.up()) << program.errors().toStdString();
    focusMain(program);
    ASSERT_TRUE(openEngineInfo(program));
    ASSERT_FALSE(program.waitForWindow(QStringLiteral("Audio Engine Info")).isEmpty())
        << program.errors().toStdString();
    ASSERT_TRUE(program.settled());
    EXPECT_TRUE(program.screenshot(QStringLiteral("Audio Engine Info"),
                                   QStringLiteral("audio_engine_info_alsa.png")));
    EXPECT_TRUE(photographed("audio_engine_info_alsa.png"));
    ASSERT_TRUE(program.session("key --delay 0 Escape"));
    EXPECT_TRUE(program.quit());
}

TEST(ProgramAudioTools, ToneGeneratorAndEngineInfoOnAJackServer)
{
    if (QStringLiteral(KVX_PROGRAM).isEmpty())
        GTEST_SKIP() << "built without the programs";
    JackTestServer server(4, 256, 48000, "kvxtoolsx_");
    ASSERT_TRUE(server.up());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(writeJackSettings(dir.filePath(QStringLiteral("settings.ini"))));
    QProcessEnvironment env;
    env.insert(QStringLiteral("JACK_DEFAULT_SERVER"), server.qname());
    XvfbProgram program(QStringLiteral(KVX_PROGRAM), dir.path(), {}, env);
    ASSERT_TRUE(program.up()) << program.errors().toStdString();
    focusMain(program);

    // "&Tone Generator": a child window of the main window.
    ASSERT_TRUE(program.session("key --delay 0 alt+a"));
    ASSERT_TRUE(program.settled());
    ASSERT_TRUE(program.session("key --delay 0 t"));
    ASSERT_TRUE(program.settled());
    EXPECT_FALSE(program.errors().contains(QStringLiteral("No audio stream available!")))
        << program.errors().toStdString();
    EXPECT_TRUE(
        program.screenshot(QLatin1String(kMain), QStringLiteral("audio_tone_generator.png")));
    EXPECT_TRUE(photographed("audio_tone_generator.png"));

    // ACTIVATE (where the window first opens, in the bottom right corner of the main window
    // that fills the screen, clear of the default layout's cue list, as measured on the
    // screenshot; the warning is answered Yes): 500 Hz at -15 dB on the new show's bus, as a
    // recording of the program's two ports measures it.
    const QByteArray main = program.waitForWindow(QLatin1String(kMain));
    ASSERT_TRUE(program.session("mousemove --window " + main + " 1181 990 click 1"));
    ASSERT_TRUE(program.settled());
    EXPECT_TRUE(program.errors().contains(QStringLiteral("extremely high output levels")))
        << program.errors().toStdString();
    QProcessEnvironment jackEnv = QProcessEnvironment::systemEnvironment();
    jackEnv.insert(QStringLiteral("JACK_DEFAULT_SERVER"), server.qname());
    const auto ports = XvfbProgram::runFor(QStringLiteral("jack_lsp"), {}, jackEnv, 10);
    ASSERT_TRUE(ports);
    QStringList ours;
    for (const QString &port : QString::fromUtf8(*ports).split(QLatin1Char('\n')))
        if (port.startsWith(QLatin1String("kvxpro3:")))
            ours << port.trimmed();
    ASSERT_GE(ours.size(), 2) << ports->toStdString();
    const QString take = dir.filePath(QStringLiteral("tone.wav"));
    ASSERT_TRUE(XvfbProgram::runFor(
        QStringLiteral("jack_rec"),
        { QStringLiteral("-f"), take, QStringLiteral("-d"), QStringLiteral("1"), ours[0], ours[1] },
        jackEnv, 20));
    const auto stats = XvfbProgram::runFor(
        QStringLiteral("sh"),
        { QStringLiteral("-c"), QStringLiteral("sox \"$0\" -n stats 2>&1"), take });
    ASSERT_TRUE(stats);
    const auto pk = QRegularExpression(QStringLiteral("Pk lev dB\\s+(\\S+)\\s+(\\S+)\\s+(\\S+)"))
                        .match(QString::fromUtf8(*stats));
    ASSERT_TRUE(pk.hasMatch()) << stats->toStdString();
    EXPECT_NEAR(pk.captured(2).toDouble(), -15.2, 0.3) << stats->toStdString();
    EXPECT_NEAR(pk.captured(3).toDouble(), -15.0, 0.3) << stats->toStdString();
    EXPECT_TRUE(
        program.screenshot(QLatin1String(kMain), QStringLiteral("audio_tone_generator_on.png")));

    ASSERT_TRUE(openEngineInfo(program));
    ASSERT_FALSE(program.waitForWindow(QStringLiteral("Audio Engine Info")).isEmpty())
        << program.errors().toStdString();
    ASSERT_TRUE(program.settled());
    EXPECT_TRUE(program.screenshot(QStringLiteral("Audio Engine Info"),
                                   QStringLiteral("audio_engine_info_jack.png")));
    EXPECT_TRUE(photographed("audio_engine_info_jack.png"));
    ASSERT_TRUE(program.session("key --delay 0 Escape"));
    EXPECT_TRUE(program.quit());
}
