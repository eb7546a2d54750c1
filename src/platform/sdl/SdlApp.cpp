#include "sdl/SdlApp.h"

#include "runtime/AssetFiles.h"
#include "runtime/Log.h"
#include "sdl/AssetFile.h"

#ifndef __EMSCRIPTEN__
#include <SDL_image.h>
#endif
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <future>
#include <string>
#include <utility>

namespace rt::sdl {

namespace {

// Half a frame at 60 per second: what streaming the assets in may take of each frame.
constexpr double kLoadingPerFrame = 0.008;

long long monotonicNanoseconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// 9:16, as tall as 90% of the usable display allows.
SDL_Point initialWindowSize() {
    SDL_Rect usable{0, 0, 720, 1280};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        usable = {0, 0, 720, 1280};
    }
    int h = usable.h * 9 / 10;
    int w = h * 9 / 16;
    if (w > usable.w * 9 / 10) {
        w = usable.w * 9 / 10;
        h = w * 16 / 9;
    }
    return {std::max(w, 180), std::max(h, 320)};
}

// Whether a video driver was asked for by name (tests run on "dummy" and "offscreen" on purpose):
// that is the caller's choice, and SDL is left to it.
bool videoDriverAsked() {
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return asked != nullptr && *asked != '\0';
}

// Wayland's client library prints an error of its own ("XDG_RUNTIME_DIR is invalid or not set")
// when it has no folder to look for a compositor in, before SDL moves on to the next driver. Where
// it cannot connect, SDL is handed its other drivers in its own order, so a machine with no display
// reads the game's own line about it and nothing else. A page has its canvas and nothing else.
#ifndef __EMSCRIPTEN__
void skipUnreachableWayland() {
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    const char* display = std::getenv("WAYLAND_DISPLAY");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code error;
    const bool reachable =
        set("WAYLAND_SOCKET") || (display != nullptr && display[0] == '/') ||
        (runtime != nullptr && runtime[0] == '/' && std::filesystem::is_directory(runtime, error));
    if (reachable) {
        return;
    }
    std::string others;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* driver = SDL_GetVideoDriver(i);
        if (driver != nullptr && std::strcmp(driver, "wayland") != 0) {
            others += (others.empty() ? "" : ",") + std::string(driver);
        }
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, others.c_str());
}
#endif

// The driver SDL settled on when it could reach no display and nobody asked for one: a window
// there opens without error and nobody ever sees it.
const char* unseenFallback() {
    const char* driver = SDL_GetCurrentVideoDriver();
    for (const char* unseen : {"offscreen", "dummy", "evdev"}) {
        if (driver != nullptr && std::strcmp(driver, unseen) == 0) {
            return driver;
        }
    }
    return nullptr;
}

using DecodingPages = std::vector<std::pair<std::size_t, std::future<SDL_Surface*>>>;

// The pages of the named pictures, each decoding on a thread of its own.
DecodingPages decodePagesOf(SpriteLibrary& sprites, const std::vector<std::string>& names,
                            const std::vector<std::string>& pages) {
    DecodingPages decoding;
#ifdef __EMSCRIPTEN__ // a page has no threads to spare
    (void)sprites;
    (void)names;
    (void)pages;
#else
    for (const std::string& name : names) {
        const Sprite* s = sprites.find(name);
        if (!s || s->page < 0 || static_cast<std::size_t>(s->page) >= pages.size()) {
            continue;
        }
        const auto page = static_cast<std::size_t>(s->page);
        if (std::none_of(decoding.begin(), decoding.end(),
                         [page](const auto& d) { return d.first == page; })) {
            decoding.emplace_back(page, decodeOnThread(pages[page]));
        }
    }
#endif
    return decoding;
}

void dropDecoded(DecodingPages& decoding) {
    for (auto& d : decoding) {
        SDL_FreeSurface(d.second.get());
    }
    decoding.clear();
}

} // namespace

