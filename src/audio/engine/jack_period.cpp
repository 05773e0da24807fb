/*
 * Asks a running JACK server for a period through a short-lived client, which is closed again
 * whatever the outcome.
 */
#include "audio/engine/jack_period.h"

#include <jack/jack.h>

namespace kvx {

bool setJackPeriod(const audio::JackConfig &config, int frames)
{
    if (frames < kJackPeriodMin || frames > kJackPeriodMax)
        return false;
    jack_status_t status;
    // With no server running, the open fails instead of launching one.
    const auto options = jack_options_t(
        JackNoStartServer | (config.serverName.empty() ? JackNullOption : JackServerName));
    const std::string name = config.clientName + "-period";
    jack_client_t *client
        = jack_client_open(name.c_str(), options, &status, config.serverName.c_str());
    if (!client)
        return false;
    bool ok = jack_get_buffer_size(client) == jack_nframes_t(frames);
    // A server already at this period is left untouched; otherwise the size is read back, since
    // success alone is not taken as proof.
    if (!ok)
        ok = jack_set_buffer_size(client, jack_nframes_t(frames)) == 0
            && jack_get_buffer_size(client) == jack_nframes_t(frames);
    jack_client_close(client);
    return ok;
}

} // namespace kvx
