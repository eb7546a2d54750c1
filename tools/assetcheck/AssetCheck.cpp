/*
 * Compares the game's list of asset names with an asset folder and turns each gap into a line that
 * says how to fill it. findMissing passes one vector through three checks, and the order of those
 * calls is the order of the report. Pictures and sounds are looked up through the runtime's
 * manifest loaders, while fonts are looked for directly on disk.
 */
#include "AssetCheck.h"

#include "runtime/AtlasManifest.h"
#include "runtime/AudioManifest.h"
#include "scenes/AssetList.h"

#include <algorithm>
#include <map>

namespace assetcheck {

namespace {

namespace fs = std::filesystem;

std::string quoted(assets::Name name) {
    return "'" + std::string(name) + "'";
}

void checkPictures(const fs::path& dir, std::vector<std::string>& lines) {
    rt::SpriteLibrary sprites;
    std::vector<std::string> pages;
    rt::loadAtlasManifest((dir / "atlas.json").string(), sprites, pages);
    for (const assets::PictureGroup& group : assets::pictureGroups()) {
        for (assets::Name name : group.names) {
            // A picture counts as present once the manifest names it; the page image itself is not
            // opened here.
            if (!sprites.find(name)) {
                // Sources of full-screen pictures sit one folder deeper than the rest of their
                // group.
                const char* sub = assets::isFullScreen(name) ? "/backdrops/" : "/";
                lines.push_back("missing picture " + quoted(name) + ": draw assets/art/" +
                                std::string(group.folder) + sub + std::string(name) + ".svg");
            }
        }
    }
}

void checkSounds(const fs::path& dir, std::vector<std::string>& lines) {
    rt::AudioLibrary clips;
    rt::AudioFiles files;
    rt::loadAudioManifest((dir / "audio" / "audio.json").string(), clips, files);
    // Holds pointers into files, which must stay unchanged while the map is in use. The
    // transparent comparison lets find() take an asset name without building a string.
    std::map<std::string, const rt::AudioFile*, std::less<>> fileOf;
    for (const rt::AudioFile& f : files) {
        fileOf[f.clip->name] = &f;
    }
    for (assets::Name name : assets::soundNames()) {
        const bool music = name == assets::kMusic;
        const auto it = fileOf.find(name);
        // The tests run from absent to unbuilt to wrong type, and a name gets at most one line.
        // This one has to come first because the others dereference the iterator.
        if (it == fileOf.end()) {
            lines.push_back(std::string(music ? "missing music " : "missing sound ") +
                            quoted(name) + ": add a" + (music ? " music" : "") +
                            " recipe to assets/audio/ that makes it");
        } else if (!fs::is_regular_file(it->second->path)) {
            lines.push_back("missing sound file " + quoted(name) + ": " + it->second->path +
                            " is listed in audio.json but was not built");
        } else if (music != it->second->music) {
            lines.push_back("wrong kind of sound " + quoted(name) + ": its recipe must " +
                            (music ? "be" : "not be") + " of type \"music\"");
        }
    }
}

// Every name without the first prefix falls through to the second package, so a font from a third
// family needs its own case.
std::string fontPackage(assets::Name font) {
    return font.starts_with("LeckerliOne") ? "fonts-leckerli-one" : "fonts-quicksand";
}

void checkFonts(const fs::path& dir, std::vector<std::string>& lines) {
    for (assets::Name name : assets::fontNames()) {
        const fs::path file = dir / "fonts" / (std::string(name) + ".ttf");
        std::error_code error;
        // An empty file is reported as missing too.
        if (!fs::is_regular_file(file) || fs::file_size(file, error) == 0) {
            lines.push_back("missing font " + quoted(name) + ": install " + fontPackage(name) +
                            " and re-run cmake");
        }
    }
}

} // namespace

std::vector<std::string> findMissing(const fs::path& assetDir) {
    std::vector<std::string> lines;
    checkPictures(assetDir, lines);
    checkSounds(assetDir, lines);
    checkFonts(assetDir, lines);
    return lines;
}

} // namespace assetcheck