SdlApp::SdlApp(Engine& engine, SdlAppOptions options)
    : engine_(engine), options_(std::move(options)) {
    SdlInput::setHints();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    const bool driverAsked = videoDriverAsked();
#ifndef __EMSCRIPTEN__
    if (!driverAsked) {
        skipUnreachableWayland();
    }
#endif
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        problem_ = std::string("the window cannot open: ") + SDL_GetError();
        return;
    }
    if (const char* driver = driverAsked ? nullptr : unseenFallback()) {
        problem_ =
            std::string("SDL found no display and fell back to its unseen '") + driver + "' driver";
        return;
    }
    // Sound once there is a display, so a machine without one hears nothing from the sound
    // library either. No sound driver at all is no reason to refuse the window: the mixer then
    // says once that there is no sound device, and the game runs silent.
    SDL_InitSubSystem(SDL_INIT_AUDIO);
#ifndef __EMSCRIPTEN__ // a browser's pictures come from the page (picturesFromOutside)
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
#endif
    const SDL_Point size = options_.windowSize.x > 0 && options_.windowSize.y > 0
                               ? options_.windowSize
                               : initialWindowSize();
    const auto open = [&](Uint32 flags) {
        return SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, size.x, size.y,
                                flags | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    };
#ifndef __EMSCRIPTEN__ // a page's canvas is made once either way
    // Made for OpenGL from the start: else the accelerated renderer makes the window again, a
    // second one, shown and taken down before the first frame. Without OpenGL (SDL's dummy
    // driver, a display without GLX), the plain window.
    if (!options_.software) {
        window_ = open(SDL_WINDOW_OPENGL);
    }
#endif
    if (!window_) {
        window_ = open(0);
    }
    if (!window_) {
        problem_ = std::string("the window cannot open: ") + SDL_GetError();
        return;
    }
    SDL_SetWindowMinimumSize(window_, 180, 320);
    // The manifest before the renderer: making that takes a while, and the first frame's pictures
    // decode meanwhile.
    const AssetFiles files = loadAssetFiles(engine_, options_.assetDir, atlasDir());
    DecodingPages decoding;
    if (options_.loadAfterFirstFrame) {
        decoding = decodePagesOf(engine_.sprites(), options_.firstPictures, files.pages);
    }
    if (!options_.software) {
        sdlRenderer_ =
            SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        vsync_ = sdlRenderer_ != nullptr;
    }
    if (!sdlRenderer_ && (options_.software || options_.softwareFallback)) {
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!sdlRenderer_) {
        problem_ = std::string("the window has no renderer: ") + SDL_GetError();
        dropDecoded(decoding);
        return;
    }
    SDL_SetRenderDrawBlendMode(sdlRenderer_, SDL_BLENDMODE_BLEND);
    audio_ = std::make_unique<SdlAudio>(!options_.loadAfterFirstFrame);
    audio_->dropLateEffectFiles(options_.dropLateEffectFiles);
    renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_, options_.assetDir + "/fonts");
    loadAssets(files);
    for (auto& [page, decoded] : decoding) {
        renderer_->takeDecoded(page, std::move(decoded));
    }
    openScreen();
    engine_.world().setSceneOpening([this] { openScreen(); });
}

SdlApp::~SdlApp() {
    engine_.world().setSceneOpening({});
    renderer_.reset();
    audio_.reset();
    if (sdlRenderer_) {
        SDL_DestroyRenderer(sdlRenderer_);
    }
    if (window_) {
        SDL_DestroyWindow(window_);
    }
#ifndef __EMSCRIPTEN__
    IMG_Quit();
#endif
    SDL_Quit();
}

std::string SdlApp::atlasDir() const {
    if (!options_.detailForScreen) {
        return {};
    }
    const SDL_Point px = pixelSize();
    const PixelSize shown = openingShape({px.x, px.y});
    const std::string half = options_.assetDir + "/half";
    std::error_code ec;
    if (shown.w > Screen::kDesignWidth ||
        !std::filesystem::is_regular_file(half + "/atlas.json", ec)) {
        return {};
    }
    log("Pictures at half detail for a " + std::to_string(shown.w) + "-pixel-wide screen");
    return half;
}

