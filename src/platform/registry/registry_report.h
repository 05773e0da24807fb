#pragma once
// The one seam through which the registry layer reports problems (a damaged store, a value
// that had to be corrected, a secret that could not be read). The program connects it to
// its prompter or log; without a receiver the text goes to the Qt warning log.
// Called on the UI thread (and by prefwipe's only thread).
#include <QString>
#include <functional>

namespace kvx::registry {

using ReportFunction = std::function<void(const QString &text)>;

// Installs the receiver; an empty function restores the warning log. Returns the old one.
ReportFunction setReporter(ReportFunction receiver);

void report(const QString &text);

} // namespace kvx::registry
