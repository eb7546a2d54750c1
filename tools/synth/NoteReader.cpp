/*
 * Expands a part's note list into a flat vector of Note, depth first and in list order. items()
 * hands each entry to item(), which picks the reader by its shape; shorthand() and note() end in
 * emit(), while pattern() calls items() again on the named list. Offset, transposition and
 * velocity scale travel down as arguments, so nested patterns add up their times and
 * transpositions and multiply their velocities. Only stack_ changes between calls; it holds the
 * names of the patterns currently open.
 */
#include "NoteReader.h"

#include "Pitch.h"

#include <algorithm>

namespace synth {

namespace {
// Up to eight patterns may be open at once; a ninth is refused.
constexpr size_t kMaxPatternDepth = 8;
} // namespace

void NoteReader::items(const json& list, const std::string& path, double offset, double transpose,
                       double velocity, std::vector<Note>& out) {
    r_.array(list, path);
    for (size_t i = 0; i < list.size(); ++i) {
        item(list[i], index(path, i), offset, transpose, velocity, out);
    }
}

void NoteReader::item(const json& v, const std::string& path, double offset, double transpose,
                      double velocity, std::vector<Note>& out) {
    if (v.is_array()) {
        shorthand(v, path, offset, transpose, velocity, out);
    } else if (r_.object(v, path).contains("pattern")) {
        pattern(v, path, offset, transpose, velocity, out);
    } else {
        note(v, path, offset, transpose, velocity, out);
    }
}

void NoteReader::shorthand(const json& v, const std::string& path, double offset, double transpose,
                           double velocity, std::vector<Note>& out) {
    if (v.size() != 3 && v.size() != 4) {
        r_.fail(path, "a note array is [time, pitch, duration] or [time, pitch, duration, "
                      "velocity], got " +
                          shown(v));
    }
    Note n;
    n.start = offset + r_.number(v[0], index(path, 0), 0, 1e6);
    n.duration = duration(v[2], index(path, 2));
    n.velocity = v.size() == 4 ? r_.number(v[3], index(path, 3), 0, 1) : n.velocity;
    // Scaling comes after the range check, so the product is capped again: 0.8 in a pattern scaled
    // by 1.5 gives 1.2 and is stored as 1.
    n.velocity = std::min(1.0, n.velocity * velocity);
    emit(n, &v[1], index(path, 1), transpose, out);
}

void NoteReader::note(const json& v, const std::string& path, double offset, double transpose,
                      double velocity, std::vector<Note>& out) {
    r_.onlyFields(v, path, {"time", "pitch", "duration", "velocity", "bend", "bendTime"});
    Note n;
    n.start = offset + r_.number(r_.required(v, path, "time"), join(path, "time"), 0, 1e6);
    n.duration = duration(r_.required(v, path, "duration"), join(path, "duration"));
    if (v.contains("velocity")) {
        n.velocity = r_.number(v["velocity"], join(path, "velocity"), 0, 1);
    }
    n.velocity = std::min(1.0, n.velocity * velocity);
    if (v.contains("bend")) {
        n.bend = r_.number(v["bend"], join(path, "bend"), -48, 48);
    }
    if (v.contains("bendTime")) {
        n.bendTime = r_.number(v["bendTime"], join(path, "bendTime"), 0, 1e6);
    }
    const json* pitch = v.contains("pitch") ? &v["pitch"] : nullptr;
    if (!pitch && pitched_) {
        // Called only for its error: the pitch is known to be absent, so this throws.
        r_.required(v, path, "pitch");
    }
    emit(n, pitch, join(path, "pitch"), transpose, out);
}

void NoteReader::pattern(const json& v, const std::string& path, double offset, double transpose,
                         double velocity, std::vector<Note>& out) {
    r_.onlyFields(v, path, {"pattern", "time", "transpose", "velocity", "repeat", "every"});
    std::string name = r_.string(v["pattern"], join(path, "pattern"));
    if (!patterns_.is_object() || !patterns_.contains(name)) {
        r_.fail(join(path, "pattern"), "no pattern named \"" + name + "\"");
    }
    // Tested before the push below. A pattern that reaches its own name again, directly or through
    // others, would otherwise recurse up to the depth limit and report the wrong cause.
    if (std::find(stack_.begin(), stack_.end(), name) != stack_.end()) {
        r_.fail(join(path, "pattern"), "pattern \"" + name + "\" uses itself");
    }
    if (stack_.size() >= kMaxPatternDepth) {
        r_.fail(join(path, "pattern"), "patterns nest too deeply");
    }
    double at = v.contains("time") ? r_.number(v["time"], join(path, "time"), 0, 1e6) : 0.0;
    double shift =
        v.contains("transpose") ? r_.number(v["transpose"], join(path, "transpose"), -48, 48) : 0.0;
    double scale =
        v.contains("velocity") ? r_.number(v["velocity"], join(path, "velocity"), 0, 4) : 1.0;
    int repeat = v.contains("repeat") ? r_.integer(v["repeat"], join(path, "repeat"), 1, 1000) : 1;
    double every = 0.0;
    if (repeat > 1) {
        every = r_.number(r_.required(v, path, "every"), join(path, "every"), 1e-6, 1e6);
    } else if (v.contains("every")) {
        // Checked although a single pass doesn't use it, so a bad value is reported anyway.
        r_.number(v["every"], join(path, "every"), 1e-6, 1e6);
    }
    stack_.push_back(name);
    for (int k = 0; k < repeat; ++k) {
        // With time 4, repeat 3 and every 2, the list starts at offset + 4, + 6 and + 8. The path
        // names the pattern's definition, so an error in its notes points there and not at the
        // entry that plays it.
        items(patterns_[name], join("patterns", name), offset + at + k * every, transpose + shift,
              velocity * scale, out);
    }
    stack_.pop_back();
}

double NoteReader::duration(const json& v, const std::string& path) const {
    double d = r_.number(v, path, 0, 1e6);
    // number() includes its lower bound, so zero has to be refused separately.
    if (d <= 0.0) {
        r_.fail(path, "must be longer than 0");
    }
    return d;
}

// One note per pitch: a pitch array is a chord.

void NoteReader::emit(const Note& n, const json* pitch, const std::string& path, double transpose,
                      std::vector<Note>& out) const {
    // An unpitched note may leave the pitch out; in the array form null holds its place, so that
    // the duration stays third.
    if (!pitched_ && (!pitch || pitch->is_null())) {
        out.push_back(n);
        return;
    }
    if (!pitch) {
        r_.fail(path, "missing required field");
    }
    if (pitch->is_array()) {
        if (pitch->empty()) {
            r_.fail(path, "a chord needs at least one pitch");
        }
        for (size_t i = 0; i < pitch->size(); ++i) {
            // Each call works on its own copy of n, so the notes of a chord share start, duration,
            // velocity and bend.
            emitOne(n, (*pitch)[i], index(path, i), transpose, out);
        }
    } else {
        emitOne(n, *pitch, path, transpose, out);
    }
}

void NoteReader::emitOne(Note n, const json& pitch, const std::string& path, double transpose,
                         std::vector<Note>& out) const {
    if (pitch.is_number()) {
        n.pitch = r_.number(pitch, path, 0, 127);
    } else if (pitch.is_string()) {
        auto midi = parseNoteName(pitch.get<std::string>());
        if (!midi) {
            r_.fail(path, "not a note name such as \"C4\", \"F#5\" or \"Bb3\": " + shown(pitch));
        }
        n.pitch = *midi;
    } else {
        r_.fail(path, "expected a MIDI number or a note name such as \"C5\", got " + shown(pitch));
    }
    n.pitch += transpose;
    // The sum is checked because a valid pitch can still leave the range: 120 raised by 12 is 132.
    // Unpitched instruments skip this.
    if (pitched_ && (n.pitch < 0 || n.pitch > 127)) {
        r_.fail(path, "transposed to MIDI " + formatNumber(n.pitch) + ", outside 0 to 127");
    }
    out.push_back(n);
}

} // namespace synth
