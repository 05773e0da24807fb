#pragma once
// Files read ahead on a thread of their own: opened, and filled from frame 0 by the
// feeder, before anyone asks for them. An open() of one takes it over, so the opening
// thread pays neither the decoder's open nor the first fill. UI thread; its own thread
// opens the files.
#include "platform/audio/decode/buffered_source_core.h"
#include "platform/audio/decode/file_stamp.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace kvx::audio {

class ReadAhead
{
public:
    using CorePtr = std::shared_ptr<BufferedFileSource::Core>;
    static constexpr size_t kMaxKept = 128;

    static ReadAhead &instance();
    ~ReadAhead();

    void want(std::vector<QString> paths, const BufferedSourceOptions &options);
    // `seen`: how the file looks now, when it is taken.
    CorePtr take(const QString &path, const BufferedSourceOptions &options,
                 FileStamp *seen = nullptr);
    bool waitIdle(int timeoutMs);
    size_t kept();

private:
    struct Kept
    {
        QString path;
        BufferedSourceOptions options;
        FileStamp stamp;
        CorePtr core;
    };

    ReadAhead();
    static bool same(const BufferedSourceOptions &a, const BufferedSourceOptions &b);
    // Only ordinary files are read ahead; anything else stamps as absent.
    static FileStamp stampOf(const QString &path);
    void run();

    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::thread m_thread;
    bool m_stop = false;
    std::vector<QString> m_wanted;
    BufferedSourceOptions m_options;
    uint64_t m_wantGen = 0;
    uint64_t m_doneGen = 0;
    std::vector<Kept> m_kept;
};

} // namespace kvx::audio
