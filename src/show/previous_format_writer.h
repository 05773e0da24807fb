#pragma once
// "Save as Previous Format": writes the open show as a format-1380 file for the previous
// program version, dropping what that format cannot hold (players 33 to 64, network
// records 4 to 15, the view, media, favourite and keyword sections). UI thread.
#include "show/show_data.h"

#include <QString>

namespace kvx {

class BinaryWriter;

// The most buses the previous format holds (upper bound of busMap).
inline constexpr int kPreviousFormatBusUpperBound = 16;

// Tells the operator what is lost, refuses a show with more than 17 buses (nothing is
// written), then saves atomically. Returns -1 when the file was written, 0 when it was
// refused or failed (reported inside).
int16_t saveShowFileV33(ShowData &show, const QString &path);

namespace showfile {

// Items 33 to 39 of a format-1380 file: four telnet connections, devices, buses, and the
// routing groups, player entries and default routings in their 33-output records. False
// (with `errorText`) when the show cannot be written in that form.
bool writePreviousFormatTail(BinaryWriter &w, const ShowData &show, QString *errorText);

} // namespace showfile
} // namespace kvx
