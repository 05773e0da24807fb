// Feeds arbitrary bytes to the version-2 show import: it must refuse or import them without
// a crash, a hang or an allocation the bytes do not justify, and a refused file must leave
// the show as it was.
#include "show/show_data.h"
#include "show/startup.h"
#include "show/version2_import.h"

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
    Version2Import importer(show);
    const auto result
        = importer.readShow(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (result != Version2Import::Result::Imported) {
        ShowData expected = startShow();
        expected.showFormatNumber = 0;
        if (!(show == expected))
            std::abort();
    }
    return 0;
}
