#pragma once
// The column of track strips beside the timeline's rows, and the master panel above it
// (mute reset, solo reset, solo-add). Strips follow the rows in view; their fader moves go
// to TrackStrips, their mute and solo presses to the audio control, whose display calls
// come back here. UI thread only.
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

class QLabel;

namespace kvx {

class TimelineEditing;
class TimelineModel;
class TrackStripWidget;

// The players' live state and switches, as the audio control gives them.
struct StripAudio
{
    std::function<bool(int player)> muted, soloed;
    // Playing the shown cue: its meter peaks (full scale 32768); unset or false: stopped.
    std::function<bool(int player, int &left, int &right)> meterPeaks;
    std::function<bool()> soloActive, soloAddMode;
    std::function<void(int player)> toggleMute, toggleSolo;
    std::function<void()> toggleSoloAdd, resetMutes, resetSolos;
};

class TimelineStripColumn : public QWidget
{
    Q_OBJECT

public:
    TimelineStripColumn(TimelineModel &model, TimelineEditing &editing, QWidget *parent = nullptr);

    StripAudio audio;

    QWidget *masterPanel() const { return m_master; }
    TrackStripWidget *strip(int track) const;
    // Places the strips of the rows in view.
    void layoutStrips();
    // Delay caption, fader and caption colours of one track, or of all.
    void refreshTrackStrip(int track);
    void refreshCueStrips();
    // The delay caption after the clip moved.
    void showDelay(int track);
    void updateMuteState();
    void updateSoloState();
    void updateSoloAddState();
    void refreshAllMeters();
    void resetMeters();
    bool masterMuteShown() const { return m_masterMuteOn; }
    bool masterSoloShown() const { return m_masterSoloOn; }
    bool soloAddShown() const { return m_soloAddOn; }

signals:
    void patchPressed(int track);
    void routingPressed(int track);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setMasterButton(QLabel *label, bool on, const QString &onColour, const QString &offColour);

    TimelineModel &m_model;
    TimelineEditing &m_editing;
    std::vector<TrackStripWidget *> m_strips; // 0 unused
    QWidget *m_master = nullptr;
    QLabel *m_resetMute = nullptr;
    QLabel *m_resetSolo = nullptr;
    QLabel *m_soloAdd = nullptr;
    bool m_masterMuteOn = false, m_masterSoloOn = false, m_soloAddOn = false;
};

} // namespace kvx
