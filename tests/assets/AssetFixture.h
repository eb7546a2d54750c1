// A small built-asset folder written for a test: an atlas manifest, a sound list with its files
// and a fonts folder, holding exactly the names it is given (each writer replaces its part).
#pragma once

#include "TempDir.h"
#include "scenes/AssetList.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <unistd.h>

namespace testing_assets {

namespace fs = std::filesystem;

inline void writeFile(const fs::path& file, std::size_t bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << std::string(bytes, 'x');
}

struct AssetFolder {
    testing_support::TempDir folder;
    fs::path dir{folder.path()};

    explicit AssetFolder(const std::string& tag) : folder("orchard-assets-" + tag) {
        fs::create_directories(dir / "audio");
    }

    // Every picture of the asset list but `skip`, on one page of `pageBytes` bytes.
    void writeAtlas(const std::set<std::string>& skip = {}, std::size_t pageBytes = 100) {
        nlohmann::json sprites = nlohmann::json::array();
        for (assets::Name name : assets::pictureNames()) {
            if (!skip.contains(std::string(name))) {
                sprites.push_back({{"name", name},
                                   {"page", 0},
                                   {"rect", {0, 0, 8, 8}},
                                   {"size", {0.5, 0.5}},
                                   {"pivot", {0.5, 0.5}}});
            }
        }
        nlohmann::json atlas = {
            {"format", "orchard-atlas"},
            {"version", 1},
            {"pixelsPerUnit", 256},
            {"padding", 2},
            {"pages", {{{"file", "atlas-0.png"}, {"width", 64}, {"height", 64}}}},
            {"sprites", sprites}};
        std::ofstream(dir / "atlas.json") << atlas.dump();
        writeFile(dir / "atlas-0.png", pageBytes);
    }

    // Every sound but `skip`; `unbuilt` are listed without their file; `flipped` are built as the
    // other kind (clip or music).
    void writeAudio(const std::set<std::string>& skip = {},
                    const std::set<std::string>& unbuilt = {},
                    const std::set<std::string>& flipped = {}, std::size_t fileBytes = 10) {
        fs::remove_all(dir / "audio");
        fs::create_directories(dir / "audio");
        nlohmann::json clips = nlohmann::json::array();
        for (assets::Name n : assets::soundNames()) {
            const std::string name(n);
            if (skip.contains(name)) {
                continue;
            }
            const bool music = (n == assets::kMusic) != flipped.contains(name);
            const std::string file = name + (music ? ".ogg" : ".wav");
            clips.push_back({{"name", name}, {"file", file}, {"seconds", 1.0}, {"music", music}});
            if (!unbuilt.contains(name)) {
                writeFile(dir / "audio" / file, fileBytes);
            }
        }
        std::ofstream(dir / "audio" / "audio.json") << nlohmann::json{{"clips", clips}}.dump();
    }

    void writeFonts(const std::set<std::string>& skip = {}, std::size_t fileBytes = 1000) {
        fs::remove_all(dir / "fonts");
        for (assets::Name n : assets::fontNames()) {
            if (!skip.contains(std::string(n))) {
                writeFile(dir / "fonts" / (std::string(n) + ".ttf"), fileBytes);
            }
        }
    }

    void writeAll() {
        writeAtlas();
        writeAudio();
        writeFonts();
    }
};

} // namespace testing_assets
