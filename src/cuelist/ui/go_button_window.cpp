/*
 * Offers one large button that runs goSelected() and passes typed characters to the operator. Keys
 * arrive by two routes, the button's KeyPress signal and the window's own keyPressEvent(), and
 * both turn Escape into stopStage(). load() is a separate step that may ask a question and change
 * a setting.
 */
#include "cuelist/ui/go_button_window.h"

#include "cuelist/control_operations.h"
#include "cuelist/cue_list_operator.h"
#include "platform/ui/prompter.h"
#include "show/settings/settings.h"
#include "widgets/pk_button_mod.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace kvx {

GoButtonWindow::GoButtonWindow(CueListOperator &op, QWidget *parent)
    : QWidget(parent)
    , m_op(op)
{
    setObjectName(QStringLiteral("goButton"));
    setWindowTitle(QStringLiteral("Simple GO! Button"));
    m_button = new PkButtonMod(this, QStringLiteral("command"));
    m_button->setObjectName(QStringLiteral("command"));
    m_button->setCaption(QStringLiteral("GO!"));
    QFont f = m_button->font();
    f.setPointSize(28);
    f.setBold(true);
    m_button->setFont(f);
    m_button->setMinimumSize(180, 120);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_button);
    connect(m_button, &PkButtonMod::Click, this, [this] { m_op.control().goSelected(); });
    connect(m_button, &PkButtonMod::KeyPress, this, [this](int ascii) {
        if (ascii == CueListOperator::KeyEscape)
            m_op.control().stopStage();
        else
            m_op.keyPress(ascii);
    });
}

void GoButtonWindow::load()
{
    if (settings().general.showNextCue != 0)
        return;
    const PromptAnswer answer = showMessage(
        PromptIcon::Warning, QStringLiteral("Simple GO Button"),
        QStringLiteral("In order to use the Simple GO Button, the setting 'Highlight Next Cue' "
                       "must be enabled in Settings. Turn this on now?"),
        PromptButtons::YesNo);
    // The test above takes any non-zero value as on, so -1 stops the question from coming back.
    // After a No the setting stays 0 and the next load() asks again.
    if (answer == PromptAnswer::Yes)
        settings().general.showNextCue = -1;
}

void GoButtonWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Auto-repeats of a held Escape are swallowed without a further stop.
        if (!event->isAutoRepeat())
            m_op.control().stopStage();
        return;
    }
    const QString text = event->text();
    // Keys that give no text, such as F5, are not sent to the operator. The base class still gets
    // every key except Escape.
    if (text.size() == 1)
        m_op.keyPress(text.at(0).unicode());
    QWidget::keyPressEvent(event);
}

} // namespace kvx
