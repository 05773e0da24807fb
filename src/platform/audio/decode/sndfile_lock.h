#pragma once
// libsndfile keeps the reason for a failed sf_open() in process-wide state, so opens
// (and the error look-ups after them) from the UI and feeder threads take this lock.
// A successful open leaves that state alone: opens of many files at once share the lock
// and look up no reason (a failed one is opened again alone for it).
#include <shared_mutex>

namespace kvx::audio {

std::shared_mutex &sndfileOpenLock();

} // namespace kvx::audio
