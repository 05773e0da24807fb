/*
 * Turns one parsed OSC message into at most one hook call. route picks a group by the first part
 * of the address, the group's method picks the hook by the second part, and the list, player or
 * channel number, where one is needed, is the third. The helpers at the top read that number and
 * limit levels, fader positions and pans to their range before they are converted or passed on.
 * Names are compared case-sensitively, and an unknown name or a missing number ends without a call
 * and without an error.
 */
#include "network/osc/osc_dispatch.h"

#include "network/osc/hook_call.h"
#include "platform/numeric/numeric.h"
#include "show/conversions.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace kvx {

namespace {

using osc::run;

// The list, player or channel number of address part 3.
std::optional<int> partNumber(const osc::OscMessage &m)
{
    // The part is read as a double and then narrowed, so a client that writes the number as "3.0"
    // is understood as 3. A text such as "abc", an absent part or a number beyond sixteen bits
    // gives nothing, and the caller drops the command.
    const QString part = osc::addressPart(m, 3);
    bool ok = false;
    const double v = part.toDouble(&ok);
    if (part.isEmpty() || !ok)
        return std::nullopt;
    const std::optional<int16_t> n = numeric::toInt16(v);
    return n ? std::optional<int>(*n) : std::nullopt;
}

// The argument of a level or pan as a number; none for a text, no argument, NaN or an
// infinity, which a surface sends by mistake and which must not move a level to a bound.
std::optional<float> levelNumber(const osc::OscMessage &m)
{
    // The tag is checked first because numericArg returns 0 for a text or a missing argument, and
    // as a level in dB 0 is the top of the range, not silence.
    if (m.typeTag != QLatin1String("i") && m.typeTag != QLatin1String("f"))
        return std::nullopt;
    const float v = osc::numericArg(m);
    return std::isfinite(v) ? std::optional<float>(v) : std::nullopt;
}

// A level in dB: what is no number is silence, never full level.
float dbArg(const osc::OscMessage &m)
{
    // For example 6 becomes 0, -120 becomes -100 and -12.5 stays as it is.
    const std::optional<float> v = levelNumber(m);
    return v ? std::clamp(*v, -100.0f, 0.0f) : -100.0f;
}

// A fader position or a pan, limited to its range; what is no number acts as 0.
float rangeArg(const osc::OscMessage &m, float low, float high)
{
    return std::clamp(levelNumber(m).value_or(0.0f), low, high);
}

} // namespace

QString OscDispatch::cueNumberText(float value)
{
    // A float holds 12.1 as roughly 12.10000038, and seven significant digits bring it back to
    // "12.1". Trailing zeros are dropped, so 5.0 becomes "5". From ten million upwards the text
    // switches to exponent form.
    return QString::number(double(value), 'g', 7);
}

void OscDispatch::route(const osc::OscMessage &message) const
{
    // The address begins with a slash, so part 0 is empty and the group is part 1:
    // "/mixer/setMute/5" gives "mixer", "setMute" and "5".
    const QString group = osc::addressPart(message, 1);
    if (group == QLatin1String("cuelist"))
        cuelist(message);
    else if (group == QLatin1String("player"))
        player(message);
    else if (group == QLatin1String("mixer"))
        mixer(message);
    else if (group == QLatin1String("system"))
        system(message);
    else if (group == QLatin1String("triggerlist"))
        triggerlist(message);
}

