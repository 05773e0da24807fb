#include "platform/audio/decode/opened_together.h"

#include "platform/audio/decode/open_workers.h"
#include "platform/audio/decode/read_ahead.h"

#include <chrono>

namespace kvx::audio {

OpenedTogether &OpenedTogether::instance()
{
    static OpenedTogether opened;
    return opened;
}

OpenedTogether::OpenedTogether()
{
    ReadAhead::instance(); // made first, so they outlive us
}

OpenedTogether::~OpenedTogether()
{
    letGoAll();
}

void OpenedTogether::open(std::vector<QString> paths, const BufferedSourceOptions &options)
{
    letGoAll();
    if (paths.empty())
        return;
    auto batch = std::make_shared<Batch>(paths.size());
    batch->options = options;
    bool toOpen = false;
    for (size_t i = 0; i < paths.size(); ++i) {
        Item &item = batch->items[i];
        item.path = std::move(paths[i]);
        // Those read ahead are taken over as they are.
        if ((item.core = ReadAhead::instance().take(item.path, options, &item.stamp))) {
            item.state.store(Open);
            item.fillClaimed.store(true);
            ++batch->settled;
        } else {
            toOpen = true;
        }
    }
    m_batch = batch;
    batch->posted = toOpen;
    if (toOpen)
        OpenWorkers::instance().post(2 * batch->items.size(),
                                     [batch](size_t k) { visit(*batch, k); });
}

OpenedTogether::CorePtr OpenedTogether::take(const QString &path,
                                             const BufferedSourceOptions &options)
{
    if (!m_batch || m_batch->options.bufferMs != options.bufferMs
        || m_batch->options.outputRate != options.outputRate)
        return nullptr;
    Batch &batch = *m_batch;
    for (size_t i = 0; i < batch.items.size(); ++i) {
        Item &item = batch.items[i];
        if (item.taken || item.path != path)
            continue;
        item.taken = true;
        batch.taking.store(i);
        openHere(batch, item);
        for (size_t j = i + 1; j < batch.items.size() && item.state.load() == Opening; ++j)
            openHere(batch, batch.items[j]);
        int state = item.state.load(std::memory_order_acquire);
        if (state == Opening && item.state.compare_exchange_strong(state, Dropped)) {
            settle(batch, false);
            CorePtr core = openCore(path, options, nullptr, true);
            if (core)
                fillAndFeed(core);
            return core;
        }
        return state == Open ? std::move(item.core) : nullptr;
    }
    return nullptr;
}

bool OpenedTogether::stampOf(const QString &path, FileStamp &stamp) const
{
    if (m_batch)
        for (const Item &item : m_batch->items)
            if (!item.taken && item.path == path) {
                if (item.state.load(std::memory_order_acquire) != Open)
                    return false;
                stamp = item.stamp;
                return true;
            }
    return false;
}

size_t OpenedTogether::held() const
{
    size_t n = 0;
    if (m_batch)
        for (const Item &item : m_batch->items)
            n += !item.taken && item.state.load() <= Open;
    return n;
}

bool OpenedTogether::waitSettled(int timeoutMs) const
{
    if (!m_batch || !m_batch->posted)
        return true;
    Batch &b = *m_batch;
    std::unique_lock lock(b.mutex);
    return b.settledCv.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                [&b] { return b.settled.load() == b.items.size(); });
}

void OpenedTogether::letGoAll()
{
    if (!m_batch)
        return;
    for (Item &item : m_batch->items) {
        if (item.taken) {
            // Taken, and no thread has filled it yet: the GO's start waits for it, and
            // a thread that has not woken by now can take longer than the fill.
            if (item.state.load() == Open)
                fill(*m_batch, item, false);
            continue;
        }
        // Not started: nobody will. Being opened: its thread lets it go.
        int state = Waiting;
        if (item.state.compare_exchange_strong(state, Dropped)
            || (state == Opening && item.state.compare_exchange_strong(state, Dropped)))
            continue;
        if (state == Open) {
            letGo(item.core);
            item.core.reset();
        }
    }
    m_batch.reset();
}

bool OpenedTogether::claimAndOpen(Batch &batch, Item &item, bool worker)
{
    int state = Waiting;
    if (!item.state.compare_exchange_strong(state, Opening))
        return false;
    // One look at the file for the GO's checks, which would otherwise take it themselves.
    item.stamp = FileStamp::of(item.path);
    // A file that fails here is opened again by open(), which says why.
    CorePtr core = openCore(item.path, batch.options, nullptr, true);
    state = Opening;
    if (!core) {
        if (item.state.compare_exchange_strong(state, Failed))
            settle(batch, worker);
        return true;
    }
    item.core = core;
    item.toFill = core;
    if (!item.state.compare_exchange_strong(state, Open)) {
        // Let go of meanwhile: by the next GO, or by an open() that did not wait.
        item.core.reset();
        item.toFill.reset();
    }
    return true;
}

void OpenedTogether::fill(Batch &batch, Item &item, bool worker)
{
    if (item.fillClaimed.exchange(true))
        return;
    fillAndFeed(std::move(item.toFill));
    settle(batch, worker);
}

void OpenedTogether::fillAndFeed(CorePtr core)
{
    if (core->closed.load())
        return;
    core->fillFirst();
    {
        std::lock_guard lock(core->waitMutex);
        core->waitCv.notify_all();
    }
    FileFeeder::instance().add(core);
    // Its source was closed, or the GO let go of it, while it was filled.
    if (core->closed.load())
        FileFeeder::instance().remove(core.get());
}

void OpenedTogether::settle(Batch &batch, bool notify)
{
    ++batch.settled;
    if (notify) {
        std::lock_guard lock(batch.mutex);
        batch.settledCv.notify_all();
    }
}

void OpenedTogether::visit(Batch &batch, size_t k)
{
    const size_t count = batch.items.size();
    Item &item = batch.items[k % count];
    if (k < count) {
        // open() takes it next, and would find it half open: left to open().
        const size_t taking = batch.taking.load();
        if (taking != Batch::kNone && k <= taking + 1)
            return;
        // Opened here after the fills went by it: filled here too.
        if (claimAndOpen(batch, item, true) && item.visited.load() && item.state.load() == Open)
            fill(batch, item, true);
    } else {
        // Whoever opens it after this sees the mark, or this sees it open (both are
        // sequentially consistent): one of the two fills it.
        item.visited.store(true);
        if (item.state.load() == Open)
            fill(batch, item, true);
    }
}

void OpenedTogether::openHere(Batch &batch, Item &item)
{
    if (claimAndOpen(batch, item, false) && item.visited.load() && item.state.load() == Open)
        fill(batch, item, false);
}

} // namespace kvx::audio
