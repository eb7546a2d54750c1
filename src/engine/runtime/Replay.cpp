/*
 * Turns the text of a recorded run into a header and a list of frames, or logs one line saying
 * where and why it is refused. readReplay() loads the file and hands it to parseReplay(), which
 * walks it line by line: the first lines go to headerLine(), the rest to frameLine(). Both split a
 * line with Words and answer with a fault text, or null when it is good. Screen sizes carry over
 * from the header to the first frame and then from frame to frame.
 */
#include "runtime/Replay.h"

#include "runtime/FileIo.h"
#include "runtime/Log.h"
#include "runtime/NumberText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>

namespace rt {

namespace {

// A line split at runs of spaces; more words than any line has is a fault of its own.
struct Words {
    static constexpr std::size_t kMax = 8;
    std::array<std::string_view, kMax> word{};
    std::size_t count = 0;
    bool tooMany = false;

    // The words are views into the line, so the text behind it must outlive this object. Leading,
    // trailing and repeated spaces yield no empty words, and a blank line has a count of 0.
    explicit Words(std::string_view line) {
        std::size_t i = 0;
        while (i < line.size()) {
            if (line[i] == ' ') {
                ++i;
                continue;
            }
            // The last word has no space after it: find() then gives npos, and min() brings that
            // back to the line's end.
            const std::size_t end = std::min(line.find(' ', i), line.size());
            if (count == kMax) {
                tooMany = true;
                return;
            }
            word[count++] = line.substr(i, end - i);
            i = end;
        }
    }
};

// Whole-word numbers only: "12x", "" and out-of-range values are faults.
template <typename T>
bool number(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = numberFromChars(text.data(), end, out);
    // Comparing ptr with end is what refuses trailing characters: "12x" parses as 12 but stops one
    // short of the end.
    if (ec != std::errc() || ptr != end || text.empty()) {
        return false;
    }
    // Infinity and NaN count as faults too, so no such value reaches a frame's time or pointer
    // position.
    if constexpr (std::is_floating_point_v<T>) {
        return std::isfinite(out);
    }
    return true;
}

bool screenSide(std::string_view text, int& out) {
    return number(text, out) && out > 0 && out <= kReplayMaxScreenSide;
}

// Only ever sets fields to true, so `f` must arrive with its flags cleared; a bare "-" leaves them
// so.
bool flags(std::string_view text, ReplayFrame& f) {
    if (text == "-") {
        return true;
    }
    std::size_t next = 0; // letters must keep their order, each at most once
    for (const char c : text) {
        // Searching from `next` enforces the order. With the letters DUHBG, "DH" finds D at 0 and
        // H at 2; in "HD" the search for D starts at 3 and fails, as does the second D of "DD".
        const std::size_t at = kReplayFlagLetters.find(c, next);
        if (at == std::string_view::npos) {
            return false;
        }
        next = at + 1;
        switch (c) {
        case 'D':
            f.input.pointerWentDown = true;
            break;
        case 'U':
            f.input.pointerWentUp = true;
            break;
        case 'H':
            f.input.pointerHeld = true;
            break;
        case 'B':
            f.input.backKeyWentDown = true;
            break;
        // Only G is left here, since a character outside kReplayFlagLetters has already been
        // refused.
        default:
            f.wentToBackground = true;
            break;
        }
    }
    return !text.empty();
}

// Empty when the line is a frame; else what is wrong with it. `f` arrives holding the previous
// frame's screen size.
const char* frameLine(std::string_view line, ReplayFrame& f) {
    const Words w(line);
    if (w.tooMany || (w.count != 4 && w.count != 7)) {
        return "a frame is \"SECONDS FLAGS X Y\" with an optional \"screen W H\"";
    }
    if (!number(w.word[0], f.input.seconds)) {
        return "the frame's seconds are not a finite number";
    }
    if (!flags(w.word[1], f)) {
        return "the flags are not \"-\" or letters of DUHBG in that order";
    }
    if (!number(w.word[2], f.input.pointerPosition.x) ||
        !number(w.word[3], f.input.pointerPosition.y)) {
        return "the pointer position is not two finite numbers";
    }
    // A frame of four words skips this and keeps the size it arrived with; one of seven replaces
    // it, and later frames inherit the new size.
    if (w.count == 7 && (w.word[4] != "screen" || !screenSide(w.word[5], f.screenWidth) ||
                         !screenSide(w.word[6], f.screenHeight))) {
        return "the screen size is not \"screen W H\" with sides from 1 to 16384";
    }
    return nullptr;
}

// Header line `index` (0 = the version line), or the reason it is wrong.
const char* headerLine(std::size_t index, std::string_view line, ReplayHeader& h, int& version) {
    const Words w(line);
    // `values` leaves out the key itself, so "screen W H" is checked with 2 and needs three words.
    auto is = [&](std::string_view key, std::size_t values) {
        return !w.tooMany && w.count == values + 1 && w.word[0] == key;
    };
    switch (index) {
    case 0:
        if (!is("OrchardReplay", 1) || !number(w.word[1], version)) {
            return "not a replay: the first line is not \"OrchardReplay VERSION\"";
        }
        return nullptr;
    case 1:
        return is("seed", 1) && number(w.word[1], h.seed) ? nullptr : "expected \"seed N\"";
    case 2:
        return is("level", 1) && number(w.word[1], h.level) ? nullptr : "expected \"level N\"";
    case 3:
        return is("FT", 1) && number(w.word[1], h.firstTimeFlag) ? nullptr : "expected \"FT N\"";
    default:
        return is("screen", 2) && screenSide(w.word[1], h.screenWidth) &&
                       screenSide(w.word[2], h.screenHeight)
                   ? nullptr
                   : "expected \"screen W H\" with sides from 1 to 16384";
    }
}

// Must match the cases of headerLine(), whose default case takes the last header line, index 4.
constexpr std::size_t kHeaderLines = 5;

} // namespace

std::optional<Replay> parseReplay(std::string_view text, std::string_view name) {
    auto reject = [&](std::size_t line, std::string_view what) {
        log("The replay " + std::string(name) + " is not played: line " + std::to_string(line) +
            ": " + std::string(what));
        return std::nullopt;
    };
    Replay replay;
    int version = 0;
    // Counts from 1 and is raised before a line is looked at, so faults name the line as a text
    // editor shows it.
    std::size_t lineNumber = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t newline = text.find('\n', pos);
        ++lineNumber;
        if (newline == std::string_view::npos) {
            // The recorder ends every line, so this one was being written when the run stopped.
            if (lineNumber <= kHeaderLines) {
                return reject(lineNumber, "the header is cut off");
            }
            // The partial line is dropped without being parsed, because it could still look valid:
            // "0.016 - 12 345" cut to "0.016 - 12 34" would put the pointer in the wrong place.
            log("The replay " + std::string(name) + " ends in a cut-off line " +
                std::to_string(lineNumber) + "; it is dropped and the " +
                std::to_string(replay.frames.size()) + " frames before it are played");
            return replay;
        }
        const std::string_view line = text.substr(pos, newline - pos);
        pos = newline + 1;
        if (lineNumber <= kHeaderLines) {
            if (const char* fault = headerLine(lineNumber - 1, line, replay.header, version)) {
                return reject(lineNumber, fault);
            }
            // Runs after every header line, but the first one sets `version`, so another version
            // is refused there, before the rest of its header is judged by this version's rules.
            if (version != kReplayVersion) {
                return reject(lineNumber, "version " + std::to_string(version) +
                                              ", but this build plays version " +
                                              std::to_string(kReplayVersion));
            }
            continue;
        }
        // A new frame starts with its flags clear and takes only the screen size from the one
        // before, or from the header if it is the first.
        ReplayFrame frame;
        if (replay.frames.empty()) {
            frame.screenWidth = replay.header.screenWidth;
            frame.screenHeight = replay.header.screenHeight;
        } else {
            frame.screenWidth = replay.frames.back().screenWidth;
            frame.screenHeight = replay.frames.back().screenHeight;
        }
        if (const char* fault = frameLine(line, frame)) {
            return reject(lineNumber, fault);
        }
        // Checked before the push, so exactly kReplayMaxFrames frames are accepted and the next
        // one refuses the whole replay.
        if (replay.frames.size() == kReplayMaxFrames) {
            return reject(lineNumber, "more than " + std::to_string(kReplayMaxFrames) +
                                          " frames, more than any run records");
        }
        replay.frames.push_back(frame);
    }
    if (lineNumber < kHeaderLines) {
        return reject(lineNumber + 1, lineNumber == 0 ? "the file is empty" : "the header ends");
    }
    return replay;
}

// The size limit goes to the read itself, and a read error is logged here because parseReplay()
// never sees it.
std::optional<Replay> readReplay(const std::filesystem::path& path) {
    std::string text;
    if (const std::error_code ec = posixFileIo().readFile(path.string(), text, kReplayMaxBytes)) {
        log("The replay " + path.string() + " cannot be read: " + ec.message());
        return std::nullopt;
    }
    return parseReplay(text, path.string());
}

} // namespace rt