void SdlApp::loadAssets(const AssetFiles& files) {
    // The short effects are asked for first, so that the first taps are heard soon.
    std::vector<std::string> lateMusic;
    for (const AudioFile& sound : files.sounds) {
        if (!options_.onlySounds.empty() && sound.clip &&
            std::find(options_.onlySounds.begin(), options_.onlySounds.end(), sound.clip->name) ==
                options_.onlySounds.end()) {
            continue;
        }
        if (sound.music ? options_.musicArrivesLater : options_.effectsArriveLater) {
            audio_->addLate(sound.clip, sound.path, sound.music);
            (sound.music ? lateMusic : lateFiles_).push_back(sound.path);
        } else if (options_.loadAfterFirstFrame) {
            audio_->add(sound.clip, sound.path, sound.music);
        } else {
            audio_->load(sound.clip, sound.path, sound.music);
        }
    }
    lateEffects_ = lateFiles_.size();
    lateFiles_.insert(lateFiles_.end(), lateMusic.begin(), lateMusic.end());
    if (options_.picturesFromOutside) {
        renderer_->setPages(files.pages);
        const SDL_Point px = pixelSize();
        const PixelSize shown = openingShape({px.x, px.y});
        // At most the full detail of the desktop's pages (twice the manifest's half detail).
        pictureScale_ = std::clamp(static_cast<double>(shown.w) / Screen::kDesignWidth, 1.0, 2.0);
        renderer_->takePagesFromOutside(pictureScale_, options_.picturesFromOutside);
    } else if (options_.loadAfterFirstFrame) {
        renderer_->setPages(files.pages);
        if (options_.backdropPagesWhenShown) {
            const std::vector<int> perPage = engine_.sprites().spritesPerPage(files.pages.size());
            for (std::size_t i = 0; i < perPage.size(); ++i) {
                if (perPage[i] == 1) {
                    renderer_->loadPageWhenDrawn(i);
                }
            }
        }
    } else {
        renderer_->loadPages(files.pages);
        loaded_ = true;
    }
    if (!options_.loadAfterFirstFrame) {
        setIcon();
    }
}

void SdlApp::setIcon() {
#ifndef __EMSCRIPTEN__ // a page's icon is its own, not the window's
    SDL_RWops* stream = openAssetFile(options_.assetDir + "/icon.png");
    if (SDL_Surface* icon = stream ? IMG_Load_RW(stream, 1) : nullptr) {
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    }
#endif
}

SDL_Point SdlApp::pixelSize() const {
    SDL_Point px{720, 1280};
    if (sdlRenderer_) {
        SDL_GetRendererOutputSize(sdlRenderer_, &px.x, &px.y);
    } else if (window_) {
        // Before the renderer is made: the same pixels, which it will draw into.
        SDL_GetWindowSizeInPixels(window_, &px.x, &px.y);
    }
    return px;
}

void SdlApp::loadSome(double seconds) {
    const Uint64 start = SDL_GetPerformanceCounter();
    const auto limit =
        static_cast<Uint64>(seconds * static_cast<double>(SDL_GetPerformanceFrequency()));
    do {
        // The pictures first: the next screen may need them; sound waits for a touch anyway.
        if (!renderer_->loadNextPage() && !audio_->loadNext()) {
            loaded_ = true;
            return;
        }
    } while (SDL_GetPerformanceCounter() - start < limit);
}

void SdlApp::openScreen() {
    const SDL_Point px = pixelSize();
    shape_ = openingShape({px.x, px.y});
    screenRect_ = placeScreen({px.x, px.y}, shape_);
    // A replay brings its own screen sizes.
    if (!replay_) {
        engine_.screen().setSize(screenRect_.w, screenRect_.h);
    }
}

void SdlApp::play(const Replay& replay) {
    replay_ = &replay;
    replayNext_ = 0;
    engine_.screen().setSize(replay.header.screenWidth, replay.header.screenHeight);
}

