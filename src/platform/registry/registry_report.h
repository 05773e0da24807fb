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

// Reports `text` unless the same `topic` was reported before and not forgotten since: the
// store is read and written once per section, and one fault must not give five reports.
void reportOnce(const QString &topic, const QString &text);
void forgetReported(const QString &topic);
bool wasReported(const QString &topic);

} // namespace kvx::registry
