// The cue editor in the running program: Add Cue from the menu opens the dialog, the
// operator types a cue with a link and an act, and the cue appears in the list and in
// the saved file. Also the two pop-up menus of the list.
#include "app/wiring/application_startup.h"
#include "app/wiring/cue_edit_wiring.h"
#include "app/wiring/cue_list_wiring.h"
#include "audio/setup/ui/drop_import_window.h"
#include "cueedit/cue_editor.h"
#include "cueedit/ui/cue_editor_dialog.h"
#include "cuelist/cue_list.h"
#include "cuelist/cue_list_drag.h"
#include "cuelist/cue_list_editing.h"
#include "cuelist/cue_list_model.h"
#include "cuelist/ui/cue_list_drag_handler.h"
#include "cuelist/ui/cue_list_window.h"
#include "midi/ports/midi_in.h"
#include "midi/ports/midi_out.h"
#include "platform/midi/loopback_midi.h"
#include "platform/ui/prompter.h"
#include "shell/command_line.h"
#include "shell/shell_state.h"
#include "shell/show_commands.h"
#include "shell/ui/main_window.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "show/show_file_writer.h"
#include "support/screenshot.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <cstdlib>

namespace kvx::test {
namespace {

QJsonObject readCues(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("python3"),
            { QDir::cleanPath(QStringLiteral(KVX_TEST_FIXTURES "/../cueedit/cue_chain_check.py")),
              path });
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

void typeInto(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

TEST(CueEditorDialog, AddsCueWithNameLinkAndActThroughTheRunningProgram)
{
    QTemporaryDir dir;
    qputenv("XDG_RUNTIME_DIR", dir.path().toLocal8Bit());
    RecordingPrompter prompter;
    ApplicationStartup startup;
    bool finished = false;
    QObject::connect(&startup, &ApplicationStartup::finished, [&finished] { finished = true; });
    ASSERT_TRUE(startup.start(commandLineText({}), dir.path()));
    ASSERT_TRUE(QTest::qWaitFor([&finished] { return finished; }, 30000));
    ASSERT_TRUE(cueListWindowExists());
    MainWindow &main = KVX();
    CueEditorDialog &dialog = cueEditorDialog();

    // Two cues: "Preshow" first, then one that links back to it, in a new act.
    const auto addCue = [&](const QString &name, const QString &link, const QString &act) {
        main.click(QStringLiteral("mnuAdd"));
        EXPECT_TRUE(dialog.isVisible());
        typeInto(dialog.cuename(), name);
        typeInto(dialog.linkto(), link);
        typeInto(dialog.linktime(), link.isEmpty() ? QStringLiteral("0") : QStringLiteral("1m5"));
        dialog.actCombo()->setCurrentText(act);
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
    };
    addCue(QStringLiteral("Preshow"), QString(), QStringLiteral("Act 1"));
    main.click(QStringLiteral("mnuAdd"));
    EXPECT_EQ(dialog.cuenum()->text(), QStringLiteral("2.00"));
    typeInto(dialog.cuename(), QStringLiteral("Storm"));
    typeInto(dialog.linkto(), QStringLiteral("1"));
    typeInto(dialog.linktime(), QStringLiteral("1m5"));
    dialog.actCombo()->setCurrentText(QStringLiteral("Act 2"));
    saveScreenshot(dialog, QStringLiteral("cue_editor_dialog.png"));

    // The description in the cue's colour stays readable in the dark theme too: black,
    // a dark blue and white cue colours each stand apart from the box's background.
    settings().appearance.darkTheme = -1;
    main.updateColours();
    const CueEditForm typed = dialog.form();
    for (const int32_t colour : { 0, 0x800000, 0xFFFFFF, 0x303030 }) {
        CueEditForm f = typed;
        f.colour = colour;
        dialog.setForm(f);
        const QPalette p = dialog.cuename()->palette();
        const auto brightness = [](const QColor &c) {
            return (299 * c.red() + 587 * c.green() + 114 * c.blue()) / 1000;
        };
        EXPECT_GE(
            std::abs(brightness(p.color(QPalette::Text)) - brightness(p.color(QPalette::Base))),
            110)
            << colour;
    }
    saveScreenshot(dialog, QStringLiteral("cue_editor_dialog_dark.png"));
    dialog.setForm(typed);
    settings().appearance.darkTheme = 0;
    main.updateColours();
    QTest::keyClick(dialog.cuename(), Qt::Key_Return); // Enter commits
    EXPECT_FALSE(dialog.isVisible());

    // A trigger captured from the cue-control MIDI input (a loopback desk): the editor
    // listens after a click on "Capture...", takes the first Note On and stops listening.
    midi::LoopbackMidiBus bus;
    bus.addDevice(QStringLiteral("desk"));
    MidiSettings ms;
    ms.cueControlInPort = 1;
    MidiOut out(&bus, &showData(), &ms);
    MidiIn in({ &bus, &showData(), &ms, &clist(), &out, nullptr });
    wireEditorMidiCapture(in.hooks());
    in.MIDIINOpen();
    main.click(QStringLiteral("mnuAdd"));
    auto *capture = dialog.findChild<QLabel *>(QStringLiteral("labelCapture"));
    ASSERT_TRUE(capture);
    QTest::mouseClick(capture, Qt::LeftButton);
    EXPECT_EQ(capture->text(), QStringLiteral("Listening..."));
    bus.inject(0, QByteArray::fromHex("903c64")); // Note On, note 60
    ASSERT_TRUE(QTest::qWaitFor([&dialog] { return !dialog.capturing(); }, 5000));
    EXPECT_EQ(capture->text(), QStringLiteral("Capture..."));
    EXPECT_EQ(dialog.findChild<QComboBox *>(QStringLiteral("noteoncombo"))->currentIndex(), 60);
    EXPECT_TRUE(dialog.findChild<QRadioButton *>(QStringLiteral("Option2"))->isChecked());
    QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());

    const CueListModel &rows = cueListRows();
    ASSERT_EQ(rows.rowCount(), 3);
    EXPECT_EQ(rows.cell(2, CueListModel::Description), QStringLiteral("Preshow"));
    EXPECT_EQ(rows.cell(3, CueListModel::Cue), QStringLiteral("2.00"));
    EXPECT_EQ(rows.cell(3, CueListModel::Description), QStringLiteral("Storm"));
    EXPECT_EQ(rows.cell(3, CueListModel::Link), QStringLiteral("1.00"));
    const CueRecord &storm = showData().cueArray[2];
    EXPECT_EQ(storm.actName, QStringLiteral("Act 2"));
    EXPECT_EQ(storm.linkTime, 65.0f);
    EXPECT_TRUE(showData().actDictionary.contains(QStringLiteral("Act 2")));

    const QString path = dir.filePath(QStringLiteral("saved.kvx3"));
    ASSERT_EQ(saveShowFile(showData(), path), -1);
    const QJsonArray cues = readCues(path).value(QStringLiteral("cues")).toArray();
    ASSERT_EQ(cues.size(), 3);
    const auto saved = [&cues](int i, const char *name) {
        return cues[i].toObject().value(QLatin1String(name));
    };
    EXPECT_EQ(saved(0, "next").toInt(), 1);
    EXPECT_EQ(saved(1, "description").toString(), QStringLiteral("Preshow"));
    EXPECT_EQ(saved(1, "actName").toString(), QStringLiteral("Act 1"));
    EXPECT_EQ(saved(2, "number").toString(), QStringLiteral("2.00"));
    EXPECT_EQ(saved(2, "description").toString(), QStringLiteral("Storm"));
    EXPECT_EQ(saved(2, "actName").toString(), QStringLiteral("Act 2"));
    EXPECT_EQ(saved(2, "link").toInt(), 1);
    EXPECT_EQ(saved(2, "linkTime").toDouble(), 65.0);

    // A double click on the cue's row opens it for editing; Cancel leaves it as it was.
    QTableView *view = cueListWindow().listView();
    const QRect rowRect = view->visualRect(view->model()->index(2, CueListModel::Description));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rowRect.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, rowRect.center());
    ASSERT_TRUE(dialog.isVisible());
    ASSERT_TRUE(dialog.cancelButton()->isEnabled());
    typeInto(dialog.cuename(), QStringLiteral("Wrong"));
    QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(rows.cell(3, CueListModel::Description), QStringLiteral("Storm"));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, rowRect.center());
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.cuename()->text(), QStringLiteral("Storm"));
    EXPECT_EQ(dialog.linktime()->text(), QStringLiteral("1m5"));
    typeInto(dialog.cuename(), QStringLiteral("Big storm"));
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    EXPECT_EQ(rows.cell(3, CueListModel::Description), QStringLiteral("Big storm"));

    // The cue menu on a cue row and below the rows; its items act on the selection.
    popUpCueListMenu(rowRect.center());
    QMenu *cueMenu = main.popupMenu(QStringLiteral("mnuQ"));
    ASSERT_TRUE(QTest::qWaitFor([cueMenu] { return cueMenu->isVisible(); }, 5000));
    saveScreenshot(*cueMenu, QStringLiteral("cue_popup_menu.png"));
    cueMenu->hide();
    main.click(QStringLiteral("mnuQcopy"));
    main.click(QStringLiteral("mnuQPaste"));
    ASSERT_EQ(rows.rowCount(), 4);
    EXPECT_EQ(rows.cell(4, CueListModel::Cue), QStringLiteral("3.00"));
    EXPECT_EQ(rows.cell(4, CueListModel::Description), QStringLiteral("Big storm"));

    // The event menu on a trigger row of the expanded view: "Delete Event" only.
    showData().cueArray[1].triggerType = 1;
    main.click(QStringLiteral("mnuQExpand"));
    const int triggerRow = rows.rowOfKey(QStringLiteral("TRIG1"));
    ASSERT_GT(triggerRow, 0);
    const QRect trigRect
        = view->visualRect(view->model()->index(triggerRow - 1, CueListModel::Description));
    popUpCueListMenu(trigRect.center());
    QMenu *eventMenu = main.popupMenu(QStringLiteral("mnuQE"));
    ASSERT_TRUE(QTest::qWaitFor([eventMenu] { return eventMenu->isVisible(); }, 5000));
    EXPECT_FALSE(main.menuAction(QStringLiteral("mnuQEcopy"))->isVisible());
    EXPECT_TRUE(main.menuAction(QStringLiteral("mnuQEdelete"))->isVisible());
    saveScreenshot(*eventMenu, QStringLiteral("event_popup_menu.png"));
    eventMenu->hide();
    main.click(QStringLiteral("mnuQExpand"));

    // Synthetic drops of sox-made WAV files under the last row: a new cue named after the
    // first file, whose files go to the audio control; a text file first refuses the drop.
    // Made at the system rate, so no conversion is offered.
    const QString systemRate = QString::number(int(settings().audio.activeSampleRate));
    ASSERT_TRUE(
        QProcess::execute(QStringLiteral("sox"),
                          { QStringLiteral("-n"), QStringLiteral("-r"), systemRate,
                            dir.filePath(QStringLiteral("rain.wav")), QStringLiteral("synth"),
                            QStringLiteral("0.2"), QStringLiteral("sine"), QStringLiteral("440") })
        == 0);
    QProcess::execute(
        QStringLiteral("cp"),
        { dir.filePath(QStringLiteral("rain.wav")), dir.filePath(QStringLiteral("wind.wav")) });
    const auto dropFiles = [view](const QStringList &names, const QPoint &at) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString &n : names)
            urls << QUrl::fromLocalFile(n);
        data.setUrls(urls);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &move);
        if (!move.isAccepted())
            return false;
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &drop);
        return true;
    };
    const QRect lastRow = view->visualRect(view->model()->index(rows.rowCount() - 1, 1));
    const QPoint below(lastRow.center().x(), lastRow.bottom() + 5);
    EXPECT_FALSE(dropFiles(
        { dir.filePath(QStringLiteral("notes.txt")), dir.filePath(QStringLiteral("rain.wav")) },
        below));
    ASSERT_TRUE(dropFiles(
        { dir.filePath(QStringLiteral("rain.wav")), dir.filePath(QStringLiteral("wind.wav")) },
        below));
    // Two files dropped: the review window opens first, and IMPORT places them.
    DropImportWindow *review = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<DropImportWindow *>(w); d && d->isVisible())
            review = d;
    ASSERT_NE(review, nullptr);
    QTest::mouseClick(review->importButton(), Qt::LeftButton);
    ASSERT_EQ(rows.rowCount(), 5);
    EXPECT_EQ(rows.cell(5, CueListModel::Description), QStringLiteral("rain"));
    EXPECT_EQ(rows.cell(5, CueListModel::Cue), QStringLiteral("4.00"));
    // The files are on players 1 and 2 of the new cue.
    const int rainColumn = showData().cueArray[size_t(rows.cueIndexOfRow(5))].playerColumn;
    ASSERT_GT(rainColumn, 0);
    EXPECT_EQ(showData().playerEntries.at(1, rainColumn).filePath,
              dir.filePath(QStringLiteral("rain.wav")));
    EXPECT_EQ(showData().playerEntries.at(2, rainColumn).filePath,
              dir.filePath(QStringLiteral("wind.wav")));

    // Copy and paste of that cue: the copy plays the same files from a column of its own.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(4, 1)).center());
    main.click(QStringLiteral("mnuQcopy"));
    main.click(QStringLiteral("mnuQPaste"));
    ASSERT_EQ(rows.rowCount(), 6);
    const int copyColumn = showData().cueArray[size_t(rows.cueIndexOfRow(6))].playerColumn;
    EXPECT_GT(copyColumn, 0);
    EXPECT_NE(copyColumn, rainColumn);
    EXPECT_EQ(showData().playerEntries.at(2, copyColumn).filePath,
              dir.filePath(QStringLiteral("wind.wav")));

    // A cue drag: the last cue dragged up over its neighbour and dropped renumbers it.
    settings().general.optionsHoldShift = 0; // no Shift needed to move
    ASSERT_TRUE(cueListDrag().startDrag(5));
    QMimeData cueData;
    cueData.setData(QLatin1String(CueListDragHandler::kCueMime), "5");
    const QPoint over = view->visualRect(view->model()->index(3, 1)).center();
    QDragEnterEvent enter(over, Qt::MoveAction, &cueData, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &enter); // the drag now targets the list
    QDragMoveEvent move(over, Qt::MoveAction, &cueData, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    QDropEvent drop(QPointF(over), Qt::MoveAction, &cueData, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &drop);
    cueListDrag().endDrag();
    EXPECT_EQ(rows.cell(4, CueListModel::Description), QStringLiteral("rain"));
    EXPECT_EQ(rows.cell(4, CueListModel::Cue), QStringLiteral("2.10"));

    // The edited show: Close asks to save it; No closes without saving. What was copied
    // belongs to the closed show: after New Show a paste makes nothing.
    main.click(QStringLiteral("mnuQcopy"));
    main.click(QStringLiteral("mnuQEAllCopy"));
    ASSERT_GT(cueListEditing().copyReferenceCue, 0);
    ASSERT_EQ(cueListEditing().copiedPlayer, -1);
    prompter.answers = { PromptAnswer::No };
    const size_t asked = prompter.messages.size();
    main.click(QStringLiteral("mnuClose"));
    // The question comes first; a closed show restarts the audio, which on a machine
    // without a sound device reports that after it.
    ASSERT_GT(prompter.messages.size(), asked);
    EXPECT_EQ(prompter.messages[asked].title, QStringLiteral("Close File"));
    EXPECT_TRUE(prompter.messages[asked].text.startsWith(QStringLiteral("Do you want to save ")));
    main.click(QStringLiteral("mnuNew"));
    EXPECT_EQ(cueListEditing().copyReferenceCue, 0);
    EXPECT_EQ(cueListEditing().copiedPlayer, 0);
    const int rowsBefore = rows.rowCount();
    main.click(QStringLiteral("mnuQPaste"));
    main.click(QStringLiteral("mnuQPasteEvent"));
    EXPECT_EQ(rows.rowCount(), rowsBefore);

    // The saved show opened again (as File > Open does) brings its acts to the editor.
    EXPECT_FALSE(showData().actDictionary.contains(QStringLiteral("Act 2")));
    shellState().showFilePath = path;
    shellState().showFileName = QStringLiteral("saved.kvx3");
    ASSERT_TRUE(showCommands().openShow(false));
    EXPECT_TRUE(showData().actDictionary.contains(QStringLiteral("Act 2")));
}

} // namespace
} // namespace kvx::test
