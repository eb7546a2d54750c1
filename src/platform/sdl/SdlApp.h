// The desktop backend: a resizable portrait window, the SDL_Renderer that draws the engine's
// frames into it, SDL2_mixer sound and SDL input, driving Engine::frame once per display frame.
//
// The window opens at 9:16, as large as fits the display (or at a size asked for), high-DPI
// aware. The game's screen is placed in the drawable by ScreenFit.h: a scene opens with the
// window's shape narrowed to at most 3:4, keeps that shape while the window is resized under it
// (as large as fits, centred), and the bars around it are cleared dark; pointer positions are
// given in the game's screen. Rendering is accelerated with vsync where possible, else software
// with the loop paced to the target frame rate.
//
// Replays (Replay.h): record() writes every frame as the engine is fed it — the SDL input of
// that frame, its wall-clock duration, the game's screen size and a focus loss. play() feeds a
// replay's frames instead of SDL's input, the clock and the window's size; the window still
// draws, scaled to fit, at the display's pace, and the run ends with the replay's last frame.
// Closing the window still ends either run.
#pragma once

#include "runtime/AssetFiles.h"
#include "runtime/Engine.h"
#include "runtime/Replay.h"
#include "runtime/ReplayRecorder.h"
#include "runtime/ScreenFit.h"
#include "sdl/SdlAudio.h"
#include "sdl/SdlInput.h"
#include "sdl/SdlRenderer.h"

#include <SDL.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rt::sdl {

struct SdlAppOptions {
    std::string assetDir;
    std::string title = "Orchard Chain";
    bool software = false;
    // Draw in software when no accelerated renderer opens. A browser page says instead that it
    // cannot draw: its software renderer fills a canvas at the wrong scale, and slowly.
    bool softwareFallback = true;
    // The window's size at opening, in window coordinates (0 x 0: 9:16 fitted to the display).
    SDL_Point windowSize{0, 0};
    // Sleep off the rest of a frame when there is no vsync (not in a browser, which paces).
    bool paceFrames = true;
    // Stop after this many frames (0: run until the player quits).
    long maxFrames = 0;
    // Draw the first frame with only the pictures it shows, then set the window's icon and bring
    // in the other atlas pages, the sound device and the sounds a few milliseconds' worth each
    // later frame (a page that is drawn before its turn loads at once). A browser page shows its
    // first frame sooner.
    bool loadAfterFirstFrame = false;
    // The music's files are not in the first download: lateFiles() names them for the page to
    // fetch, fileArrived() takes each in, and the music starts then if it was asked for.
    bool musicArrivesLater = false;
    // The effects' files come later too, the same way and before the music in lateFiles(); one
    // played before its file is in is dropped, as one that is not loaded yet.
    bool effectsArriveLater = false;
    // Those late effects' files are copies the page made in its memory, decoded and large: each
    // is removed once its sound is loaded, which holds a copy of its own.
    bool dropLateEffectFiles = false;
    // The sounds to load, by name (empty: every sound of the manifest). The game leaves out the
    // showcase's own, which it never plays and whose chime alone holds over half a MiB decoded.
    std::vector<std::string> onlySounds = {};
    // Pick the pictures' detail by the screen the window opens on: the half-detail pages
    // (assetDir/half, when built) for a game screen at most 720 pixels wide, which shows them at
    // their own pixels; the full pages for a larger one.
    bool detailForScreen = false;
    // Pages of one picture each (the full-screen backdrops, the splash, the test ad) load when
    // first drawn rather than in the stream, and go once not drawn for two seconds: of those,
    // only what the scene in view shows is held. With loadAfterFirstFrame.
    bool backdropPagesWhenShown = false;
    // The atlas pages' pixels come from outside, page by page in pieces (a browser page
    // rasterises the pictures' sources itself), at pictureScale() times the manifest's pixels:
    // the pictures are as sharp as the game screen's own pixels, never below the manifest's.
    // Called with a sprite when it is first drawn before it is in.
    std::function<void(const Sprite&)> picturesFromOutside{};
    // With loadAfterFirstFrame: the pictures the first frame shows, by name; their pages are
    // decoded on threads of their own while the window's renderer is being made.
    std::vector<std::string> firstPictures = {};
    // Print "first-frame <monotonic ns>" to stdout when the first frame is presented.
    bool reportFirstFrame = false;
    // Print "frames: ..." at the end of run(): what drawing the frames cost (median and the
    // busiest, in milliseconds, the present included) and, when `allocations`
    // counts them, the game's heap allocations per frame once everything was loaded (those the
    // graphics driver makes while presenting left out).
    bool reportFrames = false;
    std::uint64_t (*allocations)() = nullptr;
    // Called once, after the frame in which everything is loaded.
    void (*onLoaded)() = nullptr;
};

