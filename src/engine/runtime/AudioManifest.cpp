/*
 * Checks the JSON list of sounds in full, then adds the clips to the audio library and pairs each
 * with the path of its file. readEntries() copies the list into plain entries and returns a reason
 * at the first problem. loadAudioManifest() changes the library and `files` only when there is
 * none, so a fault in the last clip leaves both as they were.
 */
#include "runtime/AudioManifest.h"

#include "runtime/FileIo.h"
#include "runtime/Log.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

namespace rt {

namespace {

using json = nlohmann::json;

struct Entry {
    std::string name;
    std::string file;
    float seconds;
    bool music;
};

// Why the manifest cannot be used, or nothing.
std::optional<std::string> readEntries(const std::string& text, std::vector<Entry>& entries) {
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        return "not valid JSON";
    }
    // contains() comes first because indexing a non-const object with a missing key would insert a
    // null.
    if (!root.is_object() || !root.contains("clips") || !root["clips"].is_array()) {
        return "no \"clips\" list";
    }
    std::set<std::string> names;
    const json& clips = root["clips"];
    for (size_t i = 0; i < clips.size(); ++i) {
        const json& c = clips[i];
        std::string at = "clip " + std::to_string(i);
        if (!c.is_object()) {
            return at + " is not an object";
        }
        // The order of the tests matters: `c` is const, and indexing a const object with a key it
        // lacks is not allowed.
        auto nonEmptyString = [&](const char* key) {
            return c.contains(key) && c[key].is_string() && !c[key].get<std::string>().empty();
        };
        if (!nonEmptyString("name")) {
            return at + ": \"name\" must be a non-empty string";
        }
        // An absolute path would replace the manifest's folder when the two are joined in
        // loadAudioManifest().
        if (!nonEmptyString("file") ||
            std::filesystem::path(c["file"].get<std::string>()).is_absolute()) {
            return at + ": \"file\" must be a relative path";
        }
        if (!c.contains("seconds") || !c["seconds"].is_number() ||
            !(c["seconds"].get<double>() >= 0.0 && c["seconds"].get<double>() < 1e6)) {
            return at + ": \"seconds\" must be a length in seconds";
        }
        if (!c.contains("music") || !c["music"].is_boolean()) {
            return at + ": \"music\" must be true or false";
        }
        std::string name = c["name"].get<std::string>();
        // A repeated name would overwrite the earlier clip in the library and leave two files
        // behind one clip.
        if (!names.insert(name).second) {
            return at + ": the name \"" + name + "\" is listed twice";
        }
        entries.push_back({name, c["file"].get<std::string>(), c["seconds"].get<float>(),
                           c["music"].get<bool>()});
    }
    return std::nullopt;
}

} // namespace

bool loadAudioManifest(const std::string& manifestPath, AudioLibrary& library, AudioFiles& files) {
    std::string text;
    if (const std::error_code ec = posixFileIo().readFile(manifestPath, text, kMaxManifestBytes)) {
        log("Sound list " + manifestPath + " cannot be read (" + ec.message() +
            "); sounds will be silent");
        return false;
    }
    std::vector<Entry> entries;
    // On a problem `entries` may be partly filled; it is dropped on return.
    if (auto problem = readEntries(text, entries)) {
        log("Sound list " + manifestPath + " is damaged (" + *problem + "); sounds will be silent");
        return false;
    }
    std::filesystem::path folder = std::filesystem::path(manifestPath).parent_path();
    for (Entry& e : entries) {
        const AudioClip& clip = library.add(AudioClip{.name = e.name, .seconds = e.seconds});
        // The clip's address is kept, which relies on the library not moving its clips, so the
        // library must outlive `files`. For "assets/audio/audio.json", the file "click.wav"
        // becomes "assets/audio/click.wav".
        files.push_back({&clip, (folder / e.file).string(), e.music});
    }
    return true;
}

} // namespace rt
