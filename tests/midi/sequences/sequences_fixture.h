#pragma once
// A new show with three cues, the cue list over it, the sequence players on both with a
// send that records every message with the clock's time, and helpers that write ".kms"
// files into a temporary folder. The timer service is a virtual clock.
#include "cuelist/cue_list.h"
#include "midi/sequences/seq_file.h"
#include "midi/sequences/sequence_manager.h"
#include "midi/sequences/sequence_players.h"
#include "platform/timer/virtual_timer_clock.h"
#include "platform/ui/prompter.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "show/startup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace kvx::test {

struct SentMessage
{
    int64_t atMs;
    int status;
    int data1;
    int data2;
    QString port;
    bool operator==(const SentMessage &) const = default;
};

inline std::ostream &operator<<(std::ostream &os, const SentMessage &m)
{
    return os << m.atMs << "ms " << m.status << ',' << m.data1 << ',' << m.data2 << ' '
              << m.port.toStdString();
}

// One event as the file holds it: time and the three bytes sent.
struct Ev
{
    int32_t ms;
    uint8_t status;
    uint8_t data1;
    uint8_t data2;
};

// A sequence's records: blank 0..20, the header comments, then the events.
inline DynamicArray<SeqEvent> makeSequence(const std::vector<Ev> &events,
                                           const QString &name = QStringLiteral("seq.kms"))
{
    DynamicArray<SeqEvent> a;
    a.redim(seqfile::kHeaderLast + int32_t(events.size()));
    seqfile::stampHeader(a, name, QStringLiteral("17/12/2026"));
    int r = seqfile::kFirstEvent;
    for (const Ev &e : events) {
        SeqEvent &s = a[r++];
        s.timeFromZero = e.ms;
        s.hours = int16_t(e.ms / 3600000);
        s.minutes = int16_t(e.ms / 60000 % 60);
        s.seconds = int16_t(e.ms / 1000 % 60);
        s.milliseconds = int16_t(e.ms % 1000);
        s.channel = int16_t((e.status & 0x0F) + 1);
        s.kind = (e.status & 0xF0) == 0x90 ? 1 : (e.status & 0xF0) == 0xB0 ? 3 : 0;
        s.data1 = e.data1;
        s.data2 = e.data2;
        s.status = e.status;
        s.statusData1 = e.data1;
        s.statusData2 = e.data2;
    }
    return a;
}

inline QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class SequencesFixture : public ::testing::Test
{
public:
    void SetUp() override
    {
        settings() = Settings {};
        Startup::initNewProgramShow(show, false);
        for (int i = 1; i <= 3; ++i) {
            CueRecord c;
            c.cueNumber = QStringLiteral("%1.00").arg(i);
            show.cueArray.push_back(c);
        }
        cues.setCueArray(&show.cueArray);
        players = std::make_unique<SequencePlayers>(show, cues);
        players->setSend([this](int s, int d1, int d2, const QString &port) {
            sent.push_back({ clock.nowMs(), s, d1, d2, port });
        });
        manager = std::make_unique<SequenceManager>(*players, cues);
    }
    QString writeKms(const QString &name, const std::vector<Ev> &events, const QString &folder = {})
    {
        const QString dirPath = folder.isEmpty() ? dir.path() : dir.filePath(folder);
        QDir().mkpath(dirPath);
        const QString path = dirPath + QLatin1Char('/') + name;
        EXPECT_TRUE(seqfile::write(path, makeSequence(events, name)));
        return path;
    }
    // Opens a file into memory; the entry index.
    int open(const QString &name, const std::vector<Ev> &events)
    {
        return players->memory().openSequence(writeKms(name, events), name);
    }
    void select(int cue) { cues.state().selectedCueIndex = cue; }
    // Sets player p's cell of the selected cue: action 0 Play, 1 Stop, 2 Loop.
    void setCell(int p, int sequence, int action, int port = 0)
    {
        players->setPortSelection(p - 1, port);
        if (action == 1) {
            players->setPlayerStop(p);
            return;
        }
        players->seqAction(p - 1, action);
        players->addSeqToPlyr(p, sequence);
    }

    VirtualTimerClock clock { 1000 };
    ShowData show;
    CueList cues { settings() };
    RecordingPrompter prompts;
    QTemporaryDir dir;
    std::unique_ptr<SequencePlayers> players;
    std::unique_ptr<SequenceManager> manager;
    std::vector<SentMessage> sent;
};

} // namespace kvx::test
