#pragma once
// A show of three cues with fresh port tables and the serial event logic on it; message
// boxes go to a recording prompter.
#include "comms/serial_events.h"
#include "platform/ui/prompter.h"
#include "show/show_data.h"
#include "show/startup.h"

#include <gtest/gtest.h>

namespace kvx::test {

// Bytes written as hex pairs, blanks allowed.
inline QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}


class CommsShowFixture : public ::testing::Test
{
protected:
    CommsShowFixture()
    {
        Startup::initNewProgramShow(show, false);
        show.cueArray.resize(4);
        for (int i = 1; i <= 3; ++i)
            show.cueArray[size_t(i)].cueNumber = QStringLiteral("%1.00").arg(i);
        events.setSelectedCue([this] { return selected; });
    }

    // Adds an event to cue `cue` as the editor would.
    bool add(int cue, const QString &text, int format, int port = 4, bool cr = false)
    {
        selectCue(cue);
        SerialEventFields f;
        f.cueNumber = show.cueArray[size_t(cue)].cueNumber;
        f.text = text;
        f.format = format;
        f.port = port;
        f.includeCr = cr;
        return events.addEvent(f);
    }

    virtual void selectCue(int cue) { selected = cue; }

    int slotOf(int cue) const { return show.cueArray[size_t(cue)].serialSlot; }
    const SerialEventSlot &slot(int index) const { return show.serialEventArray[size_t(index)]; }
    bool slotFree(int index) const
    {
        return slot(index).data[0] == QLatin1String(kEmptySlotMarker);
    }

    ShowData show;
    RecordingPrompter prompter;
    SerialEvents events { &show, nullptr };
    int selected = 1;
};

} // namespace kvx::test
