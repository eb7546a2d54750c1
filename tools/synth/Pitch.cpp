/*
 * Turns a note name into a MIDI number, and a MIDI number, whole or fractional, into a frequency
 * in equal temperament with A4 at 440 Hz.
 */
#include "Pitch.h"

#include <cmath>

namespace synth {

std::optional<int> parseNoteName(std::string_view name) {
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (name.size() < 2) {
        return std::nullopt;
    }
    char letter = name[0];
    if (letter >= 'a' && letter <= 'g') {
        letter = static_cast<char>(letter - 'a' + 'A');
    }
    if (letter < 'A' || letter > 'G') {
        return std::nullopt;
    }
    int semitone = kSemitone[letter - 'A'];
    size_t i = 1;
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        --semitone;
        ++i;
    }
    bool negative = i < name.size() && name[i] == '-';
    if (negative) {
        ++i;
    }
    // Exactly one digit must remain; testing the length first keeps name[i] in bounds for "C#".
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') {
        return std::nullopt;
    }
    int octave = (name[i] - '0') * (negative ? -1 : 1);
    // Octaves change at C, so "Bb3" is 4 * 12 + 11 - 1 = 58 and "Cb4" is 5 * 12 - 1 = 59.
    int midi = (octave + 1) * 12 + semitone;
    if (midi < 0 || midi > 127) {
        return std::nullopt;
    }
    return midi;
}

double midiToHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

} // namespace synth
