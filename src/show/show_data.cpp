#include "show/show_data.h"

#include "show/startup.h"

namespace kvx {

ShowData &showData()
{
    // A new show from the first moment, so that anything that saves it before the start-up
    // initialises it again (a signal's recovery backup during start-up) writes a valid show.
    static ShowData data = [] {
        ShowData show;
        Startup::initNewProgramShow(show, false);
        return show;
    }();
    return data;
}

} // namespace kvx
