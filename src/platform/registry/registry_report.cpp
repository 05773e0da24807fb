#include "platform/registry/registry_report.h"

#include <QDebug>

namespace kvx::registry {

namespace {
ReportFunction &receiver()
{
    static ReportFunction r;
    return r;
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

} // namespace kvx::registry
