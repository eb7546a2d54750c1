// orchard-assetcheck on small asset folders: which names it reports, how, and its exit codes.
#include "AssetCheck.h"
#include "AssetCheckCli.h"
#include "AssetFixture.h"
#include "AssetSizes.h"

#include <functional>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using testing_assets::AssetFolder;

// The number of names in the three lists together: what a complete folder must hold and an empty
// one must lack.
std::size_t namedAssets() {
    return assets::pictureNames().size() + assets::soundNames().size() + assets::fontNames().size();
}

// Runs the command-line tool in-process and returns its exit code. The text in `output` is
// replaced, not appended to, so a search after a second run cannot match what the first one
// printed.
int run(std::vector<std::string> args, std::string& output) {
    std::ostringstream out;
    const int code = assetcheck::runAssetCheck(args, out);
    output = out.str();
    return code;
}

} // namespace

TEST(AssetCheck, ACompleteFolderPasses) {
    AssetFolder folder("complete");
    folder.writeAll();
    EXPECT_TRUE(assetcheck::findMissing(folder.dir).empty());
    std::string out;
    EXPECT_EQ(run({folder.dir.string()}, out), 0);
    EXPECT_NE(out.find("all " + std::to_string(namedAssets()) + " named"), std::string::npos)
        << out;
}

// Each case damages one part of a complete folder. The writers replace only their own part, so the
// other two stay whole and exactly one line is due.
TEST(AssetCheck, EachMissingSourceIsOneLineSayingWhatToMake) {
    struct Case {
        const char* what;
        std::function<void(AssetFolder&)> write;
        std::string line; // {dir} stands for the folder
    };
    // writeAudio takes skipped, unbuilt and flipped names in that order. `{}, {"win"}` lists
    // win.wav without writing it, and `{}, {}, {"click"}` writes click.ogg marked as music, so the
    // tool must compare the kind with the name as well as look for the file.
    const std::vector<Case> cases = {
        {"picture", [](AssetFolder& f) { f.writeAtlas({"fruit_lemon"}); },
         "missing picture 'fruit_lemon': draw assets/art/board/fruit_lemon.svg"},
        {"picture of another group", [](AssetFolder& f) { f.writeAtlas({"ad_close"}); },
         "missing picture 'ad_close': draw assets/art/ads/ad_close.svg"},
        {"full-screen picture", [](AssetFolder& f) { f.writeAtlas({"map_backdrop"}); },
         "missing picture 'map_backdrop': draw assets/art/map/backdrops/map_backdrop.svg"},
        {"clip", [](AssetFolder& f) { f.writeAudio({"select_4"}); },
         "missing sound 'select_4': add a recipe to assets/audio/ that makes it"},
        {"music", [](AssetFolder& f) { f.writeAudio({"music_orchard"}); },
         "missing music 'music_orchard': add a music recipe to assets/audio/ that makes it"},
        {"listed, not built", [](AssetFolder& f) { f.writeAudio({}, {"win"}); },
         "missing sound file 'win': {dir}/audio/win.wav is listed in audio.json but was not "
         "built"},
        {"music built as a clip", [](AssetFolder& f) { f.writeAudio({}, {}, {"music_orchard"}); },
         "wrong kind of sound 'music_orchard': its recipe must be of type \"music\""},
        {"clip built as music", [](AssetFolder& f) { f.writeAudio({}, {}, {"click"}); },
         "wrong kind of sound 'click': its recipe must not be of type \"music\""},
        {"title font", [](AssetFolder& f) { f.writeFonts({"LeckerliOne-Regular"}); },
         "missing font 'LeckerliOne-Regular': install fonts-leckerli-one and re-run cmake"},
        {"text font", [](AssetFolder& f) { f.writeFonts({"Quicksand-Bold"}); },
         "missing font 'Quicksand-Bold': install fonts-quicksand and re-run cmake"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case keeps one case's damage out of the next.
        AssetFolder folder("case");
        folder.writeAll();
        c.write(folder);
        std::string line = c.line;
        // The folder's path is known only at run time, so the placeholder is filled in here; 5 is
        // the length of "{dir}".
        if (const auto at = line.find("{dir}"); at != std::string::npos) {
            line.replace(at, 5, folder.dir.string());
        }
        // Comparing whole vectors also catches a second, unexpected line.
        EXPECT_EQ(assetcheck::findMissing(folder.dir), std::vector<std::string>{line});
    }
}

TEST(AssetCheck, AnEmptyFolderLacksEveryName) {
    // The fixture has made an empty audio folder but no atlas.json or audio.json, so absent
    // manifests must count as every name missing.
    AssetFolder folder("empty");
    const auto missing = assetcheck::findMissing(folder.dir);
    EXPECT_EQ(missing.size(), namedAssets());
}

TEST(AssetCheck, FailsTheBuildUnlessWarningsOnly) {
    AssetFolder folder("exit");
    folder.writeAll();
    folder.writeAtlas({"hud_pause", "splash"});
    std::string out;

    // Missing names give exit code 1, and the text must also quote the cmake option.
    EXPECT_EQ(run({folder.dir.string()}, out), 1);
    EXPECT_NE(out.find("error: missing picture 'hud_pause'"), std::string::npos) << out;
    EXPECT_NE(out.find("error: missing picture 'splash'"), std::string::npos) << out;
    EXPECT_NE(out.find("-DORCHARD_REQUIRE_ALL_ASSETS=OFF"), std::string::npos) << out;

    // The same folder with --warn-only: the names are still reported, but as warnings, and the
    // exit code is 0.
    EXPECT_EQ(run({"--warn-only", folder.dir.string()}, out), 0);
    EXPECT_NE(out.find("warning: missing picture 'hud_pause'"), std::string::npos) << out;
    EXPECT_EQ(out.find("error:"), std::string::npos) << out;

    // No folder at all and an unknown option are both usage errors, kept apart from missing assets
    // by code 2.
    EXPECT_EQ(run({}, out), 2);
    EXPECT_EQ(run({"--bogus", folder.dir.string()}, out), 2);
}

TEST(AssetCheck, SizesCountThePagesTheSoundsAndTheFonts) {
    AssetFolder folder("sizes");
    folder.writeAtlas({}, 3000);
    folder.writeAudio({}, {}, {}, 200);
    folder.writeFonts({}, 50000);
    const auto sizes = assetcheck::measureSizes(folder.dir);
    const std::size_t sounds = assets::soundNames().size();
    // Exactly the page's 3000 bytes: atlas.json in the same folder is not counted.
    EXPECT_EQ(sizes.atlasBytes, 3000u);
    EXPECT_EQ(sizes.pages, 1);
    EXPECT_EQ(sizes.audioBytes, 200u * sounds); // not the sound list itself
    EXPECT_EQ(sizes.fontBytes, 50000u * assets::fontNames().size());
    EXPECT_EQ(sizes.total(), sizes.atlasBytes + sizes.audioBytes + sizes.fontBytes);

    std::string out;
    EXPECT_EQ(run({"--sizes", folder.dir.string()}, out), 0);
    EXPECT_NE(out.find("total " + std::to_string(sizes.total()) + " B"), std::string::npos) << out;
}
