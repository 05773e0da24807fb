/*
 * Sorts key and focus events for the filters on text boxes, and finds the line edit behind a
 * filtered widget.
 */
#include "widgets/typed_key.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace kvx {

QChar typedChar(const QKeyEvent *key)
{
    // Asked by key code, since Backspace's text is a control character that the printable test
    // below turns away.
    if (key->key() == Qt::Key_Backspace)
        return QLatin1Char('\b');
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return {};
    const QString text = key->text();
    // A character beyond the basic plane comes as a surrogate pair: still typing.
    if (text.isEmpty() || !(text.at(0).isPrint() || text.at(0).isSurrogate()))
        return {};
    // Of a surrogate pair this is the first half.
    return text.at(0);
}

bool leavesBox(const QEvent *event)
{
    // The type is tested first because the cast holds for focus events alone.
    return event->type() == QEvent::FocusOut
        && static_cast<const QFocusEvent *>(event)->reason() != Qt::PopupFocusReason
        && !QApplication::activePopupWidget();
}

QLineEdit *typingLineEdit(QObject *target)
{
    if (auto *edit = qobject_cast<QLineEdit *>(target))
        return edit;
    if (auto *combo = qobject_cast<QComboBox *>(target))
        return combo->lineEdit();
    return nullptr;
}

} // namespace kvx
