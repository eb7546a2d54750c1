// orchard-synth's command line: what a render writes, how failures are reported.
#include "SynthCli.h"
#include "TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Runs the synth command line inside the test process through synth::runSynth, then checks the
// return code, the error text and the files left behind. Folder gives each test its own temporary
// folder, writes recipes and clip lists into it, and reads the resulting JSON back. Its scratch
// member must stay declared before dir, which is initialised from it. The error stream belongs to
// the test and keeps its text between calls unless cleared.
struct Folder {
    testing_support::TempDir scratch{"orchard-synth-cli"};
    fs::path dir{scratch.path()};

    std::string write(const std::string& name, const std::string& text) const {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
    json read(const std::string& name) const {
        std::ifstream in(dir / name);
        // A missing or malformed file makes the parse throw, which fails the test.
        return json::parse(in);
    }
    int render(const std::string& recipe, std::ostringstream& err) const {
        // All outputs are kept under dir, so a test can tell what a render wrote.
        return synth::runSynth({"render", recipe, "--rawwaves", STK_RAWWAVE_DIR, "--out",
                                (dir / "out").string(), "--work", (dir / "work").string(),
                                "--clips", (dir / "clips.json").string()},
                               err);
    }
};

} // namespace

TEST(SynthCli, RenderWritesEffectsAndMusicWhereTheBuildExpectsThem) {
    Folder f;
    std::ostringstream err;
    std::string effect = f.write("tick.json", R"({"type": "effect", "parts": [
        {"instrument": "modalbar", "notes": [[0, "C6", 0.1]]}]})");
    ASSERT_EQ(f.render(effect, err), 0) << err.str();
    // The build encodes the work copy to Ogg in the output folder.
    EXPECT_TRUE(fs::exists(f.dir / "work" / "tick.wav"));
    json clips = f.read("clips.json")["clips"];
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0]["name"], "tick");
    EXPECT_EQ(clips[0]["file"], "tick.ogg");
    EXPECT_EQ(clips[0]["music"], false);
    // A tenth of a second was asked for; only a lower bound is checked, as the exact length
    // depends on the sound.
    EXPECT_GT(clips[0]["seconds"].get<double>(), 0.05);

    std::string music = f.write("tune.json", R"({"type": "music", "tempo": 120, "loop": 2,
        "parts": [{"instrument": "plucked", "notes": [[0, "C3", 1]]}]})");
    ASSERT_EQ(f.render(music, err), 0) << err.str();
    EXPECT_TRUE(fs::exists(f.dir / "work" / "tune.wav"));
    // This render reuses the same clips.json, and its own clip is expected first, not the earlier
    // tick.
    clips = f.read("clips.json")["clips"];
    EXPECT_EQ(clips[0]["file"], "tune.ogg");
    EXPECT_EQ(clips[0]["music"], true);
    // Two beats at 120 per minute last exactly one second: the loop sets the length, not the
    // single one-beat note.
    EXPECT_DOUBLE_EQ(clips[0]["seconds"].get<double>(), 1.0);
}

TEST(SynthCli, BadRecipeFailsWithItsPathAndFieldAndWritesNothing) {
    Folder f;
    std::ostringstream err;
    std::string recipe = f.write("pop.json", R"({"type": "effect", "parts": [
        {"instrument": "kazoo", "notes": [[0, "C4", 1]]}]})");
    EXPECT_EQ(f.render(recipe, err), 1);
    EXPECT_NE(err.str().find(recipe + ": parts[0].instrument: unknown instrument"),
              std::string::npos)
        << err.str();
    // The clip list must not appear for a failed recipe.
    EXPECT_FALSE(fs::exists(f.dir / "clips.json"));

    // Clears the first failure's text so that the usage check sees only the second call's output.
    err.str("");
    // Several options that render() passes are left out. The recipe is still the bad one, yet the
    // usage message is expected.
    EXPECT_EQ(synth::runSynth({"render", recipe, "--out", "x"}, err), 1);
    EXPECT_NE(err.str().find("usage:"), std::string::npos);
}

TEST(SynthCli, ManifestMergesTheListsAndRefusesADuplicateName) {
    Folder f;
    std::string a = f.write("a.json", R"({"clips": [
        {"name": "pop", "file": "pop.wav", "seconds": 0.3, "music": false}]})");
    std::string b = f.write("b.json", R"({"clips": [
        {"name": "chime", "file": "chime.wav", "seconds": 1.2, "music": false},
        {"name": "theme", "file": "theme.ogg", "seconds": 16, "music": true}]})");
    std::ostringstream err;
    ASSERT_EQ(synth::runSynth({"manifest", (f.dir / "audio.json").string(), a, b}, err), 0)
        << err.str();
    json clips = f.read("audio.json")["clips"];
    // The lists are merged in name order, not argument order: chime comes from the second list but
    // precedes pop from the first.
    ASSERT_EQ(clips.size(), 3u);
    EXPECT_EQ(clips[0]["name"], "chime");
    EXPECT_EQ(clips[1]["name"], "pop");
    EXPECT_EQ(clips[2]["name"], "theme");

    // Passing the same list twice makes every name in it a duplicate.
    EXPECT_EQ(synth::runSynth({"manifest", (f.dir / "again.json").string(), a, a}, err), 1);
    EXPECT_NE(err.str().find("\"pop\" comes from two recipes"), std::string::npos) << err.str();
}