ReplayFrame SdlApp::nextFrame(double seconds, bool wentToBackground) {
    if (replay_) {
        const ReplayFrame& f = replay_->frames[replayNext_++];
        if (f.screenWidth != logicalSize_.x || f.screenHeight != logicalSize_.y) {
            // The recorded size may not be this window's: SDL scales the frame to fit.
            logicalSize_ = {f.screenWidth, f.screenHeight};
            SDL_RenderSetLogicalSize(sdlRenderer_, f.screenWidth, f.screenHeight);
        }
        return f;
    }
    ReplayFrame f{.input = input_.frame(),
                  .screenWidth = screenRect_.w,
                  .screenHeight = screenRect_.h,
                  .wentToBackground = wentToBackground};
    f.input.seconds = seconds;
    f.input.backKeyWentDown = f.input.backKeyWentDown || backPressed_;
    backPressed_ = false;
    return f;
}

void SdlApp::frame(double seconds) {
    SDL_Point windowSize{};
    SDL_GetWindowSize(window_, &windowSize.x, &windowSize.y);
    const SDL_Point px = pixelSize();
    // The scene keeps its shape while the window changes under it.
    screenRect_ = placeScreen({px.x, px.y}, shape_);
    input_.beginFrame();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Shown again, uncovered, resized, or the renderer's textures lost: draw whatever it is.
        mustDraw_ = mustDraw_ || e.type == SDL_WINDOWEVENT || e.type == SDL_RENDER_TARGETS_RESET ||
                    e.type == SDL_RENDER_DEVICE_RESET;
        input_.handle(e, windowSize, px, screenRect_);
    }
    // A replay brings its own focus losses; the live window's are not part of it. Nor is the
    // window's own opening (X11 sends it hidden, then shown, before the first frame): nothing
    // has been shown or played yet, and saving the store for it would hold up the first frame.
    const bool wentToBackground = input_.takeWentToBackground() && !replay_ && frames_ > 0;
    if (wentToBackground) {
        engine_.goToBackground();
    }
    if (input_.quitRequested()) {
        engine_.quit();
        return;
    }
    const ReplayFrame f = nextFrame(seconds, wentToBackground);
    if (replay_ && f.wentToBackground) {
        engine_.goToBackground();
    }
    engine_.screen().setSize(f.screenWidth, f.screenHeight);
    if (windowSize.x > 0) {
        engine_.screen().setPixelsPerPoint(static_cast<float>(px.x) /
                                           static_cast<float>(windowSize.x));
    }
    if (recorder_) {
        recorder_->add(f);
    }
    engine_.frame(f.input);
    if (!replay_) {
        // The renderer clears the whole window (the bars) and draws inside the viewport.
        const SDL_Rect viewport{screenRect_.x, screenRect_.y, screenRect_.w, screenRect_.h};
        SDL_RenderSetViewport(sdlRenderer_, &viewport);
    }
    // A still screen (the title after its intro, a paused play) is not drawn again and again:
    // the window keeps showing the last frame, and the GPU and the battery rest.
    std::uint64_t look = engine_.drawList().fingerprint();
    for (const std::uint64_t part :
         {renderer_->textureChanges(), static_cast<std::uint64_t>(screenRect_.x),
          static_cast<std::uint64_t>(screenRect_.y), static_cast<std::uint64_t>(screenRect_.w),
          static_cast<std::uint64_t>(screenRect_.h)}) {
        look = (look ^ part) * 0x100000001b3ULL;
    }
    drewThisFrame_ = mustDraw_ || look != lastLook_;
    if (drewThisFrame_) {
        renderer_->draw(engine_.drawList(), engine_.camera(), engine_.screen());
        // What the graphics driver allocates as it presents (Mesa compiles shaders with LLVM, in
        // C++) is not the game's: left out of the count.
        const std::uint64_t beforePresent = options_.allocations ? options_.allocations() : 0;
        SDL_RenderPresent(sdlRenderer_);
        if (options_.allocations) {
            driverAllocations_ += options_.allocations() - beforePresent;
        }
        lastLook_ = look;
        mustDraw_ = false;
        ++presented_;
    }
    audio_->play(engine_.audio().commands());
    engine_.audio().clear();
}

