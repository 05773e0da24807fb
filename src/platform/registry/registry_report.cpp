/*
 * Sends problem texts to one installed receiver, or to the Qt warning log when there is none, and
 * remembers which topics were reported. Both live in function-local statics, made on first use and
 * used without a lock.
 */
#include "platform/registry/registry_report.h"

#include <QDebug>
#include <QSet>

namespace kvx::registry {

namespace {
ReportFunction &receiver()
{
    static ReportFunction r;
    return r;
}
QSet<QString> &reportedTopics()
{
    static QSet<QString> topics;
    return topics;
}
} // namespace

ReportFunction setReporter(ReportFunction newReceiver)
{
    ReportFunction old = std::move(receiver());
    receiver() = std::move(newReceiver);
    return old;
}

void report(const QString &text)
{
    if (receiver())
        receiver()(text);
    else
        qWarning().noquote() << text;
}

void reportOnce(const QString &topic, const QString &text)
{
    if (reportedTopics().contains(topic))
        return;
    // Marked before the receiver runs, so that a nested report of the same topic stops above.
    reportedTopics().insert(topic);
    report(text);
}

bool wasReported(const QString &topic)
{
    return reportedTopics().contains(topic);
}

void forgetReported(const QString &topic)
{
    reportedTopics().remove(topic);
}

} // namespace kvx::registry
