#include "show/show_data.h"

namespace kvx {

ShowData &showData()
{
    static ShowData data;
    return data;
}

} // namespace kvx