int SdlApp::run() {
    if (!ok()) {
        return 1;
    }
    if (options_.reportFrames) {
        frameMs_.reserve(1 << 16);
    }
    while (step()) {
    }
    engine_.quit();
    if (options_.reportFrames) {
        reportFrameCosts();
    }
    return 0;
}

void SdlApp::reportFrameCosts() const {
    // The frames once everything is loaded: the loading's own frames are another figure.
    const auto from = frameMs_.begin() + std::clamp<long>(framesAtLoad_, 0, frames_);
    std::vector<float> sorted(from, frameMs_.end());
    std::sort(sorted.begin(), sorted.end());
    const auto busiest = std::max_element(from, frameMs_.end());
    const double median = sorted.empty() ? 0.0 : sorted[sorted.size() / 2];
    const double most = sorted.empty() ? 0.0 : sorted.back();
    const long steady = framesAtLoad_ < 0 ? 0 : frames_ - framesAtLoad_;
    const std::uint64_t allocated =
        framesAtLoad_ >= 0 ? allocationsAtLastFrame_ - allocationsAtLoad_ : 0;
    std::printf(
        "frames: %ld run, %ld presented; after loading: median %.2f ms, busiest %.2f ms "
        "(frame %ld), over %ld frames, %.3f allocations a frame (%llu in all)%s\n",
        frames_, presented_, median, most,
        busiest == frameMs_.end() ? 0L : static_cast<long>(busiest - frameMs_.begin()) + 1, steady,
        steady > 0 ? static_cast<double>(allocated) / static_cast<double>(steady) : 0.0,
        static_cast<unsigned long long>(allocated), options_.allocations ? "" : " (not counted)");
    std::fflush(stdout);
}

bool SdlApp::step() {
    if (!ok() || engine_.quitRequested() || (replay_ && replayNext_ >= replay_->frames.size())) {
        return false;
    }
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    if (lastFrame_ == 0) {
        lastFrame_ = SDL_GetPerformanceCounter();
    }
    // Before the frame, so that what it plays finds the file in.
    audio_->loadArrived();
    const Uint64 begun = options_.reportFrames ? SDL_GetPerformanceCounter() : 0;
    frame(frameSeconds_);
    ++frames_;
    if (options_.reportFrames) {
        frameMs_.push_back(static_cast<float>(
            1000.0 * static_cast<double>(SDL_GetPerformanceCounter() - begun) / frequency));
        const std::uint64_t allocated =
            options_.allocations ? options_.allocations() - driverAllocations_ : 0;
        if (loaded_ && framesAtLoad_ < 0) {
            framesAtLoad_ = frames_;
            allocationsAtLoad_ = allocated;
            if (options_.onLoaded) {
                options_.onLoaded();
            }
        }
        allocationsAtLastFrame_ = allocated;
    }
    // The first frame is shown as it is; loading starts with the next.
    if (!loaded_ && frames_ > 1) {
        loadSome(kLoadingPerFrame);
    }
    if (frames_ == 1 && options_.reportFirstFrame) {
        std::printf("first-frame %lld\n", monotonicNanoseconds());
        std::fflush(stdout);
    }
    if (frames_ == 1 && options_.loadAfterFirstFrame) {
        // Decoding the icon would hold up the first frame; the window manager shows it a frame
        // later, before anyone can tell.
        setIcon();
    }
    if (options_.maxFrames > 0 && frames_ >= options_.maxFrames) {
        return false;
    }
    Uint64 now = SDL_GetPerformanceCounter();
    if ((!vsync_ || !drewThisFrame_) && options_.paceFrames) {
        // Without vsync, or with no frame presented to wait on, sleep off the rest of the frame
        // so the window does not spin.
        const double target = 1.0 / std::max(1, engine_.time().targetFrameRate());
        const double spent = static_cast<double>(now - lastFrame_) / frequency;
        if (spent < target) {
            SDL_Delay(static_cast<Uint32>((target - spent) * 1000.0));
            now = SDL_GetPerformanceCounter();
        }
    }
    frameSeconds_ = static_cast<double>(now - lastFrame_) / frequency;
    lastFrame_ = now;
    return !engine_.quitRequested();
}

} // namespace rt::sdl
