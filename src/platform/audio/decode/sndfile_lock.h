#pragma once
// libsndfile keeps the reason for a failed sf_open() in process-wide state, so opens
// (and the error look-ups after them) from the UI and feeder threads take this lock.
#include <mutex>

namespace kvx::audio {

std::mutex &sndfileOpenLock();

} // namespace kvx::audio
