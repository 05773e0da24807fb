// The OSC input's player and system commands reach the real audio control and MIDI output:
// a player stops, pauses and resumes, the system level follows within its range, and All
// Notes Off reaches port A.
#include "levels_fixture.h"

#include "midi/ports/midi_out.h"
#include "network/network_binding.h"
#include "network/osc/osc_dispatch.h"
#include "network/osc/osc_message.h"
#include "platform/midi/loopback_midi.h"
#include "show/settings/settings.h"
#include "show/show_data.h"

using namespace kvx;
using namespace kvx::test;

namespace {

struct OscAudioTest : LevelsFixture
{
    midi::LoopbackMidiBus bus;
    ShowData midiShow; // the port settings that travel with a show
    MidiSettings midiSettings;
    MidiOut midi { &bus, &midiShow, &midiSettings };
    OscDispatch dispatch;

    void SetUp() override
    {
        LevelsFixture::SetUp();
        bindOscAudio(
            dispatch, [this]() -> AudioControl & { return control; }, midi);
    }
    void send(const char *text) { dispatch.route(*osc::parseText(text)); }
    // The loudest sample of the last `ms` rendered.
    float recentPeak(int ms) { return peak(0, frames() - ms * 48); }
};

TEST_F(OscAudioTest, PlayerCommandsStopPauseAndResumeAPlayingPlayer)
{
    put(1, 1, tone, 1);
    put(2, 2, tone, 2);
    control.runAudioCue(1, 1);
    run(200);
    ASSERT_EQ(state(1).playing, -1);
    ASSERT_GT(recentPeak(100), 0.9f);

    send("KVX/player/pause/1");
    run(200);
    EXPECT_EQ(state(1).playing, -1);
    EXPECT_EQ(state(1).paused, -1);
    EXPECT_EQ(recentPeak(100), 0.f);
    send("KVX/player/resume/1");
    run(200);
    EXPECT_GT(recentPeak(100), 0.9f);

    control.runAudioCue(2, 2); // player 2 joins
    run(100);
    ASSERT_EQ(state(2).playing, -1);
    // Only the named player stops.
    send("KVX/player/stop/1");
    run(200);
    EXPECT_EQ(state(1).playing, 0);
    EXPECT_EQ(state(2).playing, -1);
    EXPECT_EQ(recentPeak(100), 0.f);
}

TEST_F(OscAudioTest, CancelLoopLetsThePlayerPlayOnPastItsLoop)
{
    PlayerEntry &looped = put(1, 1, tone, 1);
    looped.loop1Enabled = 1; // endless
    looped.loop1Start = 48000 / 4;
    looped.loop1End = 48000 / 2;
    control.runAudioCue(1, 1);
    run(1000);
    ASSERT_EQ(state(1).loop1Active, -1);
    send("KVX/player/cancelLoop/65"); // no such player
    EXPECT_EQ(state(1).loop1Active, -1);
    send("KVX/player/cancelLoop/1");
    EXPECT_EQ(state(1).loop1Active, 0);
    EXPECT_EQ(state(1).playing, -1);
}

TEST_F(OscAudioTest, SystemLevelIsSetWithinItsRange)
{
    const struct
    {
        const char *text;
        float db;
    } cases[] = {
        { "KVX/system/setMasterLevel -6", -6.f },
        { "KVX/system/setMasterLevel -200", -100.f },
        { "KVX/system/setMasterLevel 12", 0.f },
        { "KVX/system/masterFader 1", 0.f },
    };
    for (const auto &c : cases) {
        send(c.text);
        EXPECT_FLOAT_EQ(control.systemLevelDb(), c.db) << c.text;
    }
}

TEST_F(OscAudioTest, AllNotesOffGoesToTheOpenPort)
{
    bus.addDevice(QStringLiteral("desk"));
    midiShow.midiPortASetting = 2; // the first device
    midi.OpenMIDI();
    ASSERT_TRUE(midi.portAOpen());
    bus.clearSent();
    send("KVX/system/allNotesOff");
    const QList<QByteArray> &sent = bus.sent(0);
    ASSERT_EQ(sent.size(), 16);
    for (int ch = 0; ch < 16; ++ch)
        EXPECT_EQ(sent[ch], QByteArray::fromHex(QByteArray::number(0xB0 + ch, 16) + "7b00"));
}

} // namespace
