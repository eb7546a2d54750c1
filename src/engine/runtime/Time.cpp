#include "runtime/Time.h"

#include <algorithm>

namespace rt {

int Time::advance(double rawSeconds) {
    delta_ = std::clamp(rawSeconds, 0.0, kMaxFrameSeconds);
    time_ += delta_;
    ++frame_;

    recent_[recentNext_] = delta_;
    recentNext_ = (recentNext_ + 1) % recent_.size();
    recentCount_ = std::min(recentCount_ + 1, recent_.size());
    double sum = 0.0;
    for (std::size_t i = 0; i < recentCount_; ++i) {
        sum += recent_[i];
    }
    smooth_ = sum / static_cast<double>(recentCount_);

    fixedAccumulator_ += delta_;
    int steps = 0;
    // The small allowance keeps exact multiples (1/50 s frames) from losing a step to rounding.
    while (fixedAccumulator_ + 1e-9 >= kFixedStepSeconds) {
        fixedAccumulator_ -= kFixedStepSeconds;
        ++steps;
    }
    return steps;
}

} // namespace rt
