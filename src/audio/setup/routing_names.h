#pragma once
// The names a routing can point at, in patch order: bus names (bus b at b - 1), mono output
// names (left then right side of each bus) and the routing groups in use in list order.
// Shared by the windows that pick a routing. UI thread.
#include <QStringList>

namespace kvx {

struct ShowData;

QStringList busNameList(const ShowData &show, int busCount);
QStringList outputNameList(const ShowData &show, int busCount);
QStringList groupNameList(const ShowData &show);

} // namespace kvx
