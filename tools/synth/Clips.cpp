/*
 * Converts clip lists to and from the JSON manifest and joins several lists into one.
 * clipsFromJson accepts what clipsToJson writes and throws on anything with a missing or mistyped
 * field.
 */
#include "Clips.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

namespace synth {

using json = nlohmann::json;

std::string clipsToJson(const std::vector<Clip>& clips) {
    // Starting from an explicit array makes an empty list come out as [] and not null, which
    // clipsFromJson would refuse.
    json list = json::array();
    for (const Clip& c : clips) {
        list.push_back(
            {{"name", c.name}, {"file", c.file}, {"seconds", c.seconds}, {"music", c.music}});
    }
    return json{{"clips", list}}.dump(2) + "\n";
}

std::vector<Clip> clipsFromJson(const std::string& text, const std::string& fileName) {
    // With exceptions off, bad syntax yields a discarded value, so it gets the same message as a
    // wrong layout.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("clips") ||
        !root["clips"].is_array()) {
        throw std::runtime_error(fileName + ": not a clip list");
    }
    std::vector<Clip> clips;
    for (const json& c : root["clips"]) {
        // contains() must come first: reading an absent key of a const json object is undefined.
        // One bad entry rejects the whole list.
        if (!c.is_object() || !c.contains("name") || !c["name"].is_string() ||
            !c.contains("file") || !c["file"].is_string() || !c.contains("seconds") ||
            !c["seconds"].is_number() || !c.contains("music") || !c["music"].is_boolean()) {
            throw std::runtime_error(fileName + ": damaged clip entry " + c.dump());
        }
        clips.push_back({c["name"].get<std::string>(), c["file"].get<std::string>(),
                         c["seconds"].get<double>(), c["music"].get<bool>()});
    }
    return clips;
}

std::vector<Clip> mergeClips(const std::vector<std::vector<Clip>>& lists) {
    std::vector<Clip> all;
    std::set<std::string> names;
    for (const auto& list : lists) {
        for (const Clip& c : list) {
            // insert reports false for a repeated name, even within one list.
            if (!names.insert(c.name).second) {
                throw std::runtime_error("the sound \"" + c.name +
                                         "\" comes from two recipes; rename one");
            }
            all.push_back(c);
        }
    }
    // Sorting makes the result independent of the order of the lists.
    std::sort(all.begin(), all.end(), [](const Clip& a, const Clip& b) { return a.name < b.name; });
    return all;
}

} // namespace synth
