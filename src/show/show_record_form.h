#pragma once
// Which layout a record takes in the file: the current one; the one of formats 1370 and
// 1380 (routing and player records with outputs 0..32 only, default routings without their
// last two members); or the one of version-2 shows (cues, MIDI and MSC events and hot
// buttons that end earlier). Plain values; any thread.
#include <cstddef>

namespace kvx::showfile {

enum class RecordForm { Current, Legacy, Version2 };

constexpr std::size_t outputCount(RecordForm form)
{
    return form == RecordForm::Legacy ? 33 : 65;
}

} // namespace kvx::showfile
