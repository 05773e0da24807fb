#pragma once
// The decoded show as JSON, for kvx-showtool's dump. Empty player cells and key-zone names
// are left out; byte members are hex text.
#include "show/show_data.h"

class QIODevice;

namespace kvx::tool {

// Writes the show as one JSON object in QJsonDocument's indented form, member by member:
// time and memory grow linearly with the show (a document built whole did not).
void writeShowJson(const ShowData &show, QIODevice &out);

} // namespace kvx::tool
