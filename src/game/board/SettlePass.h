// The settle pass: once no fruit has been destroyed for a moment, the board closes its gaps and
// refills. Each resolution enables and arms it; every destruction re-arms it; it settles once and
// switches itself off. The board's own: it registers itself for the board's lock and re-arming.
#pragma once

#include "runtime/Component.h"
#include "runtime/Sequence.h"

class SettlePass : public rt::Component {
public:
    // Seconds left before the board settles.
    float secondsToSettle = 10.0f;
    // The settle has started since the countdown last ran.
    bool settling = false;

    // The wait between refreshing the score text and the fall.
    static constexpr double kSettleWait = 0.2;

protected:
    void onCreate() override;
    void onDestroy() override;
    void onFirstFrame() override;
    void onFrame() override;

private:
    rt::Sequence drop();
};
