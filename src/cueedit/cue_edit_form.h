#pragma once
// What the cue editor dialog holds: the fields of one cue as the operator typed them.
// Plain data; the dialog fills it and the commit reads it. UI thread.
#include <QString>

#include <cstdint>

namespace kvx {

struct CueEditForm
{
    QString cueNumber = QStringLiteral("1.00");
    QString description = QStringLiteral("New Cue");
    QString linkTo; // number of the cue the auto-link goes to; empty = the next cue
    QString linkTime = QStringLiteral("0"); // seconds; "2m30" style minutes allowed
    QString page = QStringLiteral("0");
    QString act;
    int32_t colour = 0;
    bool jumpOverGo = false;
    bool jumpOverBack = false;
    bool dataOnly = false;
    int triggerKind = 0; // 0 none, 1 Note On, 2 Program Change, 3 timecode
    int note = 0; // 0..127
    int program = 0; // 0..127
    int hours = 0, minutes = 0, seconds = 0, frames = 0;
    // Debug panel: write the typed chain links into the edited cue.
    bool changeCueId = false;
    QString cueIdPrev = QStringLiteral("0");
    QString cueIdThis = QStringLiteral("0");
    QString cueIdNext = QStringLiteral("0");
};

} // namespace kvx
