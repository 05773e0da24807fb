/*
 * Builds a row of six buttons, five tied to control operations and one to a callback supplied
 * through setGoToCue(). Actions and captions are separate arrays matched by index, so a change of
 * order in one must be made in the other. Typed characters go from keyPressEvent() to the
 * operator.
 */
#include "cuelist/ui/transport_panel.h"

#include "cuelist/control_operations.h"
#include "cuelist/cue_list.h"
#include "cuelist/cue_list_operator.h"
#include "widgets/pk_button_mod.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>

#include <algorithm>

namespace kvx {

TransportPanel::TransportPanel(CueList &list, CueListOperator &op, QWidget *parent)
    : QWidget(parent)
    , m_list(list)
    , m_op(op)
{
    setObjectName(QStringLiteral("transport"));
    setWindowTitle(QStringLiteral("Transport"));
    const std::array<std::function<void()>, 6> actions = {
        [this] { m_op.control().back(); },
        [this] { m_op.control().go(); },
        [this] { m_op.control().stopStage(); },
        [this] {
            // The callback is empty until setGoToCue() is called, and calling an empty
            // std::function throws.
            if (m_goToCue)
                m_goToCue();
        },
        [this] { m_op.control().goSelected(); },
        [this] { m_op.control().nextAct(); },
    };
    // The pictures are drawn as captions: back, GO, stop, go to, GO selected, next act.
    const char *captions[6] = { "<<", "GO", "STOP", "GOTO", "GO SEL", "ACT >>" };
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    QFont font(QStringLiteral("Arial Narrow"));
    for (size_t i = 0; i < 6; ++i) {
        auto *b = new PkButtonMod(this, QStringLiteral("Command%1").arg(i + 1));
        b->setObjectName(QStringLiteral("Command%1").arg(i + 1));
        b->setCaption(QLatin1String(captions[i]));
        b->setFont(font);
        // Wide enough for its caption in whatever font stands in for Arial Narrow.
        b->setMinimumSize(
            std::max(56, QFontMetrics(font).horizontalAdvance(QLatin1String(captions[i])) + 16),
            40);
        // Clicking a button must not move the keyboard focus away from where the operator is
        // typing.
        b->setFocusPolicy(Qt::NoFocus);
        // The action is copied into the handler because the array it comes from ends with the
        // constructor.
        connect(b, &PkButtonMod::MouseDown, this, [action = actions[i]](int button) {
            if (button == 1)
                action();
        });
        layout->addWidget(b);
        m_buttons[i] = b;
    }
}

void TransportPanel::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    // Only keys that give exactly one character are forwarded; the base class sees the event in
    // either case.
    if (text.size() == 1)
        m_op.keyPress(text.at(0).unicode());
    QWidget::keyPressEvent(event);
}

} // namespace kvx
