#pragma once
// A show in a temporary folder for the media check: sox-made files, cues with player
// entries and media events, and the check over the engine's real file tests.
#include "audio/setup/media_scan_engine.h"
#include "media/media_scan.h"
#include "platform/ui/prompter.h"
#include "show/show_data.h"
#include "show/startup.h"
#include "support/run_program.h"
#include "support/test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace kvx::test {

struct MediaScanFixture
{
    MediaScanFixture() { Startup::initNewProgramShow(show, false); }

    QString path(const QString &name) const { return dir.filePath(name); }

    // A tone of `seconds` at `rate` Hz; the path, or "" when sox failed.
    QString tone(const QString &name, int rate = 48000, double seconds = 0.5)
    {
        const QString file = path(name);
        QDir().mkpath(QFileInfo(file).absolutePath());
        return runProgram(QStringLiteral("sox"),
                          { "-n", "-r", QString::number(rate), "-c", "1", "-b", "16", file, "synth",
                            QString::number(seconds), "sine", "440" })
            ? file
            : QString();
    }

    // A cue at the end of the running order; with `audio` it gets an entry column.
    int addCue(const QString &number, bool audio = true)
    {
        CueRecord cue;
        cue.cueNumber = number;
        cue.nextCue = NO_NEXT_CUE;
        if (audio)
            cue.playerColumn = int16_t(show.playerEntries.addColumn());
        show.cueArray.push_back(cue);
        const int index = int(show.cueArray.size()) - 1;
        int last = 0;
        while (show.cueArray[size_t(last)].nextCue != NO_NEXT_CUE)
            last = show.cueArray[size_t(last)].nextCue;
        show.cueArray[size_t(last)].nextCue = int16_t(index);
        return index;
    }

    PlayerEntry &put(int cue, int player, const QString &file, int rate = 48000)
    {
        PlayerEntry &e = show.playerEntries.entry(player, show.cueArray[size_t(cue)].playerColumn);
        e.fileName = QFileInfo(file).fileName();
        e.filePath = file;
        e.sampleRate = rate;
        e.inUse = -1;
        return e;
    }

    void putMedia(int cue, const QString &file)
    {
        if (show.mediaEvents.empty())
            show.mediaEvents.resize(1); // element 0 stands for "no event"
        MediaFileEvent event;
        event.fileName = QFileInfo(file).fileName();
        event.filePath = file;
        show.mediaEvents.push_back(event);
        show.cueArray[size_t(cue)].mediaPlayerEvent = int16_t(show.mediaEvents.size() - 1);
    }

    const PlayerEntry &entry(int cue, int player) const
    {
        return show.playerEntries.at(player, show.cueArray[size_t(cue)].playerColumn);
    }

    // Runs the check as Open does (show-folder search on) or as the menu does.
    void run(bool searchShowFolder)
    {
        scan.load(searchShowFolder, path(QStringLiteral("show.kvx3")));
        scan.start();
    }

    QStringList messageTitles() const
    {
        QStringList titles;
        for (const MessageRequest &m : prompter.messages)
            titles << m.title;
        return titles;
    }

    QTemporaryDir dir;
    ShowData show;
    double systemRate = 48000;
    MediaScan scan { show, kShowPlayers,
                     engineMediaScanServices(show, kShowPlayers, [this] { return systemRate; }) };
    RecordingPrompter prompter;
};

} // namespace kvx::test
