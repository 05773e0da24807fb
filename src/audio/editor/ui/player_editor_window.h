#pragma once
// The "WavPlayer - Player N" window: shows the player editor's values and forwards the
// operator's input (fader, level box, pan, times, options, action, file, routing pop-up,
// entry buttons and, through its transport row, the audition) to it. Closing only hides it.
// UI thread only.
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QSpinBox;
class QToolButton;

namespace kvx {

class KnobCanvas;
class PlayerAudition;
class PlayerEditor;
class PlayerFileAssignment;
class PlayerTransportPanel;

class PlayerEditorWindow : public QWidget
{
    Q_OBJECT
public:
    PlayerEditorWindow(PlayerEditor &editor, PlayerFileAssignment &files,
                       QWidget *parent = nullptr);

    void setClosedHandler(std::function<void()> handler) { m_closed = std::move(handler); }
    // Called each time the window is shown (it then shows the selected cue afresh).
    void setShownHandler(std::function<void()> handler) { m_shown = std::move(handler); }
    // Esc: one stage of the cue list's stop.
    void setEscapeHandler(std::function<void()> handler) { m_escape = std::move(handler); }
    // Fills every control from the editor.
    void refresh();
    // Adds the transport row over the audition of the shown player.
    void setAudition(PlayerAudition &audition);
    PlayerTransportPanel *transport() const { return m_transport; }
    // Clear, openExternal, editWave, multiEdit.
    QToolButton *entryButton(const QString &name) const;

    KnobCanvas *fader() const { return m_fader; }
    QLineEdit *box(const QString &name)
        const; // faderLevel, fadeTime, fadeOutTime, offsetTime, waveName, fileDuration
    QComboBox *actionList() const { return m_action; }
    // pan, labelType, labelPatch and the captions fadelabel, fadeOutLabel, waitLabel, dblabel,
    // panlabel, outLabel, patchLabel
    QLabel *label(const QString &name) const;
    // The routing pop-up, built afresh for the shown entry, opened at `at` (screen pixels).
    QMenu *showRoutingPopup(QPoint at);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildRoutingMenu();
    bool filterTimeKey(QLineEdit *box, QKeyEvent *key);
    QLineEdit *timeBox(const QString &name);

    PlayerEditor &m_editor;
    PlayerFileAssignment &m_files;
    std::function<void()> m_closed, m_shown, m_escape;
    QLabel *m_curPlayer = nullptr;
    QSpinBox *m_players = nullptr;
    QComboBox *m_action = nullptr;
    QComboBox *m_control = nullptr;
    QLineEdit *m_waveName = nullptr;
    QLineEdit *m_duration = nullptr;
    QToolButton *m_openFile = nullptr;
    KnobCanvas *m_fader = nullptr;
    QLineEdit *m_level = nullptr;
    QLabel *m_pan = nullptr;
    QSpinBox *m_panArrows = nullptr;
    QLineEdit *m_fadeIn = nullptr;
    QLineEdit *m_fadeOut = nullptr;
    QLineEdit *m_wait = nullptr;
    QCheckBox *m_loopAll = nullptr, *m_freeSync = nullptr, *m_autoFollow = nullptr,
              *m_disabled = nullptr;
    QLabel *m_type = nullptr;
    QLabel *m_patch = nullptr;
    QLabel *m_fadeLabel = nullptr, *m_dbLabel = nullptr, *m_panLabel = nullptr;
    QLabel *m_fadeOutLabel = nullptr, *m_waitLabel = nullptr, *m_outLabel = nullptr,
           *m_patchLabel = nullptr;
    QMenu *m_routingMenu = nullptr;
    PlayerTransportPanel *m_transport = nullptr;
    QToolButton *m_openExternal = nullptr, *m_editWave = nullptr, *m_multiEdit = nullptr;
    int m_panLastY = 0;
    bool m_panDragging = false;
};

} // namespace kvx
