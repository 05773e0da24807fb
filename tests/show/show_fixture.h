#pragma once
// Shows for the show-file tests: a new show, and a show with something in every section.
#include "show/show_data.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <memory>

namespace kvx::test {

std::unique_ptr<ShowData> newShow();
// Four cues in running order (columns 1, 2, none, 3), a deleted cue holding column 4,
// player entries, MIDI, MSC, serial and command events, a sequence, hot buttons, triggers,
// favourites and a keyword rule.
std::unique_ptr<ShowData> richShow();

// Runs the independent Python reader on a file; the JSON it printed, or an empty object
// with `error` set to what it said.
QJsonObject checkShowFile(const QString &path, QString *error);

} // namespace kvx::test