void OscDispatch::cuelist(const osc::OscMessage &m) const
{
    const QString c = osc::addressPart(m, 2);
    const Hooks &h = m_hooks;
    // prev and next pass true for standby, while highlightPrev and highlightNext call the same two
    // hooks with false. goCue and sendCue take the cue number from the argument; with a text or no
    // argument they ask for cue "0".
    if (c == QLatin1String("go"))
        run(h.go);
    else if (c == QLatin1String("stop"))
        run(h.stopPress);
    else if (c == QLatin1String("back"))
        run(h.backPress);
    else if (c == QLatin1String("restart"))
        run(h.restartShow);
    else if (c == QLatin1String("prev"))
        run(h.highlightPrev, true);
    else if (c == QLatin1String("next"))
        run(h.highlightNext, true);
    else if (c == QLatin1String("highlightPrev"))
        run(h.highlightPrev, false);
    else if (c == QLatin1String("highlightNext"))
        run(h.highlightNext, false);
    else if (c == QLatin1String("sendSelected"))
        run(h.sendSelected);
    else if (c == QLatin1String("goSelected"))
        run(h.goSelected);
    else if (c == QLatin1String("goNextAct"))
        run(h.nextAct);
    else if (c == QLatin1String("goCue"))
        run(h.goCueByNumber, cueNumberText(osc::numericArg(m)));
    else if (c == QLatin1String("sendCue"))
        run(h.sendCueByNumber, cueNumberText(osc::numericArg(m)));
    else if (c == QLatin1String("getCurrentname"))
        run(h.replyCurrentName);
    else if (c == QLatin1String("getNextName"))
        run(h.replyNextName);
}

void OscDispatch::triggerlist(const osc::OscMessage &m) const
{
    const QString c = osc::addressPart(m, 2);
    const Hooks &h = m_hooks;
    // restart passes no list number, so it is handled before one is demanded; below this point a
    // message without a number is dropped.
    if (c == QLatin1String("restart")) {
        run(h.resetTrigLists);
        return;
    }
    const std::optional<int> list = partNumber(m);
    if (!list)
        return;
    if (c == QLatin1String("go")) {
        run(h.fireTrigger, *list);
    } else if (c == QLatin1String("prev")) {
        run(h.prevPosition, *list);
    } else if (c == QLatin1String("next")) {
        run(h.nextPosition, *list);
    } else if (c == QLatin1String("findMarker")) {
        // Only an integer argument names a marker: a float 2.0 counts as 0, falls outside 1 to 4
        // and is ignored.
        const int marker = m.typeTag == QLatin1String("i") ? m.intValue : 0;
        if (marker >= 1 && marker <= 4)
            run(h.findMarker, *list, marker);
    }
}

void OscDispatch::system(const osc::OscMessage &m) const
{
    const QString c = osc::addressPart(m, 2);
    const Hooks &h = m_hooks;
    const float arg = osc::numericArg(m);
    // setMasterLevel and masterFader both end in setSystemLevel, but the first takes dB and the
    // second a position from 0 to 1 that is converted on the way.
    if (c == QLatin1String("stopAllPlayers"))
        run(h.stopAllPlayers);
    else if (c == QLatin1String("pauseAllPlayers"))
        run(h.pauseAllPlayers);
    else if (c == QLatin1String("resumeAllPlayers"))
        run(h.resumeAllPlayers);
    else if (c == QLatin1String("fadeAllPlayers")) {
        // The time is whole seconds; nothing usable means the ten-second default.
        const std::optional<int16_t> seconds = numeric::toInt16(double(arg));
        // An argument of 5 gives 5 seconds, while 0, a text or a number too large for sixteen bits
        // gives 10.
        run(h.fadeAllPlayers, seconds && *seconds != 0 ? int(*seconds) : 10);
    } else if (c == QLatin1String("completeActiveFades"))
        run(h.endAllFades);
    else if (c == QLatin1String("muteAudio"))
        run(h.muteAudio);
    else if (c == QLatin1String("unmuteAudio"))
        run(h.unmuteAudio);
    else if (c == QLatin1String("disableMidiTriggers"))
        run(h.disableTriggers);
    else if (c == QLatin1String("enableMidiTriggers"))
        run(h.enableTriggers);
    else if (c == QLatin1String("stopEverything"))
        run(h.hardStop);
    else if (c == QLatin1String("stopCuelistAutolink"))
        run(h.stopAutoLink);
    else if (c == QLatin1String("stopMidiSequence"))
        run(h.stopMidiSeq);
    else if (c == QLatin1String("allNotesOff"))
        run(h.allNotesOff);
    else if (c == QLatin1String("setMasterLevel"))
        run(h.setSystemLevel, dbArg(m));
    else if (c == QLatin1String("masterFader"))
        run(h.setSystemLevel, conversions::unitFaderToDb(rangeArg(m, 0.0f, 1.0f)));
    else if (c == QLatin1String("disableMidiOutput"))
        run(h.disableMidiOutput);
    else if (c == QLatin1String("enableMidiOutput"))
        run(h.enableMidiOutput);
    else if (c == QLatin1String("disableSerialNetworkOutput"))
        run(h.disableNetOutput);
    else if (c == QLatin1String("enableSerialNetworkOutput"))
        run(h.enableNetOutput);
}

