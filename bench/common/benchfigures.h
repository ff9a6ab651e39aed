#ifndef BENCHFIGURES_H
#define BENCHFIGURES_H

// What the benchmarks share: the median of a figure's samples (of three
// runs in one run of a benchmark, so that one slow sample on a shared
// machine does not decide a verdict).

#include <algorithm>
#include <vector>

namespace benchfigures {

inline double median(std::vector<double> samples)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

} // namespace benchfigures

#endif
