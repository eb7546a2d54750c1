// Which atlas pages a window holds: the detail it picks for the screen it opens on, pages of
// one picture each that load only when drawn and are let go once no frame has drawn them for a
// while, so that only the backdrop of the scene in view is held, and pages whose pixels come
// from outside (a browser page rasterising the pictures).
#include "TempDir.h"
#include "runtime/AtlasManifest.h"
#include "runtime/Camera.h"
#include "runtime/Engine.h"
#include "runtime/Sprite.h"
#include "sdl/SdlApp.h"
#include "sdl/SdlRenderer.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Reads the manifest in the asset folder directly, with no window, to get the width the cases
// below are measured against. Without an apple in it the result is 0, which the caller's check on
// `full` turns into a failure.
float fullDetailAppleWidth() {
    rt::SpriteLibrary sprites;
    std::vector<std::string> pages;
    EXPECT_TRUE(
        rt::loadAtlasManifest(std::string(ORCHARD_ASSET_DIR) + "/atlas.json", sprites, pages));
    const rt::Sprite* apple = sprites.find("apple");
    return apple ? apple->region.w : 0.0f;
}

TEST(PageResidency, TheWindowDrawsHalfDetailPagesOnlyOnAScreenUpTo720PixelsWide) {
    const float full = fullDetailAppleWidth();
    ASSERT_GT(full, 0.0f);
    struct Case {
        SDL_Point window;
        bool detailForScreen;
        bool half;
    } cases[] = {
        {{360, 640}, true, true},    {{720, 1280}, true, true},  {{1080, 1920}, true, false},
        {{1280, 960}, true, true}, // wide: its screen is 720 x 960, at most 3:4
        {{2000, 1200}, true, false}, {{360, 640}, false, false},
    };
    // A case is half detail when the flag is on and the screen is at most 720 wide. For 2000 x
    // 1200 the 3:4 limit gives 1200 * 3 / 4 = 900, so it stays full, while 1280 x 960 gives
    // exactly 720 and is halved. The last case has a small window but the flag off, which shows
    // that size alone does not choose.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.window.x) + "x" + std::to_string(c.window.y) +
                     (c.detailForScreen ? " by screen" : " always full"));
        // Each case gets a new folder, engine and window, so no preferences or sprites carry over
        // from the one before. The app is declared after the engine it was given and is therefore
        // destroyed first.
        const testing_support::TempDir dir("orchard-page-detail");
        rt::Engine engine({.prefsFile = dir.file("prefs.json")});
        rt::sdl::SdlApp app(engine, {.assetDir = ORCHARD_ASSET_DIR,
                                     .software = true,
                                     .windowSize = c.window,
                                     .paceFrames = false,
                                     .detailForScreen = c.detailForScreen});
        ASSERT_TRUE(app.ok());
        // Making the app has already filled the engine's sprite library. Regions are measured in
        // the pixels of the chosen pages, so the apple's width tells which set was picked.
        const rt::Sprite* apple = engine.sprites().find("apple");
        ASSERT_NE(apple, nullptr);
        EXPECT_FLOAT_EQ(apple->region.w, c.half ? full / 2.0f : full);
    }
}

