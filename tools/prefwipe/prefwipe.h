#pragma once
// The settings-reset procedure of prefwipe: after the user's confirmation it deletes the five
// sections and the version key of the previous version's ("3.4") settings and says what it
// found. Its messages go through an asking function, so a test answers them. Runs on
// prefwipe's only thread.
#include <QString>
#include <functional>

namespace kvx::prefwipe {

enum class MessageIcon { None, Information, Exclamation, Critical };

struct Message
{
    MessageIcon icon = MessageIcon::None;
    bool yesNo = false; // Yes and No buttons; otherwise OK
    QString title;
    QString text; // plain text
};

// Shows a message; returns true when the answer was Yes (ignored for OK messages).
using AskFunction = std::function<bool(const Message &)>;

// The six keys in the order they are handled: the five sections, then the version key.
const QStringList &previousVersionKeys();

// Runs the whole procedure on the store at `storePath`.
void resetPreviousSettings(const QString &storePath, const AskFunction &ask);

} // namespace kvx::prefwipe
