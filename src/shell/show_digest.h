#pragma once
// Whether the show in memory still is the show as it was opened or last saved: a digest of
// what its file would hold, compared with the one taken then. Leaves the show as it was.
// UI thread.
#include <QByteArray>

namespace kvx {

struct ShowData;

// SHA-1 of the show written as a show file, without the window layout record (the windows
// keep their open and loaded flags in it as they come and go, which is no change to the
// show) and without touching the show: what the writer fills in before writing is put back.
QByteArray showContentDigest(ShowData &show);

} // namespace kvx
