// Note names and frequencies.
#pragma once

#include <optional>
#include <string_view>

namespace synth {

// "C4" is MIDI 60 (middle C); sharps "#", flats "b"; octaves -1 to 9.
std::optional<int> parseNoteName(std::string_view name);

double midiToHz(double midi);

} // namespace synth
