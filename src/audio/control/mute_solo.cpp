// Mute and solo of the players. Both only decide PlayerState::silenced, which the level
// application turns into silence; players that do not play get their flags only.
#include "audio/control/audio_control.h"

#include "audio/engine/audio_engine.h"

namespace kvx {

namespace {

// The mute and solo displays of the windows that are loaded.
void tellLoaded(const AudioViewHooks &v, const AudioViewHooks::Call &mixer,
                const AudioViewHooks::Call &routing, const AudioViewHooks::Call &timeline)
{
    // Each window is asked separately, and an empty call is passed over even when its window is
    // loaded.
    if (AudioViewHooks::ask(v.playerMixerLoaded))
        AudioViewHooks::tell(mixer);
    if (AudioViewHooks::ask(v.routingMixerLoaded))
        AudioViewHooks::tell(routing);
    if (AudioViewHooks::ask(v.timelineLoaded))
        AudioViewHooks::tell(timeline);
}

void soloAddDisplays(const AudioViewHooks &v)
{
    // The routing mixer has no solo-add display, hence the empty call in its place.
    tellLoaded(v, v.playerMixerSoloAddState, {}, v.timelineSoloAddState);
}

} // namespace

void AudioControl::muteDisplays()
{
    tellLoaded(views, views.playerMixerMuteState, views.routingMixerMuteState,
               views.timelineMuteState);
}

void AudioControl::soloDisplays()
{
    tellLoaded(views, views.playerMixerSoloState, views.routingMixerSoloState,
               views.timelineSoloState);
}

int AudioControl::mutePlayer(int player)
{
    if (PlayerState *s = state(player)) {
        // Recorded even for a soloed player: resetAllSolos later copies it into silenced, so the
        // mute takes hold when the solo ends.
        s->muted = -1;
        // A soloed player stays audible.
        if (!s->soloed) {
            s->silenced = -1;
            applyIfPlaying(player);
        }
    }
    muteDisplays();
    return 0;
}

int AudioControl::unmutePlayer(int player)
{
    if (PlayerState *s = state(player)) {
        s->muted = 0;
        // Behind a solo the player keeps the silence the solo gave it.
        if (!m_soloActive) {
            // Skipped during a solo, but muted is already 0 by then, so the player becomes audible
            // when resetAllSolos runs.
            s->silenced = 0;
            applyIfPlaying(player);
        }
    }
    muteDisplays();
    return 0;
}

int AudioControl::resetAllMutes()
{
    for (int p = 1; p <= playerCount(); ++p) {
        PlayerState &s = *state(p);
        s.muted = 0;
        // During a solo, players outside it lose their mute but stay silenced until the solo ends.
        if (!m_soloActive || s.soloed) {
            s.silenced = 0;
            applyIfPlaying(p);
        }
    }
    muteDisplays();
    return 0;
}

int AudioControl::soloPlayer(int player)
{
    for (int p = 1; p <= playerCount(); ++p) {
        PlayerState &s = *state(p);
        if (p == player) {
            s.soloed = -1;
            // A solo overrides a mute without clearing it: muted stays set for later.
            s.silenced = 0;
        } else if (m_soloAddMode && s.soloed) {
            // In add mode earlier solos stand. With player 1 soloed, soloing 2 leaves both
            // audible; without add mode, 1 loses its solo and is silenced.
            continue;
        } else {
            s.soloed = 0;
            s.silenced = -1;
        }
        applyIfPlaying(p);
    }
    m_soloActive = -1;
    soloDisplays();
    return 0;
}

int AudioControl::unsoloPlayer(int player)
{
    // Cleared before the count below, which would otherwise still find this player's own solo.
    if (PlayerState *s = state(player))
        s->soloed = 0;
    bool anySolo = false;
    for (int p = 1; p <= playerCount(); ++p)
        anySolo = anySolo || state(p)->soloed;
    if (anySolo) {
        if (PlayerState *s = state(player)) {
            // Other solos remain, so this player joins the silenced ones whether or not it is
            // muted.
            s->silenced = -1;
            applyIfPlaying(player);
        }
    } else {
        // The last solo is gone, so all players fall back to their mutes. That call updates the
        // displays itself, hence the early return.
        resetAllSolos();
        return 0;
    }
    soloDisplays();
    return 0;
}

int AudioControl::resetAllSolos()
{
    for (int p = 1; p <= playerCount(); ++p) {
        PlayerState &s = *state(p);
        s.soloed = 0;
        // The mutes alone decide again: a player with muted at -1 goes silent, one with 0 is
        // heard.
        s.silenced = s.muted;
        applyIfPlaying(p);
    }
    m_soloActive = 0;
    soloDisplays();
    return 0;
}

int AudioControl::soloAddOn()
{
    // Changes no player now; it only affects how the next soloPlayer treats existing solos.
    m_soloAddMode = -1;
    soloAddDisplays(views);
    return 0;
}

int AudioControl::soloAddOff()
{
    m_soloAddMode = 0;
    soloAddDisplays(views);
    return 0;
}

} // namespace kvx
