#pragma once
// The decoded show as JSON, for kvx-showtool's dump. Empty player cells and key-zone names
// are left out; byte members are hex text.
#include "show/show_data.h"

#include <QJsonObject>

namespace kvx::tool {

QJsonObject showToJson(const ShowData &show);

} // namespace kvx::tool
