#include "Limiter.h"

#include "Render.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace synth {

namespace {

constexpr long kLookAhead = kSampleRate / 500; // 2 ms
constexpr double kReleaseSeconds = 0.06;

// The value at i of a sequence padded by `pad` on both sides.
double padded(const std::vector<double>& v, long i, bool looped) {
    long n = static_cast<long>(v.size());
    if (i >= 0 && i < n) {
        return v[i];
    }
    return looped ? v[((i % n) + n) % n] : 1.0;
}

} // namespace

void limitPeaks(std::vector<double>& left, std::vector<double>& right, double ceiling,
                bool looped) {
    const long n = static_cast<long>(left.size());
    const long a = kLookAhead;
    if (n == 0) {
        return;
    }
    // The gain each sample needs on its own.
    std::vector<double> need(n);
    for (long i = 0; i < n; ++i) {
        double peak = std::max(std::abs(left[i]), std::abs(right[i]));
        need[i] = peak > ceiling ? ceiling / peak : 1.0;
    }
    // Minimum over [i - a, i + a], then its mean over the same window: smooth, and still no
    // more than the need of any sample in the window.
    std::vector<double> lowest(n + 2 * a);
    std::deque<long> window;
    for (long j = -2 * a; j < n + 2 * a; ++j) {
        while (!window.empty() && padded(need, window.back(), looped) >= padded(need, j, looped)) {
            window.pop_back();
        }
        window.push_back(j);
        long centre = j - a;
        while (window.front() < centre - a) {
            window.pop_front();
        }
        if (centre >= -a && centre < n + a) {
            lowest[centre + a] = padded(need, window.front(), looped);
        }
    }
    std::vector<double> smooth(n);
    double sum = 0.0;
    for (long k = 0; k < 2 * a + 1; ++k) {
        sum += lowest[k];
    }
    for (long i = 0; i < n; ++i) {
        smooth[i] = sum / (2 * a + 1);
        if (i + 1 < n) {
            sum += lowest[i + 2 * a + 1] - lowest[i];
        }
    }
    // Slow recovery; a loop runs twice so that its start continues from its end.
    const double recover = 1.0 - std::exp(-1.0 / (kReleaseSeconds * kSampleRate));
    double g = 1.0;
    for (int pass = looped ? 0 : 1; pass < 2; ++pass) {
        for (long i = 0; i < n; ++i) {
            g = smooth[i] < g ? smooth[i] : g + (smooth[i] - g) * recover;
            if (pass == 1) {
                left[i] *= g;
                right[i] *= g;
            }
        }
    }
}

} // namespace synth
