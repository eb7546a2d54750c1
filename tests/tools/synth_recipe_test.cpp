// Reading sound recipes: what a good one turns into, and how a bad one is reported.
#include "Recipe.h"

#include <gtest/gtest.h>

using synth::parseRecipe;
using synth::Recipe;
using synth::RecipeError;

// Feeds recipe text straight to parseRecipe, with a file name that serves for naming and for error
// messages, and needs no files on disk. The first two tests check what good recipes become: one
// Recipe per variant, with times in seconds, pitches as numbers and defaults filled in. The last
// runs a table of bad recipes and checks that each is refused with a RecipeError that starts with
// the file and the field.
TEST(SynthRecipe, ResolvesBeatsPatternsChordsAndVariants) {
    auto recipes = parseRecipe(R"({
        "type": "effect", "tempo": 120,
        "patterns": {"up": [[0, "C4", 0.5], {"time": 0.5, "pitch": 62, "duration": 1, "bend": 2}]},
        "variants": [{"name": "step_1"}, {"name": "step_2", "transpose": 12}],
        "parts": [
            {"instrument": "modalbar", "params": {"preset": "vibraphone"}, "gain": -6,
             "notes": [{"pattern": "up", "time": 1, "transpose": 1, "repeat": 2, "every": 4},
                       [8, ["C5", "E5"], 1, 0.5]]},
            {"instrument": "shakers", "params": {"type": "tambourine"}, "notes": [[0, null, 1]]}
        ]})",
                               "steps.json");

    // One recipe text yields a Recipe for each variant, named after the variant and not after
    // steps.json.
    ASSERT_EQ(recipes.size(), 2u);
    EXPECT_EQ(recipes[0].name, "step_1");
    EXPECT_EQ(recipes[1].name, "step_2");
    const synth::Part& bar = recipes[0].parts[0];
    // Named parameter values are turned into numbers while parsing.
    EXPECT_EQ(bar.params.at("preset"), 1.0);
    // The gain is given in decibels and stored as a linear factor: 10 to the power -6 / 20 is
    // about 0.501.
    EXPECT_NEAR(bar.gain, 0.501, 0.001);
    struct Expected {
        double start, duration, pitch, bend;
    };
    // Beats at 120 per minute are half seconds.
    const Expected expected[] = {{0.5, 0.25, 61, 0}, {0.75, 0.5, 63, 2}, {2.5, 0.25, 61, 0},
                                 {2.75, 0.5, 63, 2}, {4.0, 0.5, 72, 0},  {4.0, 0.5, 76, 0}};
    // The pattern is placed at beats 1 and 5, so its second note, half a beat in, falls on 1.5 and
    // 5.5, or 0.75 and 2.75 seconds. Transposing by 1 turns C4 (60) into 61 and 62 into 63, but
    // leaves the bend alone. The chord at beat 8 becomes two notes starting together at 4 seconds.
    ASSERT_EQ(bar.notes.size(), std::size(expected));
    for (size_t i = 0; i < bar.notes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(bar.notes[i].start, expected[i].start);
        EXPECT_DOUBLE_EQ(bar.notes[i].duration, expected[i].duration);
        EXPECT_DOUBLE_EQ(bar.notes[i].pitch, expected[i].pitch);
        EXPECT_DOUBLE_EQ(bar.notes[i].bend, expected[i].bend);
    }
    // The fourth value of a short-form note is its velocity; for a chord it reaches the last note
    // too.
    EXPECT_DOUBLE_EQ(bar.notes[5].velocity, 0.5);
    // Variants transpose pitched parts only.
    EXPECT_DOUBLE_EQ(recipes[1].parts[0].notes[0].pitch, 73);
    // The shakers' note has a null pitch, so the second variant's 12 semitones must leave it
    // unchanged, while the bar's 61 becomes 73.
    EXPECT_DOUBLE_EQ(recipes[1].parts[1].notes[0].pitch, recipes[0].parts[1].notes[0].pitch);
}

