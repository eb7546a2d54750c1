/*
 * Turns a recipe's JSON text into one Recipe for each variant; the first problem found throws and
 * nothing is returned. parseRecipe() reads the settings shared by all variants into base, then for
 * each variant copies base and reads all the parts again with that variant's transposition. Note
 * times and the loop stay in the file's own unit until a recipe is complete, and toSeconds()
 * converts them last. The helpers report through the one FieldReader they are handed.
 */
#include "Recipe.h"

#include "FieldReader.h"
#include "InstrumentCatalog.h"
#include "NoteReader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace synth {

namespace {

// Serves the catalog and the parameter tables alike; both are std::map, so the names come out
// sorted.
std::vector<std::string> keysOf(const auto& map) {
    std::vector<std::string> keys;
    for (const auto& [k, v] : map) {
        keys.push_back(k);
    }
    return keys;
}

bool validName(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        // The cast matters: isalnum() is undefined for a negative char, which a byte above 127 can
        // be.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
}

Part readPart(const FieldReader& r, const json& v, const std::string& path, const json& patterns,
              double transpose) {
    r.object(v, path);
    r.onlyFields(v, path,
                 {"name", "instrument", "params", "gain", "pan", "send", "lowpass", "polyphony",
                  "transpose", "velocity", "notes"});
    Part part;
    if (v.contains("name")) {
        // The name is checked to be a string and then dropped; no field of Part is set from it.
        r.string(v["name"], join(path, "name"));
    }
    std::string instrumentName =
        r.string(r.required(v, path, "instrument"), join(path, "instrument"));
    auto found = instrumentCatalog().find(instrumentName);
    if (found == instrumentCatalog().end()) {
        r.fail(join(path, "instrument"),
               "unknown instrument \"" + instrumentName +
                   "\" (expected one of: " + listed(keysOf(instrumentCatalog())) + ")");
    }
    const InstrumentInfo& info = found->second;
    part.instrument = info.kind;
    if (v.contains("params")) {
        std::string ppath = join(path, "params");
        const json& params = r.object(v["params"], ppath);
        // Settings the chosen instrument doesn't have are rejected here, so the loop below can
        // walk the catalog's side and miss nothing.
        r.onlyFields(params, ppath, keysOf(info.params));
        for (const auto& [key, p] : info.params) {
            if (!params.contains(key)) {
                // An omitted setting gets no entry in part.params, so whoever reads the map must
                // expect gaps.
                continue;
            }
            const json& value = params[key];
            if (p.names.empty()) {
                part.params[key] = r.number(value, join(ppath, key), p.lo, p.hi);
            } else {
                std::string name = r.choice(value, join(ppath, key), p.names);
                // Names are stored as their position in the list: for "wave", "sine" is 0 and
                // "saw" is 2. choice() has already made sure that find() succeeds.
                part.params[key] = static_cast<double>(
                    std::find(p.names.begin(), p.names.end(), name) - p.names.begin());
            }
        }
    }
    if (v.contains("gain")) {
        // Decibels become an amplitude factor: -20 gives 0.1, 0 gives 1 and 20 gives 10.
        part.gain = std::pow(10.0, r.number(v["gain"], join(path, "gain"), -96, 48) / 20.0);
    }
    if (v.contains("pan")) {
        part.pan = r.number(v["pan"], join(path, "pan"), -1, 1);
    }
    if (v.contains("send")) {
        part.send = r.number(v["send"], join(path, "send"), 0, 1);
    }
    if (v.contains("lowpass")) {
        part.lowpass = r.number(v["lowpass"], join(path, "lowpass"), 20, 20000);
    }
    if (v.contains("polyphony")) {
        part.polyphony = r.integer(v["polyphony"], join(path, "polyphony"), 1, 32);
    }
    double shift =
        v.contains("transpose") ? r.number(v["transpose"], join(path, "transpose"), -48, 48) : 0.0;
    double velocity =
        v.contains("velocity") ? r.number(v["velocity"], join(path, "velocity"), 0, 4) : 1.0;
    NoteReader notes(r, patterns, info.pitched);
    // An unpitched part ignores both the variant's transposition and its own, though the field is
    // still checked above. Pitched parts add the two, so a variant at 2 and a part at -12 play 10
    // semitones down.
    notes.items(r.required(v, path, "notes"), join(path, "notes"), 0.0,
                info.pitched ? transpose + shift : 0.0, velocity, part.notes);
    return part;
}

struct Variant {
    std::string name;
    double transpose = 0.0;
};

std::vector<Variant> readVariants(const FieldReader& r, const json& root, const std::string& stem) {
    if (!root.contains("variants")) {
        // Without variants the recipe yields a single sound, named after the file: "pop.json"
        // gives "pop".
        return {{stem, 0.0}};
    }
    const json& list = r.array(root["variants"], "variants");
    if (list.empty()) {
        r.fail("variants", "needs at least one variant");
    }
    std::vector<Variant> out;
    std::set<std::string> seen;
    for (size_t i = 0; i < list.size(); ++i) {
        std::string path = index("variants", i);
        r.object(list[i], path);
        r.onlyFields(list[i], path, {"name", "transpose"});
        Variant v;
        v.name = r.string(r.required(list[i], path, "name"), join(path, "name"));
        if (!validName(v.name)) {
            r.fail(join(path, "name"), "use letters, digits, '_' and '-' only");
        }
        if (!seen.insert(v.name).second) {
            r.fail(join(path, "name"), "\"" + v.name + "\" is used twice");
        }
        if (list[i].contains("transpose")) {
            v.transpose = r.number(list[i]["transpose"], join(path, "transpose"), -48, 48);
        }
        out.push_back(v);
    }
    return out;
}

// Relies on recipe.music being set already. Music starts from fixed defaults, which the file then
// overrides one by one: with only "peak" given, rmsDb stays at -18.
void readLevel(const FieldReader& r, const json& root, Recipe& recipe) {
    if (recipe.music) {
        // Quieter than the effects; the ceiling leaves room for the Vorbis encoder's overshoot.
        recipe.hasRms = true;
        recipe.rmsDb = -18.0;
        recipe.peakDb = -3.0;
    }
    if (!root.contains("level")) {
        return;
    }
    const json& level = r.object(root["level"], "level");
    r.onlyFields(level, "level", {"peak", "rms"});
    // The ceiling stays under -1 dBFS so that no sound ever clips, also after encoding.
    if (level.contains("peak")) {
        recipe.peakDb = r.number(level["peak"], "level.peak", -60, -1);
    }
    if (level.contains("rms")) {
        recipe.hasRms = true;
        recipe.rmsDb = r.number(level["rms"], "level.rms", -60, -3);
    }
}

void readReverb(const FieldReader& r, const json& root, Recipe& recipe) {
    if (!root.contains("reverb")) {
        return;
    }
    const json& rv = r.object(root["reverb"], "reverb");
    r.onlyFields(rv, "reverb", {"mix", "room", "damping", "width"});
    // An absent key leaves the target untouched, so the Recipe's initial value stands.
    auto get = [&](const char* key, double& into) {
        if (rv.contains(key)) {
            into = r.number(rv[key], join("reverb", key), 0, 1);
        }
    };
    get("mix", recipe.reverb.mix);
    get("room", recipe.reverb.room);
    get("damping", recipe.reverb.damping);
    get("width", recipe.reverb.width);
}

void onlyFor(const FieldReader& r, const json& root, bool allowed, const char* key,
             const char* who) {
    if (!allowed && root.contains(key)) {
        r.fail(key, std::string("only ") + who + " have this field");
    }
}

void toSeconds(Recipe& recipe, double secondsPerUnit) {
    recipe.loop *= secondsPerUnit;
    for (Part& p : recipe.parts) {
        for (Note& n : p.notes) {
            n.start *= secondsPerUnit;
            n.duration *= secondsPerUnit;
            n.bendTime *= secondsPerUnit;
        }
    }
}

} // namespace