void OscDispatch::player(const osc::OscMessage &m) const
{
    // The number is checked before the command is looked at. 0 is no player, though mixer()
    // accepts it as a channel.
    const std::optional<int> p = partNumber(m);
    if (!p || *p < 1 || *p > 64)
        return;
    const QString c = osc::addressPart(m, 2);
    const Hooks &h = m_hooks;
    if (c == QLatin1String("stop"))
        run(h.stopPlayer, *p);
    else if (c == QLatin1String("pause"))
        run(h.pausePlayer, *p);
    else if (c == QLatin1String("resume"))
        run(h.resumePlayer, *p);
    else if (c == QLatin1String("cancelLoop"))
        run(h.cancelPlayerLoop, *p);
}

void OscDispatch::mixer(const osc::OscMessage &m) const
{
    const QString c = osc::addressPart(m, 2);
    const Hooks &h = m_hooks;
    // The strip-wide commands take no channel number.
    if (c == QLatin1String("clearMasterMute") || c == QLatin1String("masterMute")) {
        run(h.resetMute);
        return;
    }
    if (c == QLatin1String("clearMasterSolo") || c == QLatin1String("masterSolo")) {
        run(h.resetSolo);
        return;
    }
    // Without a number a command acts as with 0, and a level in dB goes to silence.
    const int state = levelNumber(m).value_or(0.0f) != 0.0f ? 127 : 0;
    // state is 127 for any non-zero number, so 1 and 0.2 both switch on; 0 or a text switches off.
    // The link, mute and solo hooks share it.
    if (c == QLatin1String("setLink") || c == QLatin1String("masterLink")) {
        run(h.linkChange, state);
        return;
    }
    if (c == QLatin1String("restore")) {
        run(h.restoreMixer);
        return;
    }
    if (c == QLatin1String("save")) {
        run(h.saveMixer);
        return;
    }
    if (c == QLatin1String("createCue")) {
        run(h.createCue);
        return;
    }
    // The commands from here on need a channel, which is why those without one return above.
    // "/mixer/setMute" alone ends here, and so does channel 65.
    const std::optional<int> ch = partNumber(m);
    if (!ch || *ch < 0 || *ch > 64)
        return;
    // The names differ in scale, not in target. setLevel and chanLevel take dB, chanFader a
    // position from 0 to 1; setPan takes -100 to 100 and chanPan -1 to 1, so chanPan 0.25 reaches
    // the hook as 25.
    if (c == QLatin1String("setLevel") || c == QLatin1String("chanLevel"))
        run(h.levelChange, *ch, dbArg(m));
    else if (c == QLatin1String("chanFader"))
        run(h.levelChange, *ch, conversions::unitFaderToDb(rangeArg(m, 0.0f, 1.0f)));
    else if (c == QLatin1String("setPan"))
        run(h.panChange, *ch, rangeArg(m, -100.0f, 100.0f));
    else if (c == QLatin1String("chanPan"))
        run(h.panChange, *ch, rangeArg(m, -1.0f, 1.0f) * 100.0f);
    else if (c == QLatin1String("setMute") || c == QLatin1String("chanMute"))
        run(h.muteChange, *ch, state);
    else if (c == QLatin1String("setSolo") || c == QLatin1String("chanSolo"))
        run(h.soloChange, *ch, state);
    else if (c == QLatin1String("fadeOut"))
        run(h.autoFade, *ch);
}

} // namespace kvx
