// The showcase drawn by the software renderer matches the committed reference picture.
// Regenerate the reference on purpose with scripts/update-reference.
#include "TempDir.h"
#include "headless/HeadlessRunner.h"
#include "runtime/AssetFiles.h"
#include "scenes/ShowcaseScene.h"
#include "sdl/FrameCapture.h"

#include <SDL_image.h>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

const std::string kAssets = ORCHARD_ASSET_DIR;
const std::string kReference = std::string(ORCHARD_SOURCE_DIR) + "/tests/reference/showcase.png";

// Gives every picture the same layout, four bytes per pixel in R, G, B, A order, so that compare
// can walk raw bytes whatever format the file had. Returns null when the file can't be read or
// converted; otherwise the caller frees the surface.
SDL_Surface* loadRgba(const std::string& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) {
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return rgba;
}

struct Difference {
    double meanChannel = 0.0; // mean absolute difference per channel, 0..255
    double farPixels = 0.0;   // share of pixels with a channel off by more than 24
};

// Both surfaces must come from loadRgba and have the same size, because the loops take their
// bounds from a alone. A pixel whose channels differ by 10, 0, 30 and 0 adds 40 to the sum and
// counts once as far, since its worst channel is over 24.
Difference compare(SDL_Surface* a, SDL_Surface* b) {
    Difference d;
    long far = 0;
    double sum = 0.0;
    for (int y = 0; y < a->h; ++y) {
        // Rows are found by each surface's own pitch, which may be larger than width times four
        // when rows are padded.
        const auto* ra = static_cast<const Uint8*>(a->pixels) + y * a->pitch;
        const auto* rb = static_cast<const Uint8*>(b->pixels) + y * b->pitch;
        for (int x = 0; x < a->w * 4; x += 4) {
            int worst = 0;
            for (int c = 0; c < 4; ++c) {
                const int diff = std::abs(ra[x + c] - rb[x + c]);
                sum += diff;
                worst = std::max(worst, diff);
            }
            far += worst > 24;
        }
    }
    const double pixels = static_cast<double>(a->w) * a->h;
    d.meanChannel = sum / (pixels * 4.0);
    d.farPixels = static_cast<double>(far) / pixels;
    return d;
}

} // namespace

TEST(ShowcaseFrame, MatchesTheReferencePicture) {
    rt::setLogEcho(false);
    const testing_support::TempDir scratch("orchard-frame");
    const std::filesystem::path dir = scratch.path();
    rt::HeadlessRunner run(
        {.engine = {.prefsFile = dir / "prefs.json", .screenWidth = 360, .screenHeight = 640}});
    rt::loadAssetFiles(run.engine(), kAssets);
    scenes::registerShowcaseScene(run.world());
    run.open(scenes::kShowcaseScene);
    run.step(150); // 2.5 s: the fade has uncovered the scene
    // Kept in the build directory, not the scratch folder, so the picture named in a failure
    // message is still there to look at.
    const std::string shot =
        (std::filesystem::path(ORCHARD_BINARY_DIR) / "showcase-frame.png").string();
    rt::sdl::FrameCapture capture(run.engine(), kAssets);
    ASSERT_TRUE(capture.save(shot));

    // The variable only has to be set; its value is not read. The skip ends the test here, so a
    // run that rewrites the reference is not reported as a match.
    if (std::getenv("ORCHARD_UPDATE_REFERENCE")) {
        std::filesystem::copy_file(shot, kReference,
                                   std::filesystem::copy_options::overwrite_existing);
        GTEST_SKIP() << "reference rewritten: " << kReference;
    }
    SDL_Surface* got = loadRgba(shot);
    SDL_Surface* want = loadRgba(kReference);
    ASSERT_NE(got, nullptr);
    ASSERT_NE(want, nullptr) << "no reference picture; run scripts/update-reference";
    // Sizes are settled before compare, which would otherwise read past a smaller reference.
    ASSERT_EQ(got->w, want->w);
    ASSERT_EQ(got->h, want->h);
    const Difference d = compare(got, want);
    EXPECT_LT(d.meanChannel, 2.0) << "see " << shot;
    // Catches a small but strong error that the mean dilutes: at 360 x 640, 3000 pixels off by 100
    // in three channels give a mean of about 0.98, which passes, but a share of about 0.013, which
    // fails.
    EXPECT_LT(d.farPixels, 0.01) << "see " << shot;
    SDL_FreeSurface(got);
    SDL_FreeSurface(want);
}

TEST(ShowcaseFrame, TheComparisonCatchesAWrongPicture) {
    // A frame without its sprites must not pass as the showcase.
    rt::setLogEcho(false);
    const testing_support::TempDir scratch("orchard-blank");
    const std::filesystem::path dir = scratch.path();
    rt::HeadlessRunner run(
        {.engine = {.prefsFile = dir / "prefs.json", .screenWidth = 360, .screenHeight = 640}});
    run.world().registerScene("Empty", [](rt::World&) {});
    run.open("Empty");
    run.step();
    const std::string shot = (dir / "blank.png").string();
    rt::sdl::FrameCapture capture(run.engine(), kAssets);
    ASSERT_TRUE(capture.save(shot));
    SDL_Surface* got = loadRgba(shot);
    SDL_Surface* want = loadRgba(kReference);
    ASSERT_NE(got, nullptr);
    ASSERT_NE(want, nullptr);
    const Difference d = compare(got, want);
    // The same measure that must stay under 0.01 for a match has to pass one half here, so the two
    // outcomes lie far apart.
    EXPECT_GT(d.farPixels, 0.5);
    SDL_FreeSurface(got);
    SDL_FreeSurface(want);
}
