#pragma once
// The running program on its own dummy JACK server, as the program tests start it: a
// temporary folder holding sox-made tones and the show, the program's settings set to JACK
// (then to the test's own), the main window found and focused for key presses.
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "show/show_file_writer.h"

#include "../audio/engine/engine_test_util.h"
#include "support/program_settings.h"
#include "support/run_program.h"
#include "support/show_cues.h"
#include "support/xvfb_program.h"

#include <QPoint>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#ifndef KVX_PROGRAM
#error "program tests define KVX_PROGRAM, the path of kvxpro3"
#endif

namespace kvx::test {

inline QString screenshotPath(const QString &name)
{
    return QStringLiteral(KVX_BINARY_DIR "/screenshots/") + name;
}

class ProgramOnJack
{
public:
    explicit ProgramOnJack(const char *serverPrefix, int playbackPorts = 4)
        : m_server(playbackPorts, 256, 48000, serverPrefix)
    {
    }

    QString path(const QString &name) const { return m_temp.filePath(name); }
    const JackTestServer &server() const { return m_server; }

    // A 16-bit 48 kHz file in the folder made by sox's synth effect: `effect` is what
    // follows its length ("sine", "440", "vol", "0.3" ...).
    testing::AssertionResult tone(const QString &name, int seconds, const QStringList &effect,
                                  int channels = 2)
    {
        if (!m_temp.isValid())
            return testing::AssertionFailure() << "no temporary folder";
        QStringList args { "-n", "-r", "48000",    "-c",    QString::number(channels),
                           "-b", "16", path(name), "synth", QString::number(seconds) };
        if (!runProgram(QStringLiteral("sox"), args + effect))
            return testing::AssertionFailure() << "sox failed on " << name.toStdString();
        return testing::AssertionSuccess();
    }

    // Saves `show` in the folder and starts the program on it with the JACK driver on this
    // server, `change` applied to its settings; waits until its main window is up, idle and
    // focused.
    testing::AssertionResult start(ShowData show,
                                   const std::function<void(Settings &)> &change = {})
    {
        if (!m_server.up())
            return testing::AssertionFailure() << "the dummy JACK server did not start";
        if (!m_temp.isValid())
            return testing::AssertionFailure() << "no temporary folder";
        const QString showPath = path(QStringLiteral("show.kvx3"));
        if (saveShowFile(show, showPath) != -1)
            return testing::AssertionFailure() << "the show was not saved";
        if (!writeProgramSettings(path(QStringLiteral("settings.ini")), [&](Settings &s) {
                useJack(s);
                if (change)
                    change(s);
            }))
            return testing::AssertionFailure() << "the settings were not written";
        QProcessEnvironment env;
        env.insert(QStringLiteral("JACK_DEFAULT_SERVER"), m_server.qname());
        m_program = std::make_unique<XvfbProgram>(QStringLiteral(KVX_PROGRAM), m_temp.path(),
                                                  QStringList { showPath }, env);
        if (!m_program->up())
            return testing::AssertionFailure()
                << "the program did not start: " << m_program->errors().toStdString();
        m_main = m_program->waitForWindow(QStringLiteral("KVX Show Control"));
        if (m_main.isEmpty())
            return testing::AssertionFailure() << "no main window";
        if (!m_program->settled() || !m_program->startSession()
            || !m_program->session("windowfocus --sync " + m_main))
            return testing::AssertionFailure() << "the main window did not settle or take focus";
        return testing::AssertionSuccess();
    }

    XvfbProgram &program() { return *m_program; }
    const QByteArray &main() const { return m_main; }

    // A left click at `at` in `window` (the main window if none), then the program settles.
    bool click(QPoint at, const QByteArray &window = {})
    {
        return m_program->xdotool({ QStringLiteral("mousemove"), QStringLiteral("--window"),
                                    QString::fromLatin1(window.isEmpty() ? m_main : window),
                                    QString::number(at.x()), QString::number(at.y()),
                                    QStringLiteral("click"), QStringLiteral("1") })
            && m_program->settled();
    }

    // Keys in xdotool's syntax ("shift+F5", "Down Down Right"), then the program settles.
    bool keys(const QByteArray &keys)
    {
        return m_program->session("key --delay 100 " + keys) && m_program->settled();
    }

private:
    JackTestServer m_server;
    QTemporaryDir m_temp;
    std::unique_ptr<XvfbProgram> m_program;
    QByteArray m_main;
};

} // namespace kvx::test
