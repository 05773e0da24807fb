// The editor's fields: command field states, time and cue fields, key filters, loading
// events into the pages, and edit mode.
#include "msc_fixture.h"

#include "midi/msc/msc_tables.h"

namespace kvx::test {
namespace {

using MscEditor = MscFixture;

// Exercises the editor without a window: setters on control change the form, and each change
// rebuilds the message shown as hex in the form's output. The tests hold a reference to the live
// form, so values read through it follow later calls. Adding or applying copies the form into an
// event of the selected cue, and clicking a row copies an event back into the page of its type. A
// row has to be clicked before a double click can start edit mode.
QString timeOf(const MscForm &f)
{
    return QStringList { f.page.time.hours, f.page.time.mins, f.page.time.secs, f.page.time.frames,
                         f.page.time.subframes }
        .join(u' ');
}

TEST_F(MscEditor, OpensOnReservedWithPortAAndPlaceholders)
{
    const MscForm &f = control->form();
    EXPECT_EQ(f.tab, MscForm::MscTab);
    EXPECT_TRUE(f.hexEnabled);
    EXPECT_FALSE(f.qNumberEnabled || f.setListsEnabled || f.macroEnabled || f.timeEnabled);
    EXPECT_EQ(timeOf(f), "hh mm ss fr sf");
    EXPECT_EQ(f.portRow + f.mmcPortRow + f.sysexPortRow, 0);
    // The message is built even with nothing entered: device 00, 02 for show control, format 00
    // and command 00 between the SysEx start and end bytes.
    EXPECT_EQ(f.output, "F0 7F 00 02 00 00 F7");
    EXPECT_EQ(f.cueNumber, "0.00");
}

TEST_F(MscEditor, CommandsSetTheirFieldStates)
{
    const MscForm &f = control->form();
    control->setCommandRow(1); // GO
    // The three fields are filled so that switching to Set can be seen to clear them, not just
    // disable them.
    control->setQNumber("1");
    control->setQList("2");
    control->setQPath("3");
    control->setCommandRow(msc::Set);
    EXPECT_TRUE(f.page.qNumber.isEmpty() && f.page.qList.isEmpty() && f.page.qPath.isEmpty());
    EXPECT_FALSE(f.qNumberEnabled || f.qListEnabled || f.qPathEnabled);
    EXPECT_TRUE(f.setListsEnabled && f.timeEnabled);
    EXPECT_EQ(timeOf(f), "00 00 00 00 00");
    control->setControl1(1);
    control->setValue1(0x7F);
    // After command 06 come the control number and the value, each as two bytes with the low one
    // first (01 00 and 7F 00), then five time bytes.
    EXPECT_EQ(f.output, "F0 7F 00 02 00 06 01 00 7F 00 00 00 00 00 00 F7");

    control->setCommandRow(1);
    EXPECT_EQ(timeOf(f), "hh mm ss fr sf");
    EXPECT_EQ(f.page.control1, 0);
    control->setQNumber("4");
    control->setQPath("5");
    control->setCommandRow(13); // STANDBY_+: only the Q list is live, the others keep text
    EXPECT_TRUE(f.qListEnabled);
    EXPECT_FALSE(f.qNumberEnabled || f.qPathEnabled);
    EXPECT_EQ(f.page.qNumber, "4");
    EXPECT_EQ(f.page.qPath, "5");
    control->setQList("9");
    // 39 is the ASCII code of the 9. The kept Q number and path stay in their fields but are left
    // out of the message.
    EXPECT_EQ(f.output, "F0 7F 00 02 00 11 39 F7");

    control->setCommandRow(msc::Fire);
    control->setMacro(0x0C);
    EXPECT_TRUE(f.output.endsWith("07 0C F7"));
    control->setCommandRow(msc::AllOff);
    EXPECT_EQ(f.page.macro, 0);

    // A separator row of the format list is never a format.
    control->setFormatRow(7);
    // Row 7 falls back to row 0, while row 63 is accepted as it is.
    EXPECT_EQ(f.page.formatRow, 0);
    control->setFormatRow(63);
    EXPECT_EQ(f.page.formatRow, 63);
}

TEST_F(MscEditor, TimeFieldsClampFormatAndRebuildTheOpenPage)
{
    const MscForm &f = control->form();
    control->setCommandRow(msc::TimedGo);
    control->setTimeText(0, "25");
    EXPECT_EQ(f.page.time.hours, "23");
    control->setTimeText(1, "7");
    // Values are clamped as they are set, but a single digit is padded only when the field loses
    // focus, so typing is not disturbed. An empty field becomes 00 at the same point.
    control->timeFocusLost(1);
    EXPECT_EQ(f.page.time.mins, "07");
    control->setTimeText(2, "");
    control->timeFocusLost(2);
    EXPECT_EQ(f.page.time.secs, "00");
    control->setTimeText(3, "456"); // pasted: two characters, then clamped
    EXPECT_EQ(f.page.time.frames, "29");
    // The time bytes are hex: 23 hours is 17 and 29 frames is 1D.
    EXPECT_EQ(f.output, "F0 7F 00 02 00 04 17 07 00 1D 00 F7");

    control->setTab(MscForm::MmcTab);
    control->setMmcCommandRow(msc::kMmcLocateRow);
    control->setTimeText(0, "1");
    // Time typed on the first page does not carry over: only the hour entered here is in the
    // message, and the unpadded 1 still gives 01.
    EXPECT_EQ(f.output, "F0 7F 00 06 44 06 01 01 00 00 00 00 F7");
    control->setTab(MscForm::SysexTab);
    EXPECT_FALSE(f.timeEnabled);
    control->setSysexData("F0 7");
    control->setTimeText(0, "5");
    // The lone digit 7 becomes the byte 07, and a time set while this tab is open leaves the
    // message alone.
    EXPECT_EQ(f.output, "F0 07");
}

TEST_F(MscEditor, QFieldsDeriveTheirHexAndBytes)
{
    control->setCommandRow(1);
    control->setQNumber("1.5");
    EXPECT_EQ(control->qNumberHex(), " 31 2E 35");
    EXPECT_EQ(control->qNumberBytes(), "1.5");
    control->setQPath("A");
    // With no Q list the path needs two zero bytes, one for the empty list and one as its own
    // separator. Once the list has text, the path carries just one, because the list brings the
    // other.
    EXPECT_EQ(control->qPathHex(), " 00 00 41");
    control->setQList("1");
    EXPECT_EQ(control->qPathHex(), " 00 41");
    EXPECT_EQ(control->qListHex(), " 00 31");
    // The length is given because the data starts with a zero byte, which would otherwise end the
    // string at once.
    EXPECT_EQ(control->qPathBytes(), QByteArray("\0A", 2));
    control->setQList("");
    EXPECT_EQ(control->qPathHex(), " 00 00 41");
    // Pasted text keeps printable ASCII only.
    control->setQNumber(QStringLiteral("2\u00e9\n3"));
    EXPECT_EQ(control->form().page.qNumber, "23");
    EXPECT_EQ(control->form().output, "F0 7F 00 02 00 01 32 33 00 00 41 F7");
}

TEST_F(MscEditor, KeyFilters)
{
    EXPECT_TRUE(msc::isTimeKey(u'7'));
    // Character 8 is Backspace, which has to pass the filter or a field could not be corrected.
    EXPECT_TRUE(msc::isTimeKey(QChar(8)));
    EXPECT_FALSE(msc::isTimeKey(u'a'));
    // The second argument is the text so far. The result is the character to insert, in upper
    // case, or nothing if the key is refused; a second space in a row is refused.
    EXPECT_EQ(msc::hexKey(u'a', ""), QChar(u'A'));
    EXPECT_FALSE(msc::hexKey(u'G', "F0"));
    EXPECT_EQ(msc::hexKey(u' ', ""), QChar(u' '));
    EXPECT_EQ(msc::hexKey(u' ', "F0"), QChar(u' '));
    EXPECT_FALSE(msc::hexKey(u' ', "F0 "));
    EXPECT_FALSE(msc::isQFieldChar(QChar(0xE9)));
}

TEST_F(MscEditor, ClickingARowLoadsItsEventIntoItsPage)
{
    select(1);
    control->setCommandRow(msc::TimedGo);
    control->setDevice(5);
    control->setTimeText(2, "10");
    control->setQNumber("7");
    control->setPortRow(MscForm::MscTab, 1);
    control->add();
    control->setTab(MscForm::MmcTab);
    control->setMmcCommandRow(msc::kMmcLocateRow);
    control->setMmcDevice(0x7F);
    control->setTimeText(0, "01");
    control->add();
    addSysex("F0 01 F7");
    control->updatemsc();
    EXPECT_EQ(control->rows()[1].text, "MMC Locate 01:00:00:00:00 [Device 7F]");

    // Fresh form, then each row restores its page.
    control->load();
    control->itemClick(1);
    const MscForm &f = control->form();
    EXPECT_EQ(f.tab, MscForm::MmcTab);
    EXPECT_EQ(f.mmcDevice, 0x7F);
    EXPECT_EQ(f.page.time.hours, "01");
    // The first event was added on port row 1, but each page has its own port choice, so this one
    // is still 0.
    EXPECT_EQ(f.mmcPortRow, 0);
    control->itemClick(0);
    EXPECT_EQ(f.tab, MscForm::MscTab);
    EXPECT_EQ(f.page.commandRow, msc::TimedGo);
    EXPECT_EQ(f.page.time.secs, "10");
    EXPECT_EQ(f.page.qNumber, "7");
    EXPECT_EQ(f.portRow, 1);
    // Rebuilding the message from the loaded fields gives the bytes stored in the event, so no
    // field was lost on the way.
    EXPECT_EQ(f.output, msc::messageText(event(1).outputString));
    control->itemClick(2);
    EXPECT_EQ(f.tab, MscForm::SysexTab);
    EXPECT_EQ(f.output, "F0 01 F7");
}

TEST_F(MscEditor, EditModeAppliesOnlyThroughApply)
{
    select(1);
    addGo("1");
    addSysex("F00 1F7");
    control->updatemsc();
    control->doubleClick(); // no row selected
    EXPECT_FALSE(control->editMode());

    control->itemClick(0);
    control->doubleClick();
    EXPECT_TRUE(control->editMode());
    EXPECT_FALSE(control->addEnabled() || control->deleteEnabled());
    EXPECT_TRUE(control->applyEnabled());
    control->setQNumber("2");
    control->endEditMode(); // window deactivated: nothing written
    EXPECT_EQ(event(1).qNumber, "1");
    EXPECT_TRUE(control->addEnabled());

    // Clicking again reloads the stored event, so the abandoned 2 does not take part in the next
    // edit.
    control->itemClick(0);
    control->doubleClick();
    control->setQNumber("3");
    control->setPortRow(MscForm::MscTab, 1);
    control->apply();
    EXPECT_FALSE(control->editMode());
    EXPECT_EQ(event(1).qNumber, "3");
    // Apply writes the new Q number but keeps the event's port, although the port row was changed,
    // and its link to the next event.
    EXPECT_EQ(event(1).port, 0);
    EXPECT_EQ(event(1).next, 2);
    EXPECT_EQ(event(1).outputString,
              QByteArray::fromHex("f07f00020001"
                                  "33"
                                  "f7"));
    EXPECT_EQ(control->rows()[0].text, "MSC GO 3 - 00  Reserved [Device 00]");

    // A SysEx apply stores the formatted pairs.
    control->itemClick(1);
    control->doubleClick();
    control->apply();
    // The text was added as F00 1F7; apply regroups its digits in twos.
    EXPECT_EQ(event(2).hexData, "F0 01 F7");
}

} // namespace
} // namespace kvx::test