std::vector<Recipe> parseRecipe(const std::string& jsonText, const std::string& fileName) {
    FieldReader r(fileName);
    json root;
    try {
        root = json::parse(jsonText);
    } catch (const json::parse_error& e) {
        r.fail("", std::string("not valid JSON: ") + e.what());
    }
    if (!root.is_object()) {
        r.fail("", "expected a JSON object at the top");
    }
    r.onlyFields(root, "",
                 {"type", "channels", "tempo", "loop", "tail", "length", "level", "fade", "reverb",
                  "seed", "patterns", "variants", "parts"});

    Recipe base;
    // The type is read first because the allowed fields, the default channel count and the need
    // for a tempo all depend on it.
    base.music = r.choice(r.required(root, "", "type"), "type", {"effect", "music"}) == "music";
    onlyFor(r, root, base.music, "loop", "music recipes");
    onlyFor(r, root, !base.music, "tail", "effect recipes");
    onlyFor(r, root, !base.music, "length", "effect recipes");
    onlyFor(r, root, !base.music, "fade", "effect recipes");

    base.channels = root.contains("channels") ? r.integer(root["channels"], "channels", 1, 2)
                                              : (base.music ? 2 : 1);
    double tempo = 0.0;
    if (base.music || root.contains("tempo")) {
        // Music must have a tempo, as required() throws without one. For effects it is optional,
        // and a tempo left at 0 makes the factor for toSeconds() 1.
        tempo = r.number(r.required(root, "", "tempo"), "tempo", 20, 400);
    }
    if (base.music) {
        base.loop = r.number(r.required(root, "", "loop"), "loop", 0, 1e6);
        if (base.loop <= 0.0) {
            r.fail("loop", "must be longer than 0");
        }
    }
    if (root.contains("tail")) {
        base.tail = r.number(root["tail"], "tail", 0, 30);
    }
    if (root.contains("length")) {
        base.length = r.number(root["length"], "length", 0.001, 600);
    }
    if (root.contains("fade")) {
        const json& fade = r.object(root["fade"], "fade");
        r.onlyFields(fade, "fade", {"in", "out"});
        if (fade.contains("in")) {
            base.fadeIn = r.number(fade["in"], "fade.in", 0, 1);
        }
        if (fade.contains("out")) {
            base.fadeOut = r.number(fade["out"], "fade.out", 0, 5);
        }
    }
    if (root.contains("seed")) {
        base.seed = static_cast<unsigned>(r.integer(root["seed"], "seed", 0, 1 << 30));
    }
    readLevel(r, root, base);
    readReverb(r, root, base);

    // A named object, so that the reference below binds to it or to the document itself without
    // copying either; NoteReader keeps that reference.
    static const json noPatterns = json::object();
    const json& patterns =
        root.contains("patterns") ? r.object(root["patterns"], "patterns") : noPatterns;
    for (auto it = patterns.begin(); it != patterns.end(); ++it) {
        // Only the outer shape is checked here, which catches a bad pattern even when no part uses
        // it; its notes are checked when a part plays it.
        r.array(it.value(), join("patterns", it.key()));
    }
    const json& parts = r.array(r.required(root, "", "parts"), "parts");
    if (parts.empty()) {
        r.fail("parts", "needs at least one part");
    }

    std::string stem = std::filesystem::path(fileName).stem().string();
    std::vector<Recipe> out;
    for (const Variant& variant : readVariants(r, root, stem)) {
        // base has no parts, so each copy starts with an empty list.
        Recipe recipe = base;
        recipe.name = variant.name;
        for (size_t i = 0; i < parts.size(); ++i) {
            recipe.parts.push_back(
                readPart(r, parts[i], index("parts", i), patterns, variant.transpose));
        }
        bool anyNote = false;
        for (size_t i = 0; i < recipe.parts.size(); ++i) {
            anyNote = anyNote || !recipe.parts[i].notes.empty();
            for (const Note& n : recipe.parts[i].notes) {
                // Compared before toSeconds(), while both are in beats. Only the start is limited:
                // with a loop of 16, a note at 15.5 may last beyond the end, but one at 16 is
                // refused.
                if (recipe.music && n.start >= recipe.loop) {
                    r.fail(join(index("parts", i), "notes"),
                           "a note starts at beat " + formatNumber(n.start) +
                               ", at or after the loop end (" + formatNumber(recipe.loop) +
                               " beats)");
                }
            }
        }
        // A single part may be empty, as long as another one has a note.
        if (!anyNote) {
            r.fail("parts", "no part has any notes");
        }
        toSeconds(recipe, tempo > 0.0 ? 60.0 / tempo : 1.0);
        out.push_back(std::move(recipe));
    }
    return out;
}

std::vector<Recipe> loadRecipe(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw RecipeError(path + ": cannot be read");
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The whole path serves as the file name, so errors show it in full, while the default recipe
    // name uses only its stem.
    return parseRecipe(text.str(), path);
}

} // namespace synth
