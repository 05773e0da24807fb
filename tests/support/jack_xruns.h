#pragma once
// A plain client on a test's JACK server that counts the xruns the server reports. A
// client that misses its cycle on an overloaded machine loses that cycle's MIDI; a JACK
// test whose input went missing while the server reported an xrun may run its case again.
#include <gtest/gtest.h>
#include <jack/jack.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <string>

namespace kvx::test {

class JackXrunCounter
{
public:
    explicit JackXrunCounter(const std::string &server)
    {
        jack_status_t status;
        m_client = jack_client_open("kvx-xruns", jack_options_t(JackNoStartServer | JackServerName),
                                    &status, server.c_str());
        if (!m_client)
            return;
        jack_set_xrun_callback(m_client, &JackXrunCounter::onXrun, this);
        jack_activate(m_client);
    }
    ~JackXrunCounter()
    {
        if (m_client) {
            jack_deactivate(m_client);
            jack_client_close(m_client);
        }
    }
    JackXrunCounter(const JackXrunCounter &) = delete;
    JackXrunCounter &operator=(const JackXrunCounter &) = delete;

    int count() const { return m_count.load(); }

private:
    static int onXrun(void *self)
    {
        static_cast<JackXrunCounter *>(self)->m_count.fetch_add(1);
        return 0;
    }

    jack_client_t *m_client = nullptr;
    std::atomic<int> m_count { 0 };
};

// Runs `step` (true: it went as expected) `attempts` times at most: a run that went otherwise
// is repeated only when the server reported an xrun meanwhile, after `settle` (a listener
// drained, say). True when a run went as expected.
inline bool retriedOnXruns(const JackXrunCounter &xruns, int attempts,
                           const std::function<bool()> &step,
                           const std::function<void()> &settle = {})
{
    for (int attempt = 1;; ++attempt) {
        const int before = xruns.count();
        if (step())
            return true;
        if (attempt >= attempts || xruns.count() == before || ::testing::Test::HasFatalFailure())
            return false;
        std::printf("a message went missing while the server reported an xrun: run again\n");
        if (settle)
            settle();
    }
}

} // namespace kvx::test
