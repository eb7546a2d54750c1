// The assets this build made hold every name the scenes use, at sane sizes, within the budget.
#include "AssetSizes.h"
#include "runtime/AtlasManifest.h"
#include "runtime/AudioManifest.h"
#include "scenes/AssetList.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <map>

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = ORCHARD_ASSET_DIR;
// Sprite sizes are in world units; this turns them into design pixels, so the 720 x 1280 screen is
// 5.625 x 10 units.
constexpr float kDesignPixelsPerUnit = 128.0f;

} // namespace

TEST(BuiltAssets, EveryPictureIsInTheAtlas) {
    rt::SpriteLibrary sprites;
    std::vector<std::string> pages;
    // ASSERT ends the test if the manifest does not load, instead of going on to check names
    // against a library that was not filled.
    ASSERT_TRUE(rt::loadAtlasManifest((kAssets / "atlas.json").string(), sprites, pages));
    for (assets::Name name : assets::pictureNames()) {
        EXPECT_NE(sprites.find(name), nullptr) << "missing picture '" << name << "'";
    }
}

// Ties each name in the list to its manifest entry, then to a file on disk, then to its kind;
// kMusic must be the only music among them.
TEST(BuiltAssets, EverySoundIsBuiltAsItsKind) {
    rt::AudioLibrary clips;
    rt::AudioFiles files;
    ASSERT_TRUE(rt::loadAudioManifest((kAssets / "audio" / "audio.json").string(), clips, files));
    // Points into `files`, which must not change while the map is in use. std::less<> lets find
    // take the asset name as it is, without building a std::string.
    std::map<std::string, const rt::AudioFile*, std::less<>> fileOf;
    for (const rt::AudioFile& f : files) {
        fileOf[f.clip->name] = &f;
    }
    for (assets::Name name : assets::soundNames()) {
        const auto it = fileOf.find(name);
        if (it == fileOf.end()) {
            ADD_FAILURE() << "missing sound '" << name << "'";
            // `it` is the end iterator here, so the checks below must not run.
            continue;
        }
        // A manifest entry alone is not enough: the file it points to must exist as well.
        EXPECT_TRUE(fs::is_regular_file(it->second->path)) << it->second->path << " was not built";
        // The backend streams music and decodes every other sound into memory.
        EXPECT_EQ(it->second->music, name == assets::kMusic) << it->second->path;
    }
}

TEST(BuiltAssets, EveryFontIsInTheFontsFolder) {
    for (assets::Name name : assets::fontNames()) {
        const fs::path file = kAssets / "fonts" / (std::string(name) + ".ttf");
        // The order matters: fs::file_size throws when the file does not exist, so is_regular_file
        // has to be asked first. An empty font file fails too.
        EXPECT_TRUE(fs::is_regular_file(file) && fs::file_size(file) > 0)
            << "missing font '" << name << "': " << file;
    }
}

TEST(BuiltAssets, PicturesAreDrawnAtSizesTheirKindTakes) {
    // Design pixels (the 720 x 1280 screen); only gross mistakes, such as an SVG in the wrong
    // units or at the wrong zoom, fall outside.
    struct Kind {
        const char* what;
        std::function<bool(std::string_view)> is;
        rt::Vec2 min;
        rt::Vec2 max;
    };
    const std::vector<Kind> kinds = {
        {"a fruit, one board cell",
         [](auto n) { return n.starts_with("fruit_"); },
         {40, 40},
         {180, 180}},
        // Square, and scaled to cover the view whatever its shape.
        {"a full-screen backdrop",
         [](auto n) {
             return n == assets::kPlayBackdrop || n == assets::kHomeBackdrop ||
                    n == assets::kMapBackdrop || n == assets::kSplash;
         },
         {900, 900},
         {1400, 1400}},
        {"the board's tray",
         [](auto n) { return n == assets::kBoardBackdrop; },
         {480, 400},
         {760, 900}},
        {"a digit",
         [](auto n) { return n.starts_with("digit_") || n.starts_with("tile_digit_"); },
         {8, 16},
         {160, 200}},
        {"a picture on the screen", [](auto) { return true; }, {2, 2}, {1080, 1920}},
    };
    rt::SpriteLibrary sprites;
    std::vector<std::string> pages;
    ASSERT_TRUE(rt::loadAtlasManifest((kAssets / "atlas.json").string(), sprites, pages));
    for (assets::Name name : assets::pictureNames()) {
        const rt::Sprite* s = sprites.find(name);
        if (!s) {
            continue; // EveryPictureIsInTheAtlas names it
        }
        // For example, a sprite of 0.75 x 0.75 units comes to 96 x 96 design pixels.
        const rt::Vec2 px = s->size * kDesignPixelsPerUnit;
        for (const Kind& k : kinds) {
            if (k.is(name)) {
                EXPECT_TRUE(px.x >= k.min.x && px.y >= k.min.y && px.x <= k.max.x &&
                            px.y <= k.max.y)
                    << "'" << name << "' is " << px.x << " x " << px.y << " design px; as "
                    << k.what << " it should be from " << k.min.x << " x " << k.min.y << " to "
                    << k.max.x << " x " << k.max.y;
            }
        }
    }
}

TEST(BuiltAssets, FitTheSizeBudget) {
    const assetcheck::AssetSizes sizes = assetcheck::measureSizes(kAssets);
    // The sizes are printed and recorded as properties in GoogleTest's report before anything is
    // checked, so they are there whether the test passes or fails.
    std::cout << assetcheck::sizeLine(sizes) << "\n";
    RecordProperty("atlas_bytes", std::to_string(sizes.atlasBytes));
    RecordProperty("audio_bytes", std::to_string(sizes.audioBytes));
    RecordProperty("font_bytes", std::to_string(sizes.fontBytes));
    RecordProperty("total_bytes", std::to_string(sizes.total()));
    // A folder with nothing in it would total 0 bytes and fit the budget, so pages and sounds must
    // be present too.
    EXPECT_GT(sizes.pages, 0);
    EXPECT_GT(sizes.sounds, 0);
    // Strictly less: a total equal to the budget fails.
    EXPECT_LT(sizes.total(), assetcheck::kAssetBudgetBytes) << assetcheck::sizeLine(sizes);
}
