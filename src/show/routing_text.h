#pragma once

#include <QString>

namespace kvx {

struct ShowData;

// Where player `player`'s entry in column `column` plays, as the lists show it: the bus
// name, a mono output's name, the routing group's name or "Multi", or "OUT" when the routing
// names nothing the show has. A player with a fixed default routing shows that instead.
QString playerRoutingText(const ShowData &show, int player, int column);

} // namespace kvx
