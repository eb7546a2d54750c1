// What the player is told when their progress cannot be saved (a full disk, no inodes left, a
// folder that cannot be written, a file size limit): once, on standard error and on the screen,
// where a strip across the top of the screen says why for a few seconds in front of everything.
// The log alone would not do: it is written to the same folder, and fails the same way.
//
// The store calls failed() after each save that failed; a save that succeeds ends the failure,
// so a later one is told again. Main thread only.
#pragma once

#include "runtime/Math.h"

#include <string>
#include <string_view>
#include <system_error>

namespace rt {

class DrawList;

class SaveNotice {
public:
    // Seconds of game time the strip stays up.
    static constexpr double kShownSeconds = 6.0;

    // `path`: the store's file, for the line on standard error; `now`: the game's time.
    void failed(std::error_code cause, std::string_view path, double now);
    void saved() { failing_ = false; }

    bool shown(double now) const { return shownAt_ >= 0.0 && now - shownAt_ < kShownSeconds; }
    const std::string& text() const { return text_; }
    // The strip, added at the end of the draw list when shown.
    void draw(DrawList& list, int screenWidth, int screenHeight, double now) const;

    // "the disk is full", "its folder cannot be written", ...: the cause in a player's words,
    // short enough for one line of the strip.
    static std::string reason(std::error_code cause);

private:
    bool failing_ = false;
    double shownAt_ = -1.0;
    std::string text_;
};

} // namespace rt
