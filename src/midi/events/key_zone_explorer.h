#pragma once
// The key-zone explorer's logic (`zoneExplorer`): descriptions of the 128 notes per port
// and channel kept in the show's key-zone tables, auditioning a note, and the pick that
// hands a note to the MIDI event editor or the sequence event dialog. The window mirrors
// it and forwards input. UI thread only.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace kvx {

class MidiOut;
struct ShowData;

class KeyZoneExplorer : public QObject
{
    Q_OBJECT

public:
    // Sends through `out` (the program's outputs when null).
    explicit KeyZoneExplorer(ShowData &show, MidiOut *out = nullptr, QObject *parent = nullptr);

    // Where picks go and what the window does around them; each is optional.
    struct Links
    {
        std::function<void(int channel, int note, const QString &description,
                           const QString &port)>
            pickForMidiCommand; // MIDIControl.zoneExplorerInput
        std::function<void(int channel, int note, const QString &description)>
            pickForSequence; // seqDiag.ZoneExploreInput
        std::function<void()> enableSequenceDialog; // seqDiag.Enabled = true
        std::function<void()> lockMain; // workspace.lockMainToolbar
        std::function<void()> unlockMain; // workspace.unlockMainToolbar
        std::function<void()> showWindow; // centred, modeless
        std::function<void()> closeWindow;
    };
    void setLinks(Links links) { m_links = std::move(links); }

    // --- Opening ----------------------------------------------------------------------------
    void load(); // Form_Load: port A, channel 1, velocity scroll from the box
    bool isLoaded() const { return m_loaded; }
    void browse(); // the menu item: shown in browse mode
    void showFromMC(); // a pick for the MIDI event editor
    void showFromSE(); // a pick for the sequence event dialog
    void unload(); // Form_Unload
    bool isOpen() const { return m_open; } // zoneExplorerOpen

    // --- The list ---------------------------------------------------------------------------
    // "000   C-2": the note's number with three digits, three blanks, its name.
    static QString noteCell(int note);
    // The description of note row 1..128 for the shown port and channel.
    QString descriptionCell(int row) const;
    QStringList channelNames() const; // chanCombo's items
    QString portText() const { return m_port; }
    int channelPosition() const { return m_channel; }
    int selectedRow() const { return m_row; } // 1..128; 0 none
    QString description() const { return m_description; }
    QString caption() const { return m_caption; }
    bool pickWaiting() const { return m_pickMode != 0; } // the list shows light yellow
    int pickMode() const { return m_pickMode; }
    bool keepOpenAfterPick() const { return m_keepOpen; }

    void choosePort(const QString &port);
    void chooseChannel(int position);
    void clickRow(int row); // zoneList_ItemClick
    void setDescription(const QString &text); // description_Change
    void doubleClick(); // zoneList_DblClick: the pick

    // --- Audition -----------------------------------------------------------------------------
    // A mouse release `x` pixels from the list's left edge auditions the selected note when
    // it lies over the icon column (less than 20 pixels).
    void mouseUp(int x);
    void cancelLast();
    void notesOff();
    QString velocityText() const { return m_velocity; }
    void setVelocityText(const QString &text); // typed or scrolled: clamped to 0..127
    int velocity() const;
    QString lastAudition() const { return m_lastText; }
    // The velocity field's key filter.
    static bool velocityKeyAccepted(const QString &text, int selectedLength, QChar key);

signals:
    void changed();

private:
    QString &zoneText(int channel, int note) const;
    void endPick();

    ShowData &m_show;
    MidiOut *m_out;
    Links m_links;
    bool m_loaded = false;
    bool m_open = false;
    int m_pickMode = 0;
    bool m_keepOpen = false;
    QString m_port = QStringLiteral("A");
    int m_channel = 0;
    int m_row = 0;
    QString m_description;
    QString m_caption = QStringLiteral("MIDI Keyzone Explorer");
    QString m_velocity = QStringLiteral("100");
    QString m_lastText = QStringLiteral("---");
    int m_lastChannel = 0;
    int m_lastNote = 0;
    QString m_lastPort;
};

// The program's key-zone explorer, on the open show.
KeyZoneExplorer &zoneExplorer();

} // namespace kvx
