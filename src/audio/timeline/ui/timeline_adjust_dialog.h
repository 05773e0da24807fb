#pragma once
// "Timeline Multitrack Adjust": picks one adjustment at the cursor and the players it
// applies to, and runs it on OK. Modal; UI thread only.
#include "audio/timeline/multitrack_adjust.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLabel;
class QRadioButton;

namespace kvx {

class TimelineModel;
class TrackCommands;

class TimelineAdjustDialog : public QDialog
{
    Q_OBJECT

public:
    TimelineAdjustDialog(TimelineModel &model, TrackCommands &commands, QWidget *parent = nullptr);

    QRadioButton *option(MultitrackAdjust::Action action) const;
    QCheckBox *moveToOriginBox() const { return m_moveToOrigin; }
    QCheckBox *playerBox(int player) const { return m_players[size_t(player)]; }
    QLabel *positionLabel() const { return m_position; }
    // What the controls say now.
    MultitrackAdjust settings() const;
    void selectAll(bool on);

    void accept() override;

private:
    TimelineModel &m_model;
    TrackCommands &m_commands;
    std::array<QRadioButton *, 4> m_options {};
    QCheckBox *m_moveToOrigin = nullptr;
    std::array<QCheckBox *, MultitrackAdjust::kPlayers + 1> m_players {};
    QLabel *m_position = nullptr;
};

} // namespace kvx
