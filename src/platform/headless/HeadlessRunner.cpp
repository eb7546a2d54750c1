/*
 * Drives the engine frame by frame without a window, from scripted pointer input or from a replay.
 * press(), move() and release() only prepare the next input; the engine sees it when a step runs a
 * frame. Scripted and replayed frames both pass through feed(), which records the input if there
 * is a recorder, runs the frame and collects its audio commands.
 */
#include "headless/HeadlessRunner.h"

#include <cmath>

namespace rt {

HeadlessRunner::HeadlessRunner(HeadlessOptions options)
    : options_(options), engine_(options.engine) {
    engine_.setBuildsDrawList(options.buildsDrawList);
}

void HeadlessRunner::feed(const FrameInput& input) {
    if (recorder_) {
        recorder_->add({.input = input,
                        .screenWidth = engine_.screen().width(),
                        .screenHeight = engine_.screen().height(),
                        .wentToBackground = wentToBackground_});
    }
    wentToBackground_ = false;
    engine_.frame(input);
    const auto& commands = engine_.audio().commands();
    // Copied before the engine's list is cleared below, so each command is collected once.
    audio_.insert(audio_.end(), commands.begin(), commands.end());
    engine_.audio().clear();
}

void HeadlessRunner::runFrame(double seconds) {
    next_.seconds = seconds;
    // A press() and release() before the same step give one frame with both edges set and the
    // pointer not held.
    next_.pointerHeld = held_;
    feed(next_);
    // Edges last one frame; the position and the held state stay.
    next_.pointerWentDown = false;
    next_.pointerWentUp = false;
    next_.backKeyWentDown = false;
}

void HeadlessRunner::goToBackground() {
    engine_.goToBackground();
    // Kept until the next feed(), which records it with that frame.
    wentToBackground_ = true;
}

void HeadlessRunner::playFrame(const ReplayFrame& frame) {
    if (frame.wentToBackground) {
        goToBackground();
    }
    // The background trip and the size come before the input, matching how feed() records them.
    engine_.screen().setSize(frame.screenWidth, frame.screenHeight);
    feed(frame.input);
    // Scripted steps after a replay go on from where it left the pointer.
    next_.pointerPosition = frame.input.pointerPosition;
    held_ = frame.input.pointerHeld;
}

long HeadlessRunner::play(const Replay& replay, long maxFrames) {
    long played = 0;
    for (const ReplayFrame& frame : replay.frames) {
        // A negative maxFrames means no limit, while 0 plays nothing.
        if (engine_.quitRequested() || (maxFrames >= 0 && played >= maxFrames)) {
            break;
        }
        playFrame(frame);
        ++played;
    }
    return played;
}

void HeadlessRunner::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        runFrame(options_.stepSeconds);
    }
}

void HeadlessRunner::stepSeconds(double seconds) {
    const double start = engine_.time().time();
    // The small margin absorbs rounding: if ten steps of 0.1 add up to 0.9999999999999999, an
    // eleventh frame would otherwise run for 1.0.
    while (engine_.time().time() - start + 1e-9 < seconds) {
        runFrame(options_.stepSeconds);
    }
}

void HeadlessRunner::stepWith(double seconds) {
    runFrame(seconds);
}

void HeadlessRunner::press(Vec2 screen) {
    next_.pointerWentDown = true;
    next_.pointerPosition = screen;
    held_ = true;
}

void HeadlessRunner::move(Vec2 screen) {
    next_.pointerPosition = screen;
}

void HeadlessRunner::release() {
    next_.pointerWentUp = true;
    held_ = false;
}

Vec2 HeadlessRunner::toScreen(Vec2 world) {
    const Vec3 s = engine_.camera().worldToScreen({world.x, world.y, 0.0f});
    return {s.x, s.y};
}

} // namespace rt
