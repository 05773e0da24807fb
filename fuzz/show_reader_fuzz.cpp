// Feeds arbitrary bytes to the show file reader: it must refuse or read them without a
// crash, a hang or an allocation the bytes do not justify, and a refused file must leave
// the show as it was.
#include "show/show_data.h"
#include "show/show_file_reader.h"
#include "show/startup.h"

#include <QByteArrayView>
#include <cstdint>
#include <cstdlib>

using namespace kvx;

namespace {

const ShowData &startShow()
{
    static const ShowData show = [] {
        ShowData s;
        Startup::initNewProgramShow(s, false);
        return s;
    }();
    return show;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ShowData show = startShow();
    ShowFileReader reader(show);
    const auto result
        = reader.readShow(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (result != ShowFileReader::Result::Loaded) {
        // Nothing but the format number may change when a file is refused.
        ShowData expected = startShow();
        expected.showFormatNumber = 0;
        if (!(show == expected))
            std::abort();
    }
    return 0;
}