TEST(SynthRecipe, MusicDefaultsToStereoUnderAnRmsTarget) {
    Recipe music = parseRecipe(R"({"type": "music", "tempo": 90, "loop": 6,
        "parts": [{"instrument": "plucked", "notes": [[0, "A2", 1]]}]})",
                               "theme.json")[0];
    EXPECT_TRUE(music.music);
    // Without variants the name comes from the file name, less its extension.
    EXPECT_EQ(music.name, "theme");
    EXPECT_EQ(music.channels, 2);
    // Six beats at 90 per minute are 6 * 60 / 90 = 4 seconds.
    EXPECT_DOUBLE_EQ(music.loop, 4.0);
    EXPECT_TRUE(music.hasRms);
    EXPECT_LE(music.peakDb, -1.0);
}

TEST(SynthRecipe, ProblemsNameTheFileAndTheField) {
    // Each case pairs a recipe with the start of its message. Indexes in a path count from 0, so
    // notes[0][2] is the duration of the first short-form note. The loop case puts a note exactly
    // at beat 3 of a 3-beat loop: the end itself is already out of range.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"type": "effect", "parts": [{"notes": []}]})",
         "bad.json: parts[0].instrument: missing required field"},
        {R"({"type": "effect", "parts": [{"instrument": "piano", "notes": []}]})",
         "bad.json: parts[0].instrument: unknown instrument \"piano\""},
        {R"({"type": "effect", "parts": [{"instrument": "plucked", "gain": "loud", "notes": []}]})",
         "bad.json: parts[0].gain: expected a number, got \"loud\""},
        {R"({"type": "effect", "parts": [{"instrument": "plucked", "notes": [[0, "H4", 1]]}]})",
         "bad.json: parts[0].notes[0][1]: not a note name"},
        {R"({"type": "effect", "parts": [{"instrument": "plucked",
             "notes": [{"time": 0, "pitch": "C4", "duration": 1, "velocty": 1}]}]})",
         "bad.json: parts[0].notes[0].velocty: unknown field"},
        {R"({"type": "effect", "parts": [{"instrument": "plucked", "notes": [{"time": 0, "duration": 1}]}]})",
         "bad.json: parts[0].notes[0].pitch: missing required field"},
        {R"({"type": "effect", "parts": [{"instrument": "modalbar", "params": {"preset": "glass"},
             "notes": []}]})",
         "bad.json: parts[0].params.preset: unknown value \"glass\""},
        {R"({"type": "effect", "parts": [{"instrument": "plucked", "notes": [[0, "C4", 0]]}]})",
         "bad.json: parts[0].notes[0][2]: must be longer than 0"},
        {R"({"type": "effect", "patterns": {"a": [{"pattern": "a"}]},
             "parts": [{"instrument": "plucked", "notes": [{"pattern": "a"}]}]})",
         "bad.json: patterns.a[0].pattern: pattern \"a\" uses itself"},
        {R"({"type": "music", "tempo": 90, "loop": 3,
             "parts": [{"instrument": "plucked", "notes": [[3, "C4", 1]]}]})",
         "bad.json: parts[0].notes: a note starts at beat 3, at or after the loop end"},
        {R"({"type": "music", "loop": 3, "parts": []})", "bad.json: tempo: missing required field"},
        {R"({"type": "effect", "level": {"peak": 0}, "parts": []})",
         "bad.json: level.peak: must be between -60 and -1"},
        {R"({"type": "song", "parts": []})", "bad.json: type: unknown value \"song\""},
        {R"({"type": "effect", "parts": [{"instrument": "plucked", "notes": []}]})",
         "bad.json: parts: no part has any notes"},
        {R"({"type": "effect", "parts": [)", "bad.json: not valid JSON"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        try {
            parseRecipe(text, "bad.json");
            // Reached only if the parser accepts the bad recipe; without it such a case would pass
            // unnoticed.
            ADD_FAILURE() << "accepted";
        } catch (const RecipeError& e) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test. The message may go on with further detail, but the file and field must come
            // first.
            EXPECT_EQ(std::string(e.what()).rfind(message, 0), 0u) << e.what();
        }
    }
}
