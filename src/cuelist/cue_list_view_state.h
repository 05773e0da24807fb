#pragma once
// What the cue list window shows of the cue list's state, kept by the core so that the
// window only mirrors it and tests can read it. UI thread only.
#include <QMap>
#include <QString>

namespace kvx {

struct CueListViewState
{
    QString currentCue = QStringLiteral("0.00"); // "Current Cue:" box
    QString selectedCue = QStringLiteral("0.00"); // "Selected Cue:" box
    QString linkTime = QStringLiteral("0"); // "Link Time:" box
    int linkProgMax = 0; // auto-link bar, tenths of a second
    int linkProgValue = 0;
    bool linkButtonsEnabled = false; // "+" and "-"
    int selectedRow = 0; // 1-based selected list row; 0 none
    // Marker cells that are not blank, by 1-based row: ">" current, "!" standby.
    QMap<int, QString> markers;
    // The three status-bar panels.
    QString statusCue = QStringLiteral("Cue: 0.00, Page 0");
    QString statusTrigger = QStringLiteral("Trigger: None");
    QString statusNext = QStringLiteral("Next Cue: END OF SHOW");
};

} // namespace kvx
