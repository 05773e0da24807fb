/*
 * Checks the state that Startup gives a show: when new, when reset, and before any start-up code
 * has run. Most tests build their own ShowData through newShow() or richShow() and compare fields
 * with the expected defaults. The last test instead uses the program-wide showData(), and relies
 * on no other test having touched it. Sizes and bounds matter as much as values, because much of
 * the show data is addressed from 1 with an entry 0 that is always allocated.
 */
#include "show/show_contents.h"
#include "show/show_file_reader.h"
#include "show/show_file_writer.h"
#include "show/startup.h"

#include "platform/ui/prompter.h"
#include "show_fixture.h"
#include "support/test_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kvx;

TEST(Startup, NewShowHoldsOnlyTheHeaderCueAndEmptyArrays)
{
    auto show = test::newShow();
    const ShowData &s = *show;
    ASSERT_EQ(s.cueArray.size(), 1u);
    EXPECT_EQ(s.cueArray[0].cueNumber, QStringLiteral("0.00"));
    EXPECT_EQ(s.cueArray[0].description, QStringLiteral("..."));
    EXPECT_EQ(s.cueArray[0].nextCue, NO_NEXT_CUE);
    EXPECT_TRUE(s.cueArray[0].notes.isEmpty());
    // Empty means one entry here, not none: index 0 is a placeholder and the first real item goes
    // to index 1.
    for (auto size : { s.cueFreeList.size(), s.midiEvents.size(), s.mscEventArray.size(),
                       s.serialEventArray.size(), s.commandEventArray.size(), s.triggerList1.size(),
                       s.triggerList4.size(), s.clockTriggerArray.size(), s.keywordRules.size(),
                       s.serialFavourites.size() })
        EXPECT_EQ(size, 1u);
    EXPECT_EQ(s.mediaEvents[0].fileName, QStringLiteral("x"));
    EXPECT_EQ(s.sequenceList[0].slot, -1);
    EXPECT_EQ(s.sequenceList[0].next, 999);
    EXPECT_EQ(s.sequenceMemory[0].name, QStringLiteral("#EMPTY_HEADER#"));
    EXPECT_EQ(s.triggerListMarkers, (std::vector<int16_t> { 0, 1, 1, 1, 1 }));
    EXPECT_EQ(s.actDictionary, QStringList { QStringLiteral("Act 1") });
    // Both are inclusive bounds, so a new show has players 0 to 64 and the single column 0.
    EXPECT_EQ(s.playerEntries.playerUpperBound(), 64);
    EXPECT_EQ(s.playerEntries.columnUpperBound(), 0);
    EXPECT_EQ(s.seqAssignments.upperBound1(), 4);
    EXPECT_EQ(s.seqPlayers.size(), 6u);
    EXPECT_EQ(s.midiCueTriggers.size(), 130u);
}

TEST(Startup, HotButtonPagesOneToFiveAreUnassigned)
{
    auto show = test::newShow();
    const ShowData &s = *show;
    EXPECT_EQ(s.hotButtons.upperBound1(), 5);
    EXPECT_EQ(s.hotButtons.upperBound2(), 20);
    // The loops run over the whole allocated grid, 6 pages of 21 buttons. Only pages 1 to 5 with
    // buttons 0 to 19 get defaults, 100 of the 126; page 0 and button 20 must stay blank.
    for (int page = 0; page <= 5; ++page) {
        for (int b = 0; b <= 20; ++b) {
            const HotButton &h = s.hotButtons(page, b);
            const bool used = page >= 1 && b <= 19;
            EXPECT_EQ(h.caption, used ? QStringLiteral("Unassigned") : QString());
            EXPECT_EQ(h.fontSize, used ? 8 : 0);
            EXPECT_EQ(h.fontName, used ? QStringLiteral("MS Sans Serif") : QString());
        }
        EXPECT_EQ(s.hotButtonPageNames[std::size_t(page)],
                  page ? QStringLiteral("New Page") : QString());
    }
    EXPECT_EQ(s.hotPage, 1);
}

TEST(Startup, TemplateNotesFollowTheSetting)
{
    // Starts from a bare ShowData, because newShow() always passes false. The reset at the end
    // works on the same object, so it must remove the notes that the first call wrote.
    ShowData s;
    Startup::initShowData(s, true);
    const QStringList lines = s.cueArray[0].notes.split(QStringLiteral("\r\n"));
    // Stops the test before lines[4] is read from a shorter list.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("TOP OF SHOW."));
    EXPECT_EQ(lines[1],
              QStringLiteral("Drag and drop media into cuelist or click \"+\" (Ctrl+A) "
                             "to create new cue."));
    EXPECT_TRUE(lines[4].endsWith(QStringLiteral("(or click \"Create\" in Mixer if playing).")));
    Startup::resetShowData(s, false);
    EXPECT_TRUE(s.cueArray[0].notes.isEmpty());
}

