#pragma once
// Which layout a routing or player record takes in the file: the current one, or the one of
// formats 1370 and 1380 (outputs 0..32 only, default routings without their last two
// members). Plain values; any thread.
#include <cstddef>

namespace kvx::showfile {

enum class RecordForm { Current, Legacy };

constexpr std::size_t outputCount(RecordForm form)
{
    return form == RecordForm::Legacy ? 33 : 65;
}

} // namespace kvx::showfile
