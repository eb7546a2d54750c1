/*
 * Formats each frame as one text line and sends it to one of two destinations, a WholeFileWriter
 * or a stream the caller owns; put() and flush() hide which. The constructors write the header,
 * which also sets the screen size add() compares frames with. The first failure latches failed_,
 * after which add() does nothing and finish() answers false.
 */
#include "runtime/ReplayRecorder.h"

#include "runtime/Log.h"
#include "runtime/NumberText.h"

#include <cerrno>
#include <charconv>
#include <cinttypes>
#include <cstring>

namespace rt {

namespace {

// One frame line, built on the stack. The longest line is 24 + 1 + 5 + 2 * (1 + 15) + 8 + 11 +
// 1 + 11 + 1 characters; appends past the end are dropped rather than overrun.
struct Line {
    // By the sum above the longest line is 94 characters, so 34 stay spare.
    char text[128];
    std::size_t size = 0;

    void add(char c) {
        if (size < sizeof text) {
            text[size++] = c;
        }
    }
    void add(std::string_view s) {
        for (const char c : s) {
            add(c);
        }
    }
    // The shortest text that reads back as exactly `value`.
    template <typename T>
    void number(T value) {
        // A number that does not fit leaves size alone, so it is dropped whole and never cut to a
        // different value.
        const auto [end, ec] = numberToChars(text + size, text + sizeof text, value);
        if (ec == std::errc()) {
            size = static_cast<std::size_t>(end - text);
        }
    }
};

} // namespace

ReplayRecorder::ReplayRecorder(const std::filesystem::path& path, const ReplayHeader& header)
    : name_(path.string()) {
    file_.emplace(name_);
    if (!file_->ok()) {
        tell("orchard-chain: the replay " + name_ + " cannot be written: " + file_->problem());
        failed_ = true;
        return;
    }
    writeHeader(header);
}

ReplayRecorder::ReplayRecorder(std::FILE* out, std::string name, const ReplayHeader& header)
    : out_(out), name_(std::move(name)) {
    // A null stream fails without a log line.
    if (!out_) {
        failed_ = true;
        return;
    }
    writeHeader(header);
}

// Calls finish() in case the caller did not. A caller's stream must therefore stay open until
// finish() has run or the recorder is gone.
ReplayRecorder::~ReplayRecorder() {
    finish();
}

void ReplayRecorder::writeHeader(const ReplayHeader& h) {
    screenWidth_ = h.screenWidth;
    screenHeight_ = h.screenHeight;
    char header[256];
    const int n = std::snprintf(
        header, sizeof header,
        "OrchardReplay %d\nseed %" PRIu64 "\nlevel %" PRId32 "\nFT %" PRId32 "\nscreen %d %d\n",
        kReplayVersion, h.seed, h.level, h.firstTimeFlag, h.screenWidth, h.screenHeight);
    // snprintf returns the length it wanted, so a result of 256 or more means the header was cut.
    if (n < 0 || static_cast<std::size_t>(n) >= sizeof header ||
        !put({header, static_cast<std::size_t>(n)}) || !flush()) {
        fail("its header");
    }
}

bool ReplayRecorder::put(std::string_view bytes) {
    if (file_) {
        return file_->write(bytes);
    }
    return std::fwrite(bytes.data(), 1, bytes.size(), out_) == bytes.size();
}

bool ReplayRecorder::flush() {
    return file_ ? file_->flush() : std::fflush(out_) == 0;
}

void ReplayRecorder::fail(const char* what) {
    if (!failed_) {
        // For a stream the reason comes from errno, so call this straight after the failing call,
        // before anything else can overwrite it.
        const std::string why = file_ ? file_->problem() : std::strerror(errno);
        tell("orchard-chain: the replay " + name_ + " lost " + what + ": " + why +
             "; the run goes on unrecorded");
    }
    failed_ = true;
}

void ReplayRecorder::add(const ReplayFrame& f) {
    if (!ok()) {
        return;
    }
    Line line;
    line.number(f.input.seconds);
    line.add(' ');
    // Must keep the order of kReplayFlagLetters, as the loop pairs them by index: a pointer that
    // went down and is held gives "DH".
    const bool on[] = {f.input.pointerWentDown, f.input.pointerWentUp, f.input.pointerHeld,
                       f.input.backKeyWentDown, f.wentToBackground};
    const std::size_t flagsStart = line.size;
    for (std::size_t i = 0; i < kReplayFlagLetters.size(); ++i) {
        if (on[i]) {
            line.add(kReplayFlagLetters[i]);
        }
    }
    if (line.size == flagsStart) {
        line.add('-');
    }
    line.add(' ');
    line.number(f.input.pointerPosition.x);
    line.add(' ');
    line.number(f.input.pointerPosition.y);
    // The remembered size moves with each change, so a switch from 648x1152 to 720x1280 is written
    // once and the frames after it stay short.
    if (f.screenWidth != screenWidth_ || f.screenHeight != screenHeight_) {
        screenWidth_ = f.screenWidth;
        screenHeight_ = f.screenHeight;
        line.add(" screen ");
        line.number(screenWidth_);
        line.add(' ');
        line.number(screenHeight_);
    }
    line.add('\n');
    // One write per frame: a bug report is most use with the frames just before the crash.
    if (!put({line.text, line.size}) || !flush()) {
        fail("frames");
        return;
    }
    // Counts only frames that were both written and flushed.
    ++frames_;
}

bool ReplayRecorder::finish() {
    if (file_) {
        // A failed recording is discarded whole rather than left half written.
        if (!file_->commit() && !failed_) {
            fail("its last frames");
        }
        // Dropped after fail() has read its problem(). A second finish() then finds no destination
        // and just repeats the answer.
        file_.reset();
        return !failed_;
    }
    if (!out_) {
        return !failed_;
    }
    if (std::fflush(out_) != 0) {
        fail("its last frames");
    }
    // Closing is left to the owner; with the pointer gone ok() is false, so a late add() is
    // ignored.
    out_ = nullptr;
    return !failed_;
}

} // namespace rt