TEST(Startup, ProgramDataDefaults)
{
    auto show = test::newShow();
    const ShowData &s = *show;
    EXPECT_EQ(s.midiDeviceNames.name(0), QStringLiteral("Channel 1"));
    // name() counts channels from 0, while midiChannelNamesA counts from 1, so name(15) and
    // element 16 both give channel 16.
    EXPECT_EQ(s.midiDeviceNames.name(15), QStringLiteral("Channel 16"));
    EXPECT_EQ(s.midiDeviceNames.portB16, QStringLiteral("Channel 16"));
    EXPECT_EQ(s.midiChannelNamesA[16], QStringLiteral("Channel 16"));
    EXPECT_EQ(s.midiChannelOptions[15], (MidiChannelOption { 0, 0, -1, -1 }));
    EXPECT_EQ(s.hotButtonLayout.buttonHeight, 975);
    EXPECT_EQ(s.hotButtonLayout.windowWidth, 6360);
    ASSERT_EQ(s.serialPortTable.size(), 4u);
    EXPECT_EQ(s.serialPortTable[3].name, QStringLiteral("Comm 4"));
    EXPECT_EQ(s.serialPortTable[0].baud, 9600);
    // The table has two halves: 0 to 7 are Telnet connections on port 23, 8 to 15 are UDP with
    // port 0. Rows 7 and 8 check the border between them, where the number in the name starts
    // again at 1.
    ASSERT_EQ(s.netConnectionTable.size(), 16u);
    EXPECT_EQ(s.netConnectionTable[7].name, QStringLiteral("Telnet 8"));
    EXPECT_EQ(s.netConnectionTable[7].port, 23);
    EXPECT_EQ(s.netConnectionTable[8].name, QStringLiteral("UDP 1"));
    EXPECT_EQ(s.netConnectionTable[15].name, QStringLiteral("UDP 8"));
    EXPECT_EQ(s.netConnectionTable[15].port, 0);
    EXPECT_EQ(s.netConnectionTable[15].address, QStringLiteral("0.0.0.0"));
    // 17 rows of 128 keys, 2176 names in all.
    EXPECT_EQ(s.keyZoneNamesA.items().size(), 17u * 128u);
    ASSERT_EQ(s.routingGroups.size(), 1u);
    EXPECT_EQ(s.routingGroups[0].groupName, QStringLiteral("<No Group>"));
    EXPECT_EQ(s.routingGroups[0].nextGroup, 99);
    EXPECT_EQ(s.routingGroups[0].outputLevels[64], -100.0f);
    EXPECT_EQ(s.playerNames[64], QStringLiteral("WAV64"));
    EXPECT_EQ(s.defaultRouting[1].patch, 1);
    EXPECT_EQ(s.defaultRouting[1].visibilityGroup, 1);
    EXPECT_EQ(s.mediaExportSettings.saveShowOnExport, -1);
}

TEST(Startup, NewShowResetsTheShowButKeepsTheWindowLayout)
{
    auto show = test::richShow();
    ShowData &s = *show;
    // These values differ from both the defaults and what richShow() sets, so the checks below can
    // tell a reset field from a kept one.
    s.netConnectionTable[2].address = QStringLiteral("10.0.0.2");
    s.workspaceLayout.clist.left = 555;
    s.showSavedOnce = -1;
    Startup::resetNewShow(s, false);
    EXPECT_EQ(s.cueArray.size(), 1u);
    EXPECT_EQ(s.playerEntries.allocatedCount(), 0);
    EXPECT_EQ(s.netConnectionTable[2].address, QStringLiteral("0.0.0.0"));
    EXPECT_EQ(s.keywordRules.size(), 1u);
    EXPECT_EQ(s.showSavedOnce, 0);
    // The window layout and the media location survive the reset, while cues, player entries,
    // network addresses and the saved flag go back to their defaults.
    EXPECT_EQ(s.workspaceLayout.clist.left, 555);
    EXPECT_EQ(s.showMediaSettings.mediaLocation, QStringLiteral("/shows/media"));
}

TEST(Startup, TheProgramsShowIsANewShowBeforeTheStartUpMakesIt)
{
    // Nothing in this program touches showData() before: it is as the program has it at
    // the first moment, when a signal's recovery backup may already save it.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("first.kvx3"));
    RecordingPrompter prompter;
    // saveShowFile() returns -1 for success, the same value used for a set flag. A test added to
    // this program that calls showData() earlier would take away the untouched state this check
    // needs.
    EXPECT_EQ(saveShowFile(showData(), path), -1);
    EXPECT_TRUE(prompter.messages.empty());
    ShowData read;
    ASSERT_EQ(ShowFileReader(read).readShow(test::readFile(path)), ShowFileReader::Result::Loaded);
    // A successful load is not enough: the amount of 0 shows that the file holds nothing that
    // counts as show content.
    EXPECT_EQ(showContentAmount(read), 0);
}
