#pragma once
// The files of the last GO that opened them together, until its open() calls take them
// (UI thread; the opening threads work on the items). Each file is opened by whoever gets
// to it first: an opening thread, or open() itself when no thread has yet; an opening
// thread gives it its first fill, or open() when the threads' fills went by it. open()
// never waits for a thread: while the file it wants is being opened, it opens the next
// ones nobody has started on, which it wants next, and a file whose thread is held up past
// those is opened again.
#include "platform/audio/decode/buffered_source_core.h"
#include "platform/audio/decode/file_stamp.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace kvx::audio {

class OpenedTogether
{
public:
    using CorePtr = std::shared_ptr<BufferedFileSource::Core>;

    static OpenedTogether &instance();
    ~OpenedTogether();

    void open(std::vector<QString> paths, const BufferedSourceOptions &options);
    // A core the feeder fills (or is about to), or null: open() then opens the file
    // itself, which says why it does not open.
    CorePtr take(const QString &path, const BufferedSourceOptions &options);
    // How the file the next take() of `path` takes looked when it was opened, if it is
    // open by now.
    bool stampOf(const QString &path, FileStamp &stamp) const;
    size_t held() const;
    bool waitSettled(int timeoutMs) const;
    void letGoAll();

private:
    OpenedTogether();

    enum State : int { Waiting, Opening, Open, Failed, Dropped };
    struct Item
    {
        QString path;
        std::atomic<int> state { Waiting };
        // Set by whoever opened it, before the state says Open: one for open() to take, one
        // for whoever gives it its first fill.
        CorePtr core;
        CorePtr toFill;
        FileStamp stamp; // as the file looked when it was opened
        std::atomic<bool> fillClaimed { false };
        std::atomic<bool> visited { false }; // the opening threads' fills went by it
        bool taken = false; // UI thread
    };
    struct Batch
    {
        explicit Batch(size_t count)
            : items(count)
        {
        }
        BufferedSourceOptions options;
        std::vector<Item> items;
        static constexpr size_t kNone = size_t(-1);
        std::atomic<size_t> taking { kNone }; // the item open() took last
        bool posted = false;
        // Items filled, or found not to open (for tests).
        std::atomic<size_t> settled { 0 };
        std::mutex mutex;
        std::condition_variable settledCv;
    };

    // Opens the item if nobody has started on it: false when somebody had. Open, it is for
    // open() to take and for an opening thread to fill.
    static bool claimAndOpen(Batch &batch, Item &item, bool worker);
    // The first frames of an open item, once: on an opening thread (`worker`), beside the
    // others' (on the one feeder thread the first fills of a GO of many players would come
    // one after another); or on the UI thread, for one open() opened after the threads'
    // fills went by, and for those taken that no thread has filled when the GO is done.
    static void fill(Batch &batch, Item &item, bool worker);
    // Its first frames here, then the feeder's. Not left to the feeder on the UI thread
    // either: the GO's start waits for them, and the feeder, woken from its sleep, can take
    // longer than the fill (a few thousand frames).
    static void fillAndFeed(CorePtr core);
    // `notify`: from an opening thread (the UI thread never takes the lock).
    static void settle(Batch &batch, bool notify);
    // Opening thread: item `k` of the headers, the order in which open() wants them, then
    // the first fills (k - count), which come after every header has been read.
    static void visit(Batch &batch, size_t k);
    // open(), for an item nobody has started on: opened here, and filled by an opening
    // thread on its way through the fills, or by the feeder when they went by it.
    static void openHere(Batch &batch, Item &item);

    std::shared_ptr<Batch> m_batch;
};

} // namespace kvx::audio
