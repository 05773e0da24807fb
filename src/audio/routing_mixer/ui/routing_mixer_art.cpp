/*
 * Builds the fader and pan pictures by drawing a track as the background and then adding a knob in
 * one shared style.
 */
#include "audio/routing_mixer/ui/routing_mixer_art.h"

namespace kvx::routingart {

namespace {

const knobart::KnobStyle kMixerKnob { QColor(30, 30, 30), QColor(210, 210, 215),
                                      Qt::black,          QColor(150, 150, 150),
                                      Qt::black,          false };

} // namespace

KnobArt fader()
{
    KnobArt art;
    // The height of 173 is the 134 px travel plus the 39 px knob, so at full travel the knob ends
    // on the bottom edge.
    art.background
        = knobart::faderTrack({ QSize(28, 173), QColor(48, 48, 56), QRect(12, 18, 4, 137),
                                QColor(140, 140, 150), 19, 134, 1, 4, 23, 26 });
    knobart::drawKnob(art, QSize(20, 39), true, kMixerKnob);
    return art;
}

KnobArt pan()
{
    KnobArt art;
    art.background = knobart::panTrack(QSize(94, 28), QColor(48, 48, 56), QRect(12, 12, 70, 4),
                                       QColor(140, 140, 150), 3);
    knobart::drawKnob(art, QSize(12, 26), false, kMixerKnob);
    return art;
}

} // namespace kvx::routingart
