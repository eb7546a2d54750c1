/*
 * Runs the two commands of the tool and turns failures into a message and an exit code. Rendering
 * loads a recipe, makes a WAV for each sound in it and then lists them as clips; the manifest
 * command reads such lists back and merges them into one file. Both commands report trouble by
 * throwing, and runSynth() alone catches and prints.
 */
#include "SynthCli.h"

#include "Clips.h"
#include "OutputFiles.h"
#include "Recipe.h"
#include "Render.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stk/Stk.h>

namespace synth {

namespace {

namespace fs = std::filesystem;

const char* kUsage = "usage: orchard-synth render RECIPE --rawwaves DIR --out DIR --work DIR "
                     "--clips FILE\n"
                     "       orchard-synth manifest OUT CLIPS...\n";

// Kept apart from other errors because it alone makes runSynth() print the usage text.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

int render(const std::vector<std::string>& args) {
    if (args.size() < 2) {
        throw UsageError("render needs a recipe");
    }
    std::map<std::string, std::string> options;
    // Options come in pairs after the recipe. Only the name is checked for a leading "--", so a
    // value may begin with it; a name given twice keeps its last value.
    for (size_t i = 2; i < args.size(); i += 2) {
        if (i + 1 >= args.size() || args[i].rfind("--", 0) != 0) {
            throw UsageError("unexpected argument \"" + args[i] + "\"");
        }
        options[args[i]] = args[i + 1];
    }
    for (const char* needed : {"--rawwaves", "--out", "--work", "--clips"}) {
        if (!options.contains(needed)) {
            throw UsageError(std::string("render needs ") + needed);
        }
    }
    // All four required names are present by now, so any other count means an unknown option.
    if (options.size() != 4) {
        throw UsageError("render takes --rawwaves, --out, --work and --clips only");
    }
    std::vector<Recipe> recipes = loadRecipe(args[1]);
    stk::Stk::setRawwavePath(options["--rawwaves"]);
    fs::create_directories(options["--out"]);
    fs::create_directories(options["--work"]);
    std::vector<Clip> clips;
    for (const Recipe& recipe : recipes) {
        Audio audio;
        try {
            // The call reaches synth::render through the namespace of its argument; the local
            // render(args) hides it from ordinary lookup.
            audio = render(recipe);
        } catch (const RenderError& e) {
            // A RenderError names the sound but not the file it came from, so the recipe path is
            // put in front.
            throw std::runtime_error(args[1] + ": " + e.what());
        }
        // Every sound ships as Ogg Vorbis (the build encodes the WAV left in the work folder):
        // a tenth of the bytes of WAV, which keeps the game small enough for a phone's browser.
        writeWav((fs::path(options["--work"]) / (recipe.name + ".wav")).string(), audio);
        clips.push_back({recipe.name, recipe.name + ".ogg", audio.seconds(), recipe.music});
    }
    // Written last, so a recipe that fails halfway may leave some WAV files behind but no new
    // list.
    writeText(options["--clips"], clipsToJson(clips));
    return 0;
}

int manifest(const std::vector<std::string>& args) {
    if (args.size() < 2) {
        throw UsageError("manifest needs an output file");
    }
    std::vector<std::vector<Clip>> lists;
    // Having no lists at all is accepted and merges nothing.
    for (size_t i = 2; i < args.size(); ++i) {
        lists.push_back(clipsFromJson(readText(args[i]), args[i]));
    }
    writeText(args[1], clipsToJson(mergeClips(lists)));
    return 0;
}

} // namespace

int runSynth(const std::vector<std::string>& args, std::ostream& err) {
    try {
        if (!args.empty() && args[0] == "render") {
            return render(args);
        }
        if (!args.empty() && args[0] == "manifest") {
            return manifest(args);
        }
        throw UsageError(args.empty() ? "no command" : "unknown command \"" + args[0] + "\"");
    } catch (const UsageError& e) {
        err << "orchard-synth: " << e.what() << "\n" << kUsage;
    } catch (stk::StkError& e) {
        // STK's message knows nothing of the recipe, so the first argument after the command is
        // printed with it.
        err << "orchard-synth: " << (args.size() > 1 ? args[1] : "") << ": " << e.getMessage()
            << "\n";
    } catch (const std::exception& e) {
        err << "orchard-synth: " << e.what() << "\n";
    }
    return 1;
}

} // namespace synth
