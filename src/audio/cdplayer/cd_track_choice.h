#pragma once
// A CD picked where an audio file is asked for: a drive (its device, e.g. /dev/cdrom) or a
// .cue disc image stands for its tracks, which are offered by name to choose from. UI
// thread; the choice goes through the prompter.
#include <QString>

namespace kvx {

// True for a drive's device or a .cue image.
bool isCdSource(const QString &path);

// For a drive or an image with a disc: the track the operator chose, as
// "<path>/TrackNN.cda"; empty when the choice was cancelled. Any other path, and a drive or
// image that holds no disc, comes back as it is (the file check then says what it is).
QString chooseCdTrack(const QString &path);

} // namespace kvx
