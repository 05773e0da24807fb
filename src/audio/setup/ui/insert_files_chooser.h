#pragma once
// The "Insert Files" chooser: at which player dropped files begin and whether they go onto
// consecutive players (overwriting). Insert hands the answer, with the drop cue and the
// new-cue flag it was opened with, to the cue list's placement. Modal. UI thread.
#include <QDialog>
#include <QStringList>

#include <functional>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace kvx {

class InsertFilesChooser : public QDialog
{
    Q_OBJECT

public:
    // playerNames[p - 1] is player p's name ("" for none).
    explicit InsertFilesChooser(const QStringList &playerNames, QWidget *parent = nullptr);

    // Keeps the two values and runs the dialog; returns after Insert or Cancel.
    void launchDialog(int dropCue, bool creatingNewCue);
    // Keeps the two values without running the dialog (a caller that shows it itself).
    void prepare(int dropCue, bool creatingNewCue);

    // Insert: start player, consecutive, drop cue, new cue.
    std::function<void(int startPlayer, bool consecutive, int dropCue, bool newCue)> insert;

    QComboBox *playerList() const { return m_names; }
    QCheckBox *consecutiveBox() const { return m_consecutive; }
    QPushButton *insertButton() const { return m_insert; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    QComboBox *m_names = nullptr;
    QCheckBox *m_consecutive = nullptr;
    QPushButton *m_insert = nullptr;
    QPushButton *m_cancel = nullptr;
    int m_dropCue = 0;
    bool m_newCue = false;
};

} // namespace kvx
