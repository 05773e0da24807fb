#pragma once
// "Add/Edit MIDI Sequence Event": one event's fields, mirroring SeqEventForm; OK hands the
// record to the editor (add or change), the buttons pick a MIDI favourite or a key-zone note,
// send all notes off or the event as a test. Not modal; the editor window stays disabled
// while it is open. UI thread only.
#include "midi/sequences/seq_event_form.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace kvx {

class SeqEditor;

class SeqEventDialog : public QDialog
{
    Q_OBJECT

public:
    struct Links
    {
        std::function<void()> showFavourites; // mode 2
        std::function<void()> showKeyZones; // zoneExplorer.showFromSE
        std::function<void()> allNotesOff;
        std::function<void()> closed; // the editor window is enabled again
    };

    SeqEventDialog(SeqEditor &editor, QWidget *parent = nullptr);
    void setLinks(Links links) { m_links = std::move(links); }

    void openForAdd(const SeqEvent &buffer);
    void openForEdit(int row, const SeqEvent &buffer);
    // A favourite or a key-zone pick: the fields take it, the dialog is enabled again.
    void takeFavourite(const MidiEvent &favourite);
    void takeZone(int channelIndex, int note, const QString &description);
    void apply();
    void testSend();

    SeqEventForm &form() { return m_form; }
    QComboBox *kindBox() const { return m_kind; }
    QComboBox *channelBox() const { return m_channel; }
    QComboBox *value1Box() const { return m_value1; }
    QComboBox *value2Box() const { return m_value2; }
    QLineEdit *timeField(int i) const { return m_time[std::size_t(i)]; }
    QLineEdit *commentField() const { return m_comment; }

protected:
    // Every way out (OK, Cancel, the close box, Escape) ends here.
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showForm();
    void readForm();
    void place();

    SeqEditor &m_editor;
    SeqEventForm m_form;
    Links m_links;
    std::array<QLineEdit *, 4> m_time {};
    QComboBox *m_kind = nullptr;
    QComboBox *m_channel = nullptr;
    QComboBox *m_value1 = nullptr;
    QComboBox *m_value2 = nullptr;
    QLineEdit *m_comment = nullptr;
    bool m_filling = false;
};

} // namespace kvx
