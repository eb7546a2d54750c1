// The replay reader's fuzz check, shared by fuzz/replay_reader_fuzz.cpp and the test that runs
// every seed and kept regression (tests/runtime/replay_file_test.cpp).
//
// The check: reading any bytes never crashes and logs at most one line; a file is rejected only
// with that line, and a cut-off last line is dropped only with it. What was read, written again
// by the recorder, reads back silently with every number bit for bit the same.
#pragma once

#include "runtime/Log.h"
#include "runtime/Replay.h"
#include "runtime/ReplayRecorder.h"

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace rt::fuzzing {

inline bool sameBits(const FrameInput& a, const FrameInput& b) {
    return std::bit_cast<std::uint64_t>(a.seconds) == std::bit_cast<std::uint64_t>(b.seconds) &&
           std::bit_cast<std::uint32_t>(a.pointerPosition.x) ==
               std::bit_cast<std::uint32_t>(b.pointerPosition.x) &&
           std::bit_cast<std::uint32_t>(a.pointerPosition.y) ==
               std::bit_cast<std::uint32_t>(b.pointerPosition.y) &&
           a.pointerWentDown == b.pointerWentDown && a.pointerWentUp == b.pointerWentUp &&
           a.pointerHeld == b.pointerHeld && a.backKeyWentDown == b.backKeyWentDown;
}

// Same header and frames, every number compared bit for bit.
inline bool sameBits(const Replay& a, const Replay& b) {
    if (!(a.header == b.header) || a.frames.size() != b.frames.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.frames.size(); ++i) {
        const ReplayFrame& x = a.frames[i];
        const ReplayFrame& y = b.frames[i];
        if (!sameBits(x.input, y.input) || x.screenWidth != y.screenWidth ||
            x.screenHeight != y.screenHeight || x.wentToBackground != y.wentToBackground) {
            return false;
        }
    }
    return true;
}

// The replay as the recorder writes it.
inline std::string writeReplay(const Replay& replay) {
    char* bytes = nullptr;
    std::size_t size = 0;
    std::FILE* out = ::open_memstream(&bytes, &size);
    if (!out) {
        return {};
    }
    {
        ReplayRecorder recorder(out, "memory", replay.header);
        for (const ReplayFrame& frame : replay.frames) {
            recorder.add(frame);
        }
    }
    std::fclose(out);
    std::string text(bytes, size);
    std::free(bytes);
    return text;
}

// Empty if the input passes, else what went wrong.
inline std::string checkReplayInput(std::string_view input) {
    LogCapture capture;
    const std::optional<Replay> first = parseReplay(input, "input");
    const std::size_t logged = capture.lines().size();
    if (logged > 1) {
        return "reading logged " + std::to_string(logged) + " lines";
    }
    if (!first) {
        return logged == 1 ? "" : "a rejected file logged nothing";
    }
    const bool cutOff = !input.empty() && input.back() != '\n';
    if (cutOff != (logged == 1)) {
        return cutOff ? "a cut-off line was dropped silently" : "a whole file logged a line";
    }
    capture.clear();
    const std::optional<Replay> second = parseReplay(writeReplay(*first), "rewritten");
    if (!capture.lines().empty()) {
        return "reading the rewritten replay logged: " + capture.lines().front();
    }
    if (!second || !sameBits(*first, *second)) {
        return "the replay changed across writing and reading";
    }
    return {};
}

} // namespace rt::fuzzing
