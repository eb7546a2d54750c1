/*
 * Filters a whole buffer in place, with the filter state starting from zero on each call.
 */
#include "Filters.h"

#include "Render.h"

#include <cmath>
#include <stk/BiQuad.h>

namespace synth {

void removeDc(std::vector<double>& samples) {
    const double r = std::exp(-2.0 * M_PI * 10.0 / kSampleRate);
    double x1 = 0.0;
    double y1 = 0.0;
    for (double& s : samples) {
        y1 = s - x1 + r * y1;
        x1 = s;
        s = y1;
    }
}

// Two biquads.
void lowpass(std::vector<double>& samples, double hz) {
    double w = 2.0 * M_PI * hz / kSampleRate;
    double c = std::cos(w);
    // The sections need these two different Q values for a Butterworth response; with 0.7071 in
    // both, the level at hz would drop by 6 dB instead of 3.
    for (double q : {0.5412, 1.3066}) {
        double alpha = std::sin(w) / (2.0 * q);
        double a0 = 1.0 + alpha;
        stk::BiQuad f;
        f.setCoefficients((1.0 - c) / 2.0 / a0, (1.0 - c) / a0, (1.0 - c) / 2.0 / a0, -2.0 * c / a0,
                          (1.0 - alpha) / a0);
        for (double& s : samples) {
            s = f.tick(s);
        }
    }
}

} // namespace synth
