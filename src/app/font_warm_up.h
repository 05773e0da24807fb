#pragma once
// Fontconfig reads its configuration and font caches the first time text is laid out,
// which would be the splash's. A worker does that while the Qt application is being made,
// and is joined before any text is drawn; Qt's own initialisation then finds it done.
// Fontconfig is thread-safe, should Qt reach it meanwhile.
#include <fontconfig/fontconfig.h>

#include <thread>

namespace kvx {

class FontConfigWarmUp
{
public:
    FontConfigWarmUp()
        : m_worker([] { FcInit(); })
    {
    }
    ~FontConfigWarmUp() { join(); }
    FontConfigWarmUp(const FontConfigWarmUp &) = delete;
    FontConfigWarmUp &operator=(const FontConfigWarmUp &) = delete;

    void join()
    {
        if (m_worker.joinable())
            m_worker.join();
    }

private:
    std::thread m_worker;
};

} // namespace kvx
