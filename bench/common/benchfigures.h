#ifndef BENCHFIGURES_H
#define BENCHFIGURES_H

// What the benchmarks share: the median of a figure's samples (of three
// runs in one run of a benchmark, so that one slow sample on a shared
// machine does not decide a verdict), and the verdicts on their goals.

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

// The verdicts on a benchmark's goals, "met" or "missed" as each goal's
// line prints it; a benchmark that missed one ends with exitCode() 1.
class Goals
{
public:
    const char *atMost(double figure, double goal) { return verdict(figure <= goal); }
    const char *atLeast(double figure, double goal) { return verdict(figure >= goal); }
    int exitCode() const { return m_missed ? 1 : 0; }

private:
    const char *verdict(bool met)
    {
        if (!met)
            ++m_missed;
        return met ? "met" : "missed";
    }

    int m_missed = 0;
};

} // namespace benchfigures

#endif