// An off-screen canvas that needs no window. The RGBA32 format keeps the bytes in the order red,
// green, blue, alpha on any machine, which lets a test read a pixel byte by byte.
struct SoftwareTarget {
    SoftwareTarget() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        // A failed surface leaves the renderer null too, so the tests need to check only the
        // renderer.
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    }
    ~SoftwareTarget() {
        // The renderer draws into the surface, so it has to go first. SDL_FreeSurface accepts
        // null, but the renderer is checked here.
        if (renderer) {
            SDL_DestroyRenderer(renderer);
        }
        SDL_FreeSurface(surface);
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

TEST(PageResidency, APageLoadedWhenDrawnIsLetGoOnceNoFrameDrawsItAndComesBackWhenDrawn) {
    const testing_support::TempDir dir("orchard-page-residency");
    std::vector<std::string> files;
    // The place in `files` becomes the page number: kept.bmp is page 0 and backdrop.bmp is page 1.
    for (const char* name : {"kept.bmp", "backdrop.bmp"}) {
        SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(page, nullptr);
        SDL_FillRect(page, nullptr, SDL_MapRGBA(page->format, 200, 100, 50, 255));
        files.push_back(dir.file(name));
        ASSERT_EQ(SDL_SaveBMP(page, files.back().c_str()), 0);
        SDL_FreeSurface(page);
    }
    SoftwareTarget target;
    ASSERT_NE(target.renderer, nullptr);
    rt::sdl::SdlRenderer renderer(target.renderer, ORCHARD_ASSET_DIR "/fonts");
    renderer.setPages(files);
    renderer.loadPageWhenDrawn(1);

    // The first call streams in page 0. The second finds nothing left to stream, although page 1
    // is not loaded, because that page now waits for a draw.
    EXPECT_TRUE(renderer.loadNextPage());
    EXPECT_FALSE(renderer.loadNextPage()) << "the stream loaded a page that loads when drawn";
    EXPECT_EQ(renderer.loadedPages(), 1u);

    // The draw list holds a pointer to this sprite, so it must stay alive for as long as `shown`
    // is drawn.
    const rt::Sprite backdrop{.name = "backdrop", .page = 1, .region = {0.0f, 0.0f, 8.0f, 8.0f}};
    rt::DrawList shown;
    shown.items().push_back({.kind = rt::DrawKind::Sprite, .sprite = &backdrop});
    const rt::DrawList nothing;
    rt::Screen screen;
    const rt::Camera camera(screen);
    const auto drawFrames = [&](const rt::DrawList& list, int frames) {
        for (int i = 0; i < frames; ++i) {
            renderer.draw(list, camera, screen);
        }
    };
    // Time is counted in drawn frames here, and an empty list counts as a frame. After 60 empty
    // frames page 1 is still held; after 60 + 180 = 240 in a row it is gone, so the limit lies
    // between the two. Page 0 is never drawn and yet stays. The last draw proves which page went:
    // the count could not return to 2 by drawing page 1 if page 1 had been the one kept.
    drawFrames(shown, 1);
    EXPECT_EQ(renderer.loadedPages(), 2u);
    drawFrames(nothing, 60);
    EXPECT_EQ(renderer.loadedPages(), 2u) << "a short gap let the page go";
    drawFrames(nothing, 180);
    EXPECT_EQ(renderer.loadedPages(), 1u) << "a page nothing draws is still held";
    drawFrames(shown, 1);
    EXPECT_EQ(renderer.loadedPages(), 2u);
    EXPECT_EQ(renderer.pageCount(), 2u);
}

TEST(PageResidency, APictureFromOutsideDrawsNothingUntilItIsInThenDrawsItsScaledPixels) {
    SoftwareTarget target;
    ASSERT_NE(target.renderer, nullptr);
    rt::sdl::SdlRenderer renderer(target.renderer, ORCHARD_ASSET_DIR "/fonts");
    renderer.setClearColor({0, 0, 0, 255});
    // Neither name exists on disk, so the pixels can come only from the pieces handed over below.
    renderer.setPages({"not-a-file.png", "nor-this.png"});
    std::vector<std::size_t> asked;
    // The 2.0 says the pixels will arrive at twice the size that sprite regions are given in. The
    // callback notes the page of each request, which shows both what was asked for and how often.
    renderer.takePagesFromOutside(
        2.0, [&](const rt::Sprite& s) { asked.push_back(static_cast<std::size_t>(s.page)); });
    EXPECT_FALSE(renderer.loadNextPage()) << "a page from outside was loaded from its file";

    // The picture covers the whole target; its region is 4 x 4 at (2, 2) of an 8 x 8 page.
    const rt::Sprite picture{
        .name = "picture", .size = {40.0f, 40.0f}, .page = 1, .region = {2.0f, 2.0f, 4.0f, 4.0f}};
    rt::DrawList list;
    list.items().push_back({.kind = rt::DrawKind::Sprite, .sprite = &picture});
    rt::Screen screen;
    screen.setSize(64, 64);
    const rt::Camera camera(screen);
    const auto centre = [&] {
        const auto* px =
            static_cast<const Uint8*>(target.surface->pixels) + 32 * target.surface->pitch + 32 * 4;
        return std::vector<int>{px[0], px[1], px[2]};
    };

    // The second draw is there to show that a request is remembered: `asked` holds page 1 once
    // after two frames. Page 0 is not in it because no sprite on it was drawn.
    renderer.draw(list, camera, screen);
    renderer.draw(list, camera, screen);
    EXPECT_EQ(centre(), (std::vector<int>{0, 0, 0})) << "a page not in yet drew a placeholder";
    EXPECT_EQ(asked, std::vector<std::size_t>{1}) << "the page was not asked for, or twice";

    // The page at twice its size: the picture's region (4, 4, 8, 8) red, the rest blue, in two
    // pieces, the far corner first.
    std::vector<Uint8> page(16 * 16 * 4);
    // The region at (2, 2), 4 wide, doubles to pixels 4 to 11 both ways. Green is left at the zero
    // the vector starts with.
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool in = x >= 4 && x < 12 && y >= 4 && y < 12;
            Uint8* p = &page[static_cast<std::size_t>(y * 16 + x) * 4];
            p[0] = in ? 255 : 0;
            p[2] = in ? 0 : 255;
            p[3] = 255;
        }
    }
    // Piece rectangles are in delivered pixels, not page units. Row 8 starts 8 * 16 * 4 = 512
    // bytes in. With both halves here the picture still stays black, since it waits for
    // spriteReady and not for its pixels.
    renderer.receivePiece(1, {0, 8, 16, 8}, page.data() + 8 * 16 * 4);
    renderer.receivePiece(1, {0, 0, 16, 8}, page.data());
    renderer.draw(list, camera, screen);
    EXPECT_EQ(centre(), (std::vector<int>{0, 0, 0})) << "a picture drew before it was in";
    // Regions passed to spriteReady are in page units, like those of the sprites. This one covers
    // x 6 to 8 and y 0 to 2, so it does not overlap the picture.
    renderer.spriteReady(1, {6.0f, 0.0f, 2.0f, 2.0f}); // another picture of the page
    renderer.draw(list, camera, screen);
    EXPECT_EQ(centre(), (std::vector<int>{0, 0, 0})) << "a picture drew when another was in";
    renderer.spriteReady(1, picture.region);
    renderer.draw(list, camera, screen);
    EXPECT_EQ(centre(), (std::vector<int>{255, 0, 0}));
    // Completing the page must neither disturb a picture already showing nor cause a second
    // request.
    renderer.pageComplete(1);
    renderer.draw(list, camera, screen);
    EXPECT_EQ(centre(), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(asked.size(), 1u);
}

} // namespace
