/*
 * Stamps a path with one stat; an empty or failing path gives exists false.
 */
#include "platform/audio/decode/file_stamp.h"

#include <QFile>

#include <sys/stat.h>

namespace kvx {

FileStamp FileStamp::of(const QString &path)
{
    struct stat st;
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    // 2 s and 5 ns become 2000000005.
    return { true, S_ISREG(st.st_mode), int64_t(st.st_size),
             int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec };
}

} // namespace kvx
