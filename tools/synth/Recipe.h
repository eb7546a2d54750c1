// A sound recipe: what the synthesiser plays, read from a JSON file.
//
// Parsing resolves everything the renderer should not care about: note names, beats (when the
// recipe has a tempo), patterns, chords, transposition and decibels. All times here are seconds.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace synth {

// A recipe that cannot be used; the message names the file and the field.
struct RecipeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class Instrument {
    ModalBar,
    Plucked,
    Mandolin,
    Shakers,
    Rhodey,
    Wurley,
    BeeThree,
    TubeBell,
    Tone,
    Noise,
};

struct Note {
    double start = 0.0;
    double duration = 0.0;
    double pitch = 60.0; // MIDI number, fractional after a bend-free detune
    double velocity = 0.8;
    double bend = 0.0;     // semitones reached after bendTime
    double bendTime = 0.0; // 0: over the whole note
};

struct Part {
    Instrument instrument = Instrument::Tone;
    // Instrument settings, enum names already turned into numbers.
    std::map<std::string, double> params;
    double gain = 1.0;    // linear
    double pan = 0.0;     // -1 left .. 1 right
    double send = 1.0;    // share sent to the reverb
    double lowpass = 0.0; // Hz; 0 leaves the part unfiltered
    int polyphony = 4;
    std::vector<Note> notes;
};

struct Reverb {
    double mix = 0.0;
    double room = 0.5;
    double damping = 0.5;
    double width = 1.0;
};

struct Recipe {
    std::string name;
    bool music = false;
    int channels = 1;
    double loop = 0.0;   // music: loop length
    double tail = 2.0;   // effects: rendered time after the last note ends
    double length = 0.0; // effects: fixed length; 0 trims the silent end
    double peakDb = -1.5;
    double rmsDb = 0.0; // 0: normalise by peak only
    bool hasRms = false;
    double fadeIn = 0.001;
    double fadeOut = 0.04;
    unsigned seed = 1;
    Reverb reverb;
    std::vector<Part> parts;
};

// One recipe per output sound: a recipe with variants yields one per variant.
std::vector<Recipe> parseRecipe(const std::string& jsonText, const std::string& fileName);
std::vector<Recipe> loadRecipe(const std::string& path);

} // namespace synth