class SdlApp {
public:
    SdlApp(Engine& engine, SdlAppOptions options);
    ~SdlApp();
    SdlApp(const SdlApp&) = delete;
    SdlApp& operator=(const SdlApp&) = delete;

    // False when no window could be opened; problem() says why, in a few words. With no display
    // and no video driver asked for, SDL's unseen fallbacks count as no window.
    bool ok() const { return renderer_ != nullptr; }
    const std::string& problem() const { return problem_; }
    // Runs frames until the game quits, the window closes or maxFrames is reached.
    int run();
    // One frame of that loop; false once the run is over. A browser calls it from its animation
    // frames, which pace it, so it sleeps only where there is no vsync and no page.
    bool step();
    // Everything is loaded (at once at the start unless loadAfterFirstFrame).
    bool loaded() const { return loaded_; }
    // Texture pixels per manifest pixel of the pages from outside (picturesFromOutside).
    double pictureScale() const { return pictureScale_; }
    void picturePiece(std::size_t page, const SDL_Rect& rect, const void* rgba) {
        renderer_->receivePiece(page, rect, rgba);
    }
    void pictureReady(std::size_t page, const Rect& region) {
        renderer_->spriteReady(page, region);
    }
    void pictureComplete(std::size_t page) { renderer_->pageComplete(page); }
    const std::vector<std::string>& lateFiles() const { return lateFiles_; }
    // The first lateEffects() of lateFiles() are effects, decoded whole as they load; the rest
    // is music, which streams.
    std::size_t lateEffects() const { return lateEffects_; }
    void fileArrived(const std::string& path) { audio_->arrived(path); }
    // The page's own back action (the browser's back button) counts as the back key.
    void pressBack() { backPressed_ = true; }
    SDL_Window* window() const { return window_; }
    const SdlRenderer& renderer() const { return *renderer_; }
    // Frames put on screen: a frame that would show what the last one showed is not drawn.
    long presentedFrames() const { return presented_; }
    const SdlAudio& audio() const { return *audio_; }

    // Both must outlive the run. play() sets the screen to the replay's starting size, so call
    // it before the first scene opens.
    void record(ReplayRecorder& recorder) { recorder_ = &recorder; }
    void play(const Replay& replay);

private:
    void loadAssets(const AssetFiles& files);
    void setIcon();
    // The folder of the atlas to draw from; empty for assetDir's own.
    std::string atlasDir() const;
    // Loads for about this long, at least one page or sound, until everything is in.
    void loadSome(double seconds);
    void frame(double seconds);
    void reportFrameCosts() const;
    ReplayFrame nextFrame(double seconds, bool wentToBackground);
    SDL_Point pixelSize() const;
    // A scene opens: it takes the window's shape, narrowed to 3:4.
    void openScreen();

    Engine& engine_;
    SdlAppOptions options_;
    std::string problem_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    bool vsync_ = false;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<SdlAudio> audio_;
    SdlInput input_;
    long frames_ = 0;
    long presented_ = 0;
    // For reportFrames: each frame's cost, and the allocations of the frames since loading.
    std::vector<float> frameMs_;
    std::uint64_t allocationsAtLoad_ = 0;
    std::uint64_t allocationsAtLastFrame_ = 0;
    std::uint64_t driverAllocations_ = 0;
    long framesAtLoad_ = -1;
    // What the last presented frame showed (its draw list, textures and place in the window),
    // and whether the window needs drawing whatever it showed (exposed, resized, restored).
    std::uint64_t lastLook_ = 0;
    bool mustDraw_ = true;
    bool drewThisFrame_ = false;
    Uint64 lastFrame_ = 0;
    double frameSeconds_ = 1.0 / 60.0;
    bool backPressed_ = false;
    bool loaded_ = false;
    double pictureScale_ = 1.0;
    std::vector<std::string> lateFiles_;
    std::size_t lateEffects_ = 0;
    ReplayRecorder* recorder_ = nullptr;
    const Replay* replay_ = nullptr;
    std::size_t replayNext_ = 0;
    SDL_Point logicalSize_{0, 0};
    PixelSize shape_;
    PixelRect screenRect_;
};

} // namespace rt::sdl
