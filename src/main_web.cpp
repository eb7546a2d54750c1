// The game in a browser: the same engine, scenes and SDL backend, compiled to WebAssembly.
//
// The page (web/index.html) loads this program. The browser's animation frames drive the loop;
// the preference store lives under /data, an IndexedDB-backed folder that is read once before
// the game starts and flushed after every save (flushes never overlap: a save during a flush
// queues one more); the page reports its back action, and its hiding or unloading, which send
// the game to the background (the store is saved and flushed).
#include "audio/SoundSwitches.h"
#include "chain/BoardReport.h"
#include "game/Context.h"
#include "play/PlayerInfo.h"
#include "play/Timer.h"
#include "progress/MapManager.h"
#include "runtime/Engine.h"
#include "runtime/FlushQueue.h"
#include "runtime/Log.h"
#include "runtime/Random.h"
#include "runtime/sdl/SdlApp.h"
#include "scenes/HomeScene.h"
#include "scenes/MapsScene.h"
#include "scenes/PlayScene.h"
#include "scenes/StartupScene.h"
#include "version/Version.h"

#include <SDL_mixer.h>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <emscripten.h>
#include <exception>
#include <memory>
#include <string>

namespace {

constexpr const char* kPrefsFile = "/data/prefs.json";
constexpr const char* kAssetDir = "/assets";

struct WebGame {
    std::unique_ptr<rt::Engine> engine;
    std::unique_ptr<rt::sdl::SdlApp> app;
    rt::FlushQueue flushes;
    bool storeReadFirst = false;   // the store's files were in before the engine was made
    bool started = false;          // the store was read and the first scene opened
    bool firstFrameMarked = false; // when the page's first frame was drawn, for a test to read
    bool loadedMarked = false;     // the frame after which every sound was in, likewise
};

WebGame g_game;

void startFlush() {
    // The page's script answers through orchard_flushed when IndexedDB has the files.
    EM_ASM({
        FS.syncfs(
            false, function(err) {
                if (err) {
                    console.warn("storage flush failed", err);
                }
                Module._orchard_flushed(err ? 0 : 1);
            });
    });
}

// "?seed=N" in the address deals from N, to see a logged run again; otherwise every visit deals
// afresh from the browser's crypto source.
std::uint64_t pageSeed() {
    char text[32] = {};
    EM_ASM(
        {
            const seed = new URLSearchParams(location.search).get("seed");
            stringToUTF8(seed == null ? "" : seed, $0, $1);
        },
        text, sizeof text);
    std::uint64_t seed = 0;
    const char* end = text + std::strlen(text);
    const auto [stop, ec] = std::from_chars(text, end, seed);
    if (text == end || ec != std::errc() || stop != end) {
        if (text != end) {
            rt::log(std::string("?seed=") + text + " is not a whole number; dealing afresh");
        }
        return rt::entropySeed();
    }
    return seed;
}

// The window, the renderer and the assets' lists: nothing here uses what the store holds, so it
// runs while IndexedDB is still being read.
void prepare() {
    // Marks on the page's performance timeline, to profile the start in a browser.
    EM_ASM({ performance.mark("orchard-main"); });
    g_game.storeReadFirst = EM_ASM_INT({ return Module.storageRead ? 1 : 0; }) != 0;
    rt::log(versionLine());
    const std::uint64_t seed = pageSeed();
    rt::log("seed " + std::to_string(seed) + " (?seed=" + std::to_string(seed) +
            " deals it again)");
    g_game.engine = std::make_unique<rt::Engine>(rt::EngineConfig{
        .prefsFile = kPrefsFile, .seed = seed, .prefsMerge = MapManager::MergeRecord});
    // The window is the page's whole viewport; the backend narrows a wide one to 3:4 with bars.
    const SDL_Point viewport{EM_ASM_INT({ return window.innerWidth; }),
                             EM_ASM_INT({ return window.innerHeight; })};
    g_game.app = std::make_unique<rt::sdl::SdlApp>(
        *g_game.engine, rt::sdl::SdlAppOptions{.assetDir = kAssetDir,
                                               .softwareFallback = false,
                                               .windowSize = viewport,
                                               .paceFrames = false,
                                               .loadAfterFirstFrame = true,
                                               .musicArrivesLater = true,
                                               .effectsArriveLater = true,
                                               .dropLateEffectFiles = true,
                                               .picturesFromOutside = [](const rt::Sprite& s) {
                                                   EM_ASM({ Module.artWant($0, $1, $2); }, s.page,
                                                          s.region.x, s.region.y);
                                               }});
    EM_ASM({ performance.mark("orchard-window"); });
    if (!g_game.app->ok()) {
        rt::log("The game cannot draw in this browser: " + g_game.app->problem());
        EM_ASM({ Module.showProblem&& Module.showProblem("webgl"); });
        return;
    }
    rt::World& world = g_game.engine->world();
    scenes::registerStartupScene(world);
    scenes::registerHomeScene(world);
    scenes::registerMapsScene(world);
    scenes::registerPlayScene(world);
    scenes::registerTitleStartScene(world);
}

void loop();

// The store's files are in /data: read them, open the first scene and draw it at once.
void begin() {
    if (g_game.started || !g_game.app || !g_game.app->ok()) {
        return;
    }
    g_game.started = true;
    EM_ASM({ performance.mark("orchard-begin"); });
    rt::Engine& engine = *g_game.engine;
    if (!g_game.storeReadFirst) {
        // The engine was made before the files were in: read the store again, once.
        engine.reloadPrefs();
    }
    if (EM_ASM_INT({ return Module.storageUnread ? 1 : 0; })) {
        // Flushing would replace the player's stored progress with this fresh start.
        rt::log("The browser's storage could not be read: this visit's progress will not be kept");
    } else {
        engine.prefs().setSavedHook([] {
            if (g_game.flushes.requested()) {
                startFlush();
            }
        });
    }
    // "?title" skips the splash, for tests that reload the page many times.
    const bool title =
        EM_ASM_INT({ return new URLSearchParams(location.search).has("title") ? 1 : 0; });
    engine.world().openSceneNow(title ? scenes::kTitleStartScene : scenes::kStartupScene);
    EM_ASM({ Module.gameStarted&& Module.gameStarted(); });
    loop();
    // The pictures are rasterised by the page from their sources (web/art.js), the pages the
    // first frame asked for first, at the scale the game screen is drawn at.
    EM_ASM({ Module.artStart($0); }, g_game.app->pictureScale());
    // The sounds were left out of the first download: fetched now, each plays once it is in (the
    // music starts then). The page decodes the effects itself, off the main thread.
    const std::vector<std::string>& late = g_game.app->lateFiles();
    for (std::size_t i = 0; i < late.size(); ++i) {
        EM_ASM({ Module.fetchLate(UTF8ToString($0), $1); }, late[i].c_str(),
               i < g_game.app->lateEffects() ? 1 : 0);
    }
    emscripten_set_main_loop(loop, 0, 0);
}

void loop() {
    if (!g_game.started) {
        return;
    }
    try {
        if (!g_game.app->step()) {
            g_game.engine->quit();
            emscripten_cancel_main_loop();
            return;
        }
        if (!g_game.firstFrameMarked) {
            g_game.firstFrameMarked = true;
            EM_ASM({
                performance.mark("orchard-first-frame");
                window.firstFrameAt = performance.now();
            });
        }
        // For the loading's test: from here on no frame loads a sound (web/art.js counts frames).
        if (!g_game.loadedMarked && g_game.app->loaded()) {
            g_game.loadedMarked = true;
            EM_ASM({ Module.art && (Module.art.soundsInAt = Module.art.frames + 1); });
        }
        // A page can be closed at any moment and its unload gives no time to write: every
        // change is saved (into memory) at the end of its frame, then flushed to IndexedDB.
        rt::PreferenceStore& prefs = g_game.engine->prefs();
        if (prefs.unsaved()) {
            prefs.save();
        }
    } catch (const std::exception& e) {
        // Nothing is meant to throw out of a frame; say what did, keep what was saved.
        rt::log(std::string("The game stopped: ") + e.what());
        emscripten_cancel_main_loop();
        EM_ASM({ Module.showProblem&& Module.showProblem("stopped"); });
    }
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void orchard_flushed(int ok) {
    if (!ok) {
        // IndexedDB keeps what it had (a full quota, for one): the last flushed state stays.
        rt::log("The browser's storage did not take the last save; it keeps the one before");
    }
    if (g_game.flushes.finished()) {
        startFlush();
    }
}

EMSCRIPTEN_KEEPALIVE void orchard_storage_read() {
    begin();
}

// A file the page fetched after the start is in place (web/pre.js).
EMSCRIPTEN_KEEPALIVE void orchard_file_arrived(const char* path) {
    if (g_game.app) {
        g_game.app->fileArrived(path);
    }
}

// A piece of an atlas page rasterised by the page (web/art.js): RGBA rows at (x, y) of the page.
EMSCRIPTEN_KEEPALIVE void orchard_art_piece(int page, int x, int y, int w, int h,
                                            const void* rgba) {
    if (g_game.app && page >= 0 && w > 0 && h > 0) {
        g_game.app->picturePiece(static_cast<std::size_t>(page), SDL_Rect{x, y, w, h}, rgba);
    }
}

// Every piece of the picture at (x, y, w, h) of the page (the manifest's pixels) is in: it
// draws from the next frame.
EMSCRIPTEN_KEEPALIVE void orchard_art_ready(int page, int x, int y, int w, int h) {
    if (g_game.app && page >= 0) {
        g_game.app->pictureReady(static_cast<std::size_t>(page),
                                 rt::Rect{static_cast<float>(x), static_cast<float>(y),
                                          static_cast<float>(w), static_cast<float>(h)});
    }
}

// Every piece of the page is in: its pictures draw from the next frame.
EMSCRIPTEN_KEEPALIVE void orchard_art_done(int page) {
    if (g_game.app && page >= 0) {
        g_game.app->pictureComplete(static_cast<std::size_t>(page));
    }
}

EMSCRIPTEN_KEEPALIVE void orchard_back() {
    if (g_game.app) {
        g_game.app->pressBack();
    }
}

// What a test reads back from the page: the scene, the play's score and state, the switches,
// level 1's records, the tutorial flag and whether the music plays, as JSON. Valid until the next
// call.
EMSCRIPTEN_KEEPALIVE const char* orchard_report() {
    static std::string report;
    if (!g_game.engine) {
        return "{}";
    }
    rt::PreferenceStore& prefs = g_game.engine->prefs();
    report = "{\"scene\":\"" + g_game.engine->world().sceneName() + "\"" +
             ",\"score\":" + std::to_string(game::play().score()) +
             ",\"state\":" + std::to_string(game::play().state()) +
             ",\"sound\":" + std::to_string(prefs.getInt(sound_switches::SOUNDSTATE)) +
             ",\"music\":" + std::to_string(prefs.getInt(sound_switches::MUSICSTATE)) +
             ",\"stars1\":" + std::to_string(prefs.getInt("Stars1")) +
             ",\"best1\":" + std::to_string(prefs.getInt("HightScore1")) +
             ",\"tutorialSeen\":" + std::to_string(prefs.getInt("FT")) +
             ",\"musicPlaying\":" + std::to_string(Mix_PlayingMusic()) + "}";
    return report.c_str();
}

EMSCRIPTEN_KEEPALIVE void orchard_page_hidden() {
    // Before the store was read there is nothing to save, and saving would write a fresh store.
    if (g_game.started) {
        g_game.engine->goToBackground();
    }
}

} // extern "C"

int main() {
    // "?board" in the address prints the board after each chain, as the desktop's --print-board.
    if (EM_ASM_INT({ return new URLSearchParams(location.search).has("board") ? 1 : 0; })) {
        BoardReport::output = stdout;
    }
    prepare();
    // web/pre.js reads the store's folder from IndexedDB meanwhile; orchard_storage_read
    // follows when it was not done before now.
    if (EM_ASM_INT({ return Module.storageRead ? 1 : 0; })) {
        begin();
    }
    return 0;
}
