#pragma once
// A double of the control operations that notes each call as text, for tests that show an
// input reaches the one face and nothing else.
#include "cuelist/control_operations.h"

#include <QStringList>

namespace kvx::test {

// Notes each operation as text: "go", "goCue 3", "selectNext 1" ...
class RecordingControl final : public ControlOperations
{
public:
    QStringList calls;

    void go() override { note("go"); }
    void goCue(int cueIndex) override { note("goCue", cueIndex); }
    void goTriggered(int cueIndex) override { note("goTriggered", cueIndex); }
    void goCueNumber(const QString &n) override { calls << QStringLiteral("goCueNumber ") + n; }
    void goSelected() override { note("goSelected"); }
    void sendCue(int cueIndex) override { note("sendCue", cueIndex); }
    void sendCueNumber(const QString &n) override { calls << QStringLiteral("sendCueNumber ") + n; }
    void sendSelected() override { note("sendSelected"); }
    void back() override { note("back"); }
    void stopStage() override { note("stopStage"); }
    void stopAll() override { note("stopAll"); }
    void stopAutoLink() override { note("stopAutoLink"); }
    void stopMidiSequences() override { note("stopMidiSequences"); }
    void standby() override { note("standby"); }
    void selectPrevious(bool standby) override { note("selectPrevious", standby); }
    void selectNext(bool standby) override { note("selectNext", standby); }
    void nextAct() override { note("nextAct"); }
    void restartShow() override { note("restartShow"); }
    void pauseAllPlayers() override { note("pauseAllPlayers"); }
    void resumeAllPlayers() override { note("resumeAllPlayers"); }
    void stopAllPlayers() override { note("stopAllPlayers"); }
    void fadeAllPlayers(int seconds) override { note("fadeAllPlayers", seconds); }
    void completeFades() override { note("completeFades"); }

private:
    void note(const char *name) { calls << QLatin1String(name); }
    void note(const char *name, int value)
    {
        calls << QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(value);
    }
};

// Installs a recorder as the program's operations for the life of a test.
class ScopedRecordingControl
{
public:
    ScopedRecordingControl() { setControlOperations(&control); }
    ~ScopedRecordingControl() { setControlOperations(nullptr); }
    RecordingControl control;
};

} // namespace kvx::test
