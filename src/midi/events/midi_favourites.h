#pragma once
// The MIDI favourites window's logic (`midiFavouritesDisplay`): the grid of the show's
// favourites, the rules of its cell editors, delete, and the hand-over of one favourite
// to the window that opened it. The window mirrors it and forwards input. UI thread only.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace kvx {

struct MidiEvent;
struct ShowData;

class MidiFavourites : public QObject
{
    Q_OBJECT

public:
    enum Column { Device = 1, Port, Action, Data1, Data2, Comment };
    static constexpr int kColumns = 6;

    explicit MidiFavourites(ShowData &show, QObject *parent = nullptr);

    struct Links
    {
        std::function<void(int index)> addToCue; // MIDIControl.addFromMidiFavourites
        std::function<void(int index)> addToSequence; // seqDiag.seqAddFromFavourites
        std::function<void()> enableSequenceDialog;
        std::function<void()> lockMain;
        std::function<void()> unlockMain;
    };
    void setLinks(Links links) { m_links = std::move(links); }

    // showMidiFavourites: 1 from the MIDI event editor, 2 from the sequence event dialog.
    void open(int calledFrom);
    void close();
    int calledFrom() const { return m_calledFrom; }
    QString addCaption() const; // "Add to Cue" / "Add to Seq"

    int rowCount() const; // favourites 1..n are rows 1..n
    QString cell(int row, int column) const;
    static QStringList headers();
    static QStringList keys();

    // --- Cell editors ------------------------------------------------------------------------
    // The list of an editor for a cell (device names, "A"/"B", kinds, value lists) and the
    // text or position it starts with; Data 1 also sets the two flags below.
    struct Editor
    {
        QStringList items;
        QString text;
        int position = -1;
        bool list = true; // false for the comment's text box
        bool digitsOnly = false; // Data 1 and Data 2 take typed digits
    };
    Editor startEdit(int row, int column);
    // Accepting: `text` as the editor shows it, `position` its chosen list entry (-1 none).
    // Returns the cell's new text.
    QString acceptEdit(int row, int column, const QString &text, int position);

    // --- Buttons ---------------------------------------------------------------------------------
    void addSelected(int row); // buttonAdd: hands favourite `row` over (0: none), closes
    void deleteRow(int row); // buttonDelete

signals:
    void changed();
    void closed();

private:
    MidiEvent *favourite(int row) const;
    QString data1Text(const MidiEvent &f) const;
    void optionsOf(const MidiEvent &f, bool &notes, bool &fromZero) const;

    ShowData &m_show;
    Links m_links;
    int m_calledFrom = 1;
    bool m_open = false;
    bool m_noteNames = false; // the Data 1 editor lists note names
    bool m_zeroBased = false; // the Data 1 editor counts programs from 0
};

// The program's favourites window logic, on the open show.
MidiFavourites &midiFavouritesDisplay();

} // namespace kvx
