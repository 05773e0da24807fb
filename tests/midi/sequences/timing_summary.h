#pragma once
// Mean, 99th percentile and maximum of a list of timing errors (ms), for the printed
// figures of the JACK tests and the send-timing benchmark.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace kvx::test {

struct TimingSummary
{
    std::size_t count = 0;
    double mean = 0;
    double p99 = 0;
    double max = 0;
};

inline TimingSummary summarize(std::vector<double> errors)
{
    TimingSummary s;
    s.count = errors.size();
    if (errors.empty())
        return s;
    std::sort(errors.begin(), errors.end());
    double sum = 0;
    for (double e : errors)
        sum += e;
    s.mean = sum / double(errors.size());
    s.p99 = errors[std::min(errors.size() - 1, errors.size() * 99 / 100)];
    s.max = errors.back();
    return s;
}

} // namespace kvx::test
