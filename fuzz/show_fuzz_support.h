#pragma once
// Shared by the show-file fuzz targets: reads arbitrary bytes into a new show and aborts
// when a refused file changed anything but the format number.
#include "show/show_data.h"
#include "show/startup.h"

#include <QByteArrayView>
#include <cstdint>
#include <cstdlib>

namespace kvx::fuzz {

inline const ShowData &startShow()
{
    static const ShowData show = [] {
        ShowData s;
        Startup::initNewProgramShow(s, false);
        return s;
    }();
    return show;
}

// `Reader` is constructed on the show and has readShow(bytes) returning `accepted` on
// success.
template<typename Reader, typename Result>
int readAndCheck(const uint8_t *data, size_t size, Result accepted)
{
    ShowData show = startShow();
    Reader reader(show);
    const Result result
        = reader.readShow(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (result != accepted) {
        ShowData expected = startShow();
        expected.showFormatNumber = 0;
        if (!(show == expected))
            std::abort();
    }
    return 0;
}

} // namespace kvx::fuzz
