// Game time. The frame duration is the wall-clock interval capped at 1/3 s, so a stall or a
// suspended process never jumps the game; a smoothed duration (mean of the last 8 frames) sits
// beside it for motion that should not jitter. Fixed steps run at 50 per second of game time.
#pragma once

#include <array>
#include <cstdint>

namespace rt {

class Time {
public:
    static constexpr double kMaxFrameSeconds = 1.0 / 3.0;
    static constexpr double kFixedStepSeconds = 1.0 / 50.0;

    // Seconds of the last frame, capped.
    float deltaTime() const { return static_cast<float>(delta_); }
    double deltaSeconds() const { return delta_; }
    float smoothDeltaTime() const { return static_cast<float>(smooth_); }
    // Game time since start: the sum of the capped frame durations.
    double time() const { return time_; }
    std::uint64_t frameCount() const { return frame_; }
    float fixedDeltaTime() const { return static_cast<float>(kFixedStepSeconds); }

    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // The engine calls this once at the start of each frame; returns the fixed steps now due.
    int advance(double rawSeconds);

private:
    double delta_ = 0.0;
    double smooth_ = 0.0;
    double time_ = 0.0;
    double fixedAccumulator_ = 0.0;
    std::uint64_t frame_ = 0;
    int targetFrameRate_ = 60;
    std::array<double, 8> recent_{};
    std::size_t recentCount_ = 0;
    std::size_t recentNext_ = 0;
};

} // namespace rt
