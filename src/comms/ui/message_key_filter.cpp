/*
 * Swallows or lets through one key press at a time for a message text box.
 */
#include "comms/ui/message_key_filter.h"

#include "widgets/typed_key.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace kvx {

bool filterMessageKey(QLineEdit *edit, const QKeyEvent *key, bool hex)
{
    const QChar c = typedChar(key);
    if (c.isNull() || c == QLatin1Char('\b'))
        return false;
    if (!hex)
        return c.unicode() < 32 || c.unicode() > 126;
    const QChar upper = c.toUpper();
    const bool accepted
        = (upper >= u'0' && upper <= u'9') || (upper >= u'A' && upper <= u'F') || upper == u' ';
    // Typing 'b' inserts 'B' here and returns true, so the box does not also type its own 'b'.
    if (accepted && upper != c)
        edit->insert(QString(upper));
    return !accepted || upper != c;
}

} // namespace kvx
