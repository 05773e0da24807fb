#pragma once
// Timecode capture: while on, every GO is listed with the timecode shown at that moment;
// ticked rows are then copied into their cues as timecode triggers. Rows live only in the
// capture list, never in the show. UI thread only; questions go through the prompter.
#include "triggers/timecode_clock.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

namespace kvx {

struct ShowData;

struct CaptureRow
{
    QString timecode; // "hh:mm:ss:ff" as shown at the GO
    QString cueNumber;
    QString description;
    TimecodeTime time;
    int cueIndex = 0;
    bool checked = true;
};

class TimecodeCapture : public QObject
{
    Q_OBJECT

public:
    explicit TimecodeCapture(ShowData *show, QObject *parent = nullptr);

    // After a copy: re-sort the clock's keys, refresh the expanded cue list.
    void setAfterCopy(std::function<void()> orderKeys, std::function<void()> refresh)
    {
        m_orderKeys = std::move(orderKeys);
        m_refresh = std::move(refresh);
    }

    void receiveTimeCode(const TimecodeTime &t);
    QString currentText() const { return m_text; }

    void setCapturing(bool on) { m_capturing = on; }
    bool capturing() const { return m_capturing; }
    void captureNow(int cueIndex);

    std::vector<CaptureRow> &rows() { return m_rows; }
    void clear();
    // "-> Copy to Cuelist": copied rows leave the list; refused ones stay.
    void copyToCues();

signals:
    void timeChanged(const QString &text);
    void rowsChanged();

private:
    bool copyRow(const CaptureRow &row);

    ShowData *m_show;
    std::function<void()> m_orderKeys;
    std::function<void()> m_refresh;
    QString m_text = QStringLiteral("00:00:00:00");
    TimecodeTime m_lastTime;
    bool m_capturing = false;
    std::vector<CaptureRow> m_rows;
};

} // namespace kvx
