/*
 * Shows the selected cue's notes in a plain text box and writes the operator's typing straight
 * back into the cue record. Text moves two ways: updateComments() copies the notes into the box
 * when they differ from m_shownNotes, and textChanged() copies the box into the cue. m_loading
 * keeps the two apart, because filling the box from code raises the same Qt signal as typing does.
 * load() and updateColours() both pass through updateComments(), so the caption, text and text
 * colour are refreshed with them.
 */
#include "cuelist/ui/cue_notes_window.h"

#include "cuelist/control_operations.h"
#include "cuelist/cue_list.h"
#include "cuelist/cue_list_operator.h"
#include "cuelist/ui/list_colours.h"
#include "shell/shell_state.h"
#include "show/settings/settings.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <cmath>

namespace kvx {

CueNotesWindow::CueNotesWindow(CueList &list, CueListOperator &op, QWidget *parent)
    : QWidget(parent)
    , m_list(list)
    , m_op(op)
{
    setObjectName(QStringLiteral("Comments"));
    setWindowTitle(QStringLiteral("Notepad"));
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("Text1"));
    // The filter sees key presses before the text box does, so Escape can be taken there while all
    // other keys go on to normal editing.
    m_text->installEventFilter(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_text);
    // The window is at least 120 by 400 twips; the text fills it.
    setMinimumSize(int(std::lround(120 * logicalDpiX() / 1440.0)),
                   int(std::lround(400 * logicalDpiY() / 1440.0)));
    connect(m_text, &QPlainTextEdit::textChanged, this, &CueNotesWindow::textChanged);
}

void CueNotesWindow::applyFont()
{
    AppearanceSettings &a = settings().appearance;
    // The fallback name is stored in the settings themselves, not only used for this font.
    if (a.notepadfont.isEmpty())
        a.notepadfont = QStringLiteral("Arial");
    QFont font(a.notepadfont);
    font.setPointSize(a.notepadsize > 0 ? a.notepadsize : 16);
    font.setBold(a.notepadbold != 0);
    font.setItalic(a.notepaditalic != 0);
    m_text->setFont(font);
}

void CueNotesWindow::load(int widthTwips, int heightTwips)
{
    m_loading = true;
    applyFont();
    updateColours();
    // A stored size of zero or less leaves the window as it is. Inside an MDI area the frame is
    // what must be resized. Twips are 1/1440 inch, so 2880 twips at 96 dpi become 192 pixels.
    if (widthTwips > 0 && heightTwips > 0) {
        QWidget *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
        (frame ? frame : this)
            ->resize(int(std::lround(widthTwips * logicalDpiX() / 1440.0)),
                     int(std::lround(heightTwips * logicalDpiY() / 1440.0)));
    }
    m_loading = false;
}

void CueNotesWindow::applyTextColour()
{
    QPalette p = m_text->palette();
    const bool dark = settings().appearance.darkTheme != 0;
    p.setColor(QPalette::Text,
               dark ? colourOfRgb(shellState().darkThemeForeColour) : QColor(Qt::black));
    m_text->setPalette(p);
    m_text->moveCursor(QTextCursor::End);
}

void CueNotesWindow::updateColours()
{
    QPalette p = m_text->palette();
    const AppearanceSettings &a = settings().appearance;
    p.setColor(QPalette::Base,
               a.darkTheme != 0 ? colourOfRgb(shellState().darkThemeBackColour)
                                : colourOfStored(a.notesBackground));
    m_text->setPalette(p);
    updateComments();
}

void CueNotesWindow::updateComments()
{
    const int selected = m_list.state().selectedCueIndex;
    const bool live = m_list.isLiveCue(selected);
    // c stays null when the selected index is not a live cue, so the array is not indexed with it;
    // the caption then ends with an empty page.
    const CueRecord *c = live ? &(*m_list.cueArray())[size_t(selected)] : nullptr;
    setWindowTitle(QStringLiteral("Notepad - Cue ") + m_list.view().selectedCue
                   + QStringLiteral(" Page: ") + (c ? c->page : QString()));
    // The box shows line breaks as LF; the cue keeps its notes as stored (CR LF from other
    // programs) until the operator types, so showing them never writes them back.
    if (c && c->notes != m_shownNotes) {
        // The rollback restores the earlier value, not plain false, so a call from inside load()
        // leaves the flag set until load() clears it.
        const QScopedValueRollback<bool> loading(m_loading, true);
        m_text->setPlainText(c->notes);
        m_shownNotes = c->notes;
    }
    applyTextColour();
}

void CueNotesWindow::textChanged()
{
    if (m_loading)
        return;
    const int selected = m_list.state().selectedCueIndex;
    if (m_list.isLiveCue(selected)) {
        // Remembering the typed text makes the next updateComments() find it equal and leave the
        // box alone. toPlainText() separates lines with LF, so the first edit of a CR LF note
        // stores the whole note with LF.
        m_shownNotes = m_text->toPlainText();
        (*m_list.cueArray())[size_t(selected)].notes = m_shownNotes;
    }
}

bool CueNotesWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_text && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // One stop stage per press; a held key repeats nothing.
        if (!static_cast<QKeyEvent *>(event)->isAutoRepeat())
            m_op.control().stopStage();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CueNotesWindow::closeEvent(QCloseEvent *event)
{
    // Ignoring the event keeps the window alive; it is only hidden, together with its MDI frame if
    // it has one.
    event->ignore();
    QWidget *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
    (frame ? frame : this)->hide();
    emit hiddenByOperator();
}

} // namespace kvx
