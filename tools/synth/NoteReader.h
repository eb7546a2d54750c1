// Reads a part's note list: note arrays and objects, chords, and patterns played again at other
// times, transposed or repeated. Times stay in the recipe's own unit (beats when it has a tempo).
#pragma once

#include "FieldReader.h"

#include <string>
#include <vector>

namespace synth {

class NoteReader {
public:
    // `patterns` is the recipe's "patterns" object; unpitched instruments take no pitch.
    NoteReader(const FieldReader& r, const json& patterns, bool pitched)
        : r_(r), patterns_(patterns), pitched_(pitched) {}

    // Appends the notes of `list`, shifted by `offset` and `transpose`, velocities scaled.
    void items(const json& list, const std::string& path, double offset, double transpose,
               double velocity, std::vector<Note>& out);

private:
    void item(const json& v, const std::string& path, double offset, double transpose,
              double velocity, std::vector<Note>& out);
    void shorthand(const json& v, const std::string& path, double offset, double transpose,
                   double velocity, std::vector<Note>& out);
    void note(const json& v, const std::string& path, double offset, double transpose,
              double velocity, std::vector<Note>& out);
    void pattern(const json& v, const std::string& path, double offset, double transpose,
                 double velocity, std::vector<Note>& out);
    double duration(const json& v, const std::string& path) const;
    void emit(const Note& n, const json* pitch, const std::string& path, double transpose,
              std::vector<Note>& out) const;
    void emitOne(Note n, const json& pitch, const std::string& path, double transpose,
                 std::vector<Note>& out) const;

    const FieldReader& r_;
    const json& patterns_;
    bool pitched_;
    std::vector<std::string> stack_; // patterns being expanded, to catch one using itself
};

} // namespace synth
