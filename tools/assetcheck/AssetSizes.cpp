/*
 * Adds up the bytes of the built assets and formats them as one line. measureSizes takes atlas
 * pages and sounds from their manifests but fonts from a folder listing, and sizeLine turns the
 * resulting struct into text without touching the disk.
 */
#include "AssetSizes.h"

#include "runtime/AtlasManifest.h"
#include "runtime/AudioManifest.h"

#include <cstdio>
#include <vector>

namespace assetcheck {

namespace {

namespace fs = std::filesystem;

std::uintmax_t bytesOf(const fs::path& file) {
    std::error_code error;
    // On failure this overload returns the largest possible value instead of throwing, so the
    // error must be tested before the number is added to a sum.
    const std::uintmax_t n = fs::file_size(file, error);
    return error ? 0 : n;
}

// With 1572864 bytes and 2 pages this gives "atlas 1572864 B (1.50 MiB, 2 pages)".
std::string part(const char* what, std::uintmax_t bytes, int files, const char* unit) {
    char text[128];
    std::snprintf(text, sizeof text, "%s %ju B (%.2f MiB, %d %s)", what, bytes,
                  static_cast<double>(bytes) / (1024.0 * 1024.0), files, unit);
    return text;
}

} // namespace

AssetSizes measureSizes(const fs::path& assetDir) {
    AssetSizes sizes;
    rt::SpriteLibrary sprites;
    std::vector<std::string> pages;
    rt::loadAtlasManifest((assetDir / "atlas.json").string(), sprites, pages);
    for (const std::string& page : pages) {
        sizes.atlasBytes += bytesOf(page);
        ++sizes.pages;
    }

    rt::AudioLibrary clips;
    rt::AudioFiles sounds;
    rt::loadAudioManifest((assetDir / "audio" / "audio.json").string(), clips, sounds);
    for (const auto& entry : sounds) {
        sizes.audioBytes += bytesOf(entry.path);
        ++sizes.sounds;
    }

    // Every font the build copied ships, named or not.
    std::error_code error;
    // With an error code passed in, a missing fonts folder yields an empty loop and a count of
    // zero. Subfolders are not entered.
    for (const auto& entry : fs::directory_iterator(assetDir / "fonts", error)) {
        if (entry.is_regular_file()) {
            sizes.fontBytes += bytesOf(entry.path());
            ++sizes.fonts;
        }
    }
    return sizes;
}

std::string sizeLine(const AssetSizes& s) {
    char total[128];
    // The budget is only printed next to the total; nothing here fails when it is exceeded.
    std::snprintf(total, sizeof total, "total %ju B (%.2f MiB of %.2f MiB)", s.total(),
                  static_cast<double>(s.total()) / (1024.0 * 1024.0),
                  static_cast<double>(kAssetBudgetBytes) / (1024.0 * 1024.0));
    return "asset sizes: " + part("atlas", s.atlasBytes, s.pages, "pages") + ", " +
           part("audio", s.audioBytes, s.sounds, "files") + ", " +
           part("fonts", s.fontBytes, s.fonts, "files") + ", " + total;
}

} // namespace assetcheck
