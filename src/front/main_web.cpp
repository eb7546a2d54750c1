// The game in a browser: the same engine, scenes and SDL backend, compiled to WebAssembly.
//
// The page (web/index.html) loads this program. The browser's animation frames drive the loop;
// the preference store lives under /data, an IndexedDB-backed folder that is read once before
// the game starts. Other tabs of the game share that database, so every change goes through a
// pass (web/pre.js), one IndexedDB transaction that no other tab can write into: what the others
// stored comes into /data, the store saves (merging it in), and /data goes back. Passes never
// overlap: a change or a save during one queues one more. The page reports its back action, and
// its hiding or unloading, which send the game to the background (the store is saved and a pass
// carries it to IndexedDB).
#include "PageDaily.h"
#include "WebDevice.h"
#include "audio/SoundSwitches.h"
#include "board/Fruit.h"
#include "levelmap/Map.h"
#include "play/BoardReport.h"
#include "play/PlayStart.h"
#include "play/Timer.h"
#include "progress/LevelRecords.h"
#include "progress/Player.h"
#include "runtime/Engine.h"
#include "runtime/FlushQueue.h"
#include "runtime/Log.h"
#include "runtime/PreferenceStore.h"
#include "runtime/Random.h"
#include "runtime/SceneObject.h"
#include "runtime/ScreenButtons.h"
#include "scenes/HomeScene.h"
#include "scenes/MapsScene.h"
#include "scenes/PlayScene.h"
#include "scenes/RecordsScene.h"
#include "scenes/StartupScene.h"
#include "sdl/SdlApp.h"
#include "session/Context.h"
#include "version/Version.h"

#include <SDL_mixer.h>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <emscripten.h>
#include <exception>
#include <iterator>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace {

constexpr const char* kPrefsFile = "/data/prefs.json";
constexpr const char* kAssetDir = "/assets";
// Two seconds at the browser's usual frame rate.
constexpr int kFramesAfterFailedPass = 120;

// The store's passes over IndexedDB. The store keeps this run's value only for the keys changed
// since its last save, and the game saves at moments of its own (a win, going to the background)
// against files another tab may have written since: a pass treats as this tab's every key that
// differs from the store as IndexedDB last took it from this tab, and sets them again so that the
// merge keeps them. (After a pass IndexedDB refused, what that pass took in from other tabs counts
// as this tab's too, until one succeeds.)
struct StoreSync {
    rt::FlushQueue passes;
    rt::PreferenceEntries stored; // the store as IndexedDB last took it (or as it was read)
    rt::PreferenceEntries saved;  // the store as the running pass saved it
    bool savedInPass = false;     // the running pass's save succeeded
    bool inPass = false;          // the save under way is the pass's own
    int waitFrames = 0;           // after a failed pass, frames before the next
};

struct WebGame {
    std::unique_ptr<rt::Engine> engine;
    std::unique_ptr<rt::sdl::SdlApp> app;
    StoreSync store;
    bool storeReadFirst = false;   // the store's files were in before the engine was made
    bool started = false;          // the store was read and the first scene opened
    bool firstFrameMarked = false; // when the page's first frame was drawn, for a test to read
    bool loadedMarked = false;     // the frame after which every sound was in, likewise
    bool storeUnread = false;      // the store's files could not be read: nothing is stored
    bool askedToKeep = false;      // this visit asked the browser to keep its storage
    bool testing = false;          // the page was opened by a test: its hooks work
};

WebGame g_game;

void startPass() {
    // The page's script calls orchard_store_save inside the pass, and orchard_flushed after it.
    EM_ASM({ Module.storePass(); });
}

void requestPass() {
    if (g_game.store.passes.requested()) {
        startPass();
    }
}

// Sets again, as changed in this run, every key whose value differs from `before` (or that only
// one of the two holds: a key gone is deleted again).
void setChangesAgain(rt::PreferenceStore& prefs, const rt::PreferenceEntries& before) {
    std::vector<std::string> keys;
    const rt::PreferenceEntries& now = prefs.entries();
    auto a = now.begin();
    auto b = before.begin();
    while (a != now.end() || b != before.end()) {
        if (b == before.end() || (a != now.end() && a->first < b->first)) {
            keys.push_back((a++)->first);
        } else if (a == now.end() || b->first < a->first) {
            keys.push_back((b++)->first);
        } else if (!rt::sameValue((a++)->second, (b++)->second)) {
            keys.push_back(std::prev(a)->first);
        }
    }
    for (const std::string& key : keys) {
        const auto it = now.find(key);
        if (it == now.end()) {
            prefs.setInt(key, 0);
            prefs.deleteKey(key);
        } else if (const auto* i = std::get_if<std::int32_t>(&it->second)) {
            prefs.setInt(key, *i);
        } else if (const auto* f = std::get_if<float>(&it->second)) {
            prefs.setFloat(key, *f);
        } else if (const auto* text = std::get_if<std::string>(&it->second)) {
            prefs.setString(key, std::string(*text)); // a copy: the setter replaces the value
        }
    }
}

// After the first result of a play in a visit, once: the browser may then keep the storage
// when it runs short of space, rather than evict the player's progress with its caches. Asked
// at a result, when the player has something to keep, not at the first visit.
void askToKeepStorage() {
    const std::int32_t state = game::play().state();
    if ((state == PlaySession::kWon || state == PlaySession::kLost) && !g_game.askedToKeep) {
        g_game.askedToKeep = true;
        EM_ASM({ Module.keepStorage(); });
    }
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
        .prefsFile = kPrefsFile, .seed = seed, .prefsMerge = LevelRecords::MergeRecord});
    // The window is the canvas, the page's viewport within its safe area; the backend narrows a
    // wide one to 3:4 with bars.
    const SDL_Point viewport{EM_ASM_INT({ return Module.canvas.clientWidth || innerWidth; }),
                             EM_ASM_INT({ return Module.canvas.clientHeight || innerHeight; })};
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
    scenes::registerRecordsScene(world);
    setUpPageDaily();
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
    connectWebDevice(engine.device());
    if (!g_game.storeReadFirst) {
        // The engine was made before the files were in: read the store again, once.
        engine.reloadPrefs();
    }
    g_game.storeUnread = EM_ASM_INT({ return Module.storageUnread ? 1 : 0; }) != 0;
    // Read once, at the start: a flag set later from the console opens no hook.
    g_game.testing = EM_ASM_INT({ return window.orchardTest ? 1 : 0; }) != 0;
    if (g_game.storeUnread) {
        // Flushing would replace the player's stored progress with this fresh start.
        rt::log("The browser's storage could not be read: this visit's progress will not be kept");
    } else {
        g_game.store.stored = engine.prefs().entries();
        // A save of the game's own (a win, going to the background) wrote /data alone.
        engine.prefs().setSavedHook([] {
            if (!g_game.store.inPass) {
                requestPass();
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
            // The game quits on the title's back: a page leaves instead, as any page's back
            // does, and keeps its game running for a return (the back/forward cache, a tab
            // brought back). The store was saved by the quit.
            g_game.engine->cancelQuit();
            EM_ASM({ Module.leavePage(); });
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
        askToKeepStorage();
        // A page can be closed at any moment and its unload gives no time to write: every
        // change starts a pass at the end of its frame. After a failed one the next waits a
        // while, so that storage that keeps failing is not tried at every frame.
        rt::PreferenceStore& prefs = g_game.engine->prefs();
        StoreSync& store = g_game.store;
        if (store.waitFrames > 0) {
            --store.waitFrames;
        } else if (prefs.unsaved() && prefs.refusal().empty() && !store.passes.running() &&
                   !g_game.storeUnread) {
            requestPass();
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

// Inside a pass: /data holds what IndexedDB has, and the store saves into it. 1 if it saved.
EMSCRIPTEN_KEEPALIVE int orchard_store_save() {
    if (!g_game.engine) {
        return 0;
    }
    rt::PreferenceStore& prefs = g_game.engine->prefs();
    StoreSync& store = g_game.store;
    setChangesAgain(prefs, store.stored);
    store.inPass = true;
    store.savedInPass = prefs.save();
    store.inPass = false;
    if (store.savedInPass) {
        store.saved = prefs.entries();
    }
    return store.savedInPass ? 1 : 0;
}

// The pass ended: ok when IndexedDB took it.
EMSCRIPTEN_KEEPALIVE void orchard_flushed(int ok) {
    StoreSync& store = g_game.store;
    if (!ok) {
        // IndexedDB keeps what it had (a full quota, for one): the last stored state stays.
        rt::log("The browser's storage did not take the last save; it keeps the one before");
    }
    if (ok && store.savedInPass) {
        store.stored = std::move(store.saved);
    } else {
        store.waitFrames = kFramesAfterFailedPass;
    }
    store.saved.clear();
    store.savedInPass = false;
    if (store.passes.finished()) {
        startPass();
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

// What a test reads back from the page: the scene, the play's score, target and state, the
// switches, level 1's records, the tutorial flag, whether the music plays and whether a change
// is still on its way to IndexedDB, as JSON. Valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* orchard_report() {
    static std::string report;
    if (!g_game.engine) {
        return "{}";
    }
    rt::PreferenceStore& prefs = g_game.engine->prefs();
    report = "{\"scene\":\"" + g_game.engine->world().sceneName() + "\"" +
             ",\"score\":" + std::to_string(game::play().score()) +
             ",\"target\":" + std::to_string(game::play().target()) +
             ",\"state\":" + std::to_string(game::play().state()) +
             ",\"sound\":" + std::to_string(prefs.getInt(sound_switches::SOUNDSTATE)) +
             ",\"music\":" + std::to_string(prefs.getInt(sound_switches::MUSICSTATE)) +
             ",\"stars1\":" + std::to_string(prefs.getInt("Stars1")) + ",\"best1\":" +
             std::to_string(prefs.getInt(LevelRecords::KeyOf(LevelRecords::HIGH_SCORE_, 1))) +
             ",\"tutorialSeen\":" + std::to_string(prefs.getInt("FT")) +
             ",\"musicPlaying\":" + std::to_string(Mix_PlayingMusic()) +
             ",\"storing\":" + std::to_string(g_game.store.passes.running() || prefs.unsaved()) +
             "}";
    return report.c_str();
}

// `text` as a JSON string, quotes and all.
void appendJson(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) >= 0x20) {
            out += c;
        }
    }
    out += '"';
}

// What a player can press now, for the page's accessible buttons: the game screen's size in
// pixels, then each button's object name, its text or null, and its rectangle (pixels, y down),
// as JSON. The fruits of the board are played by dragging, not pressed: left out. Valid until
// the next call; the page asks a few times a second, never every frame.
EMSCRIPTEN_KEEPALIVE const char* orchard_screen_buttons() {
    static std::vector<rt::ScreenButton> buttons;
    static std::string json;
    json.clear();
    if (!g_game.started) {
        return "{}";
    }
    rt::Engine& engine = *g_game.engine;
    rt::listScreenButtons(engine, buttons, Fruit::FRUIT_TAG);
    json += "{\"w\":" + std::to_string(engine.screen().width()) +
            ",\"h\":" + std::to_string(engine.screen().height()) + ",\"buttons\":[";
    static std::string tile;
    for (const rt::ScreenButton& b : buttons) {
        // A level's tile draws its number: named by it, with its stars; a locked one plays nothing.
        const Map* level = b.object->get<Map>();
        if (level && (!level->player || level->player->Locked)) {
            continue;
        }
        if (level) {
            const std::int32_t stars = level->player->Stars;
            tile = "Level " + std::to_string(level->player->Level) + ", " + std::to_string(stars) +
                   (stars == 1 ? " star" : " stars");
        }
        json += json.back() == '[' ? "[" : ",[";
        appendJson(json, b.object->name());
        json += ',';
        if (level) {
            appendJson(json, tile);
        } else if (b.label) {
            appendJson(json, *b.label);
        } else {
            json += "null";
        }
        for (const float v : {b.rect.x, b.rect.y, b.rect.w, b.rect.h}) {
            json += ',' + std::to_string(static_cast<int>(std::lround(v)));
        }
        json += ']';
    }
    json += "]}";
    return json.c_str();
}

// The screen in words, for the page's live status: the title, the map, or the play's level,
// score and time left (in tens of seconds, so that it changes at each ten), its pause and its
// result. Valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* orchard_status() {
    static std::string status;
    if (!g_game.started) {
        return "Loading";
    }
    const std::string& scene = g_game.engine->world().sceneName();
    if (scene == scenes::kHomeScene) {
        return "Title screen";
    }
    if (scene == scenes::kMapsScene) {
        return "Level map";
    }
    if (scene != scenes::kPlayScene || !game::play().record()) {
        return "Loading";
    }
    const PlaySession& play = game::play();
    const std::string level = "Level " + std::to_string(play.record()->Level);
    const std::string points =
        std::to_string(play.score()) + " of " + std::to_string(play.target());
    switch (play.state()) {
    case PlaySession::kWon:
        status = level + " won: " + points + " points";
        break;
    case PlaySession::kLost:
        status = level + " lost: " + points + " points";
        break;
    case PlaySession::kPaused:
        status = level + " paused: " + points + " points";
        break;
    default: {
        const int tens = static_cast<int>(std::ceil(play.secondsLeft() / 10.0f)) * 10;
        status = level + ": " + points + " points, " + std::to_string(tens) + " seconds left";
    }
    }
    return status.c_str();
}

// For tests: the countdown of the play under way runs out at the next frame, the play ending
// with `score` (a win when it reaches the target). Only in a page opened by a test.
EMSCRIPTEN_KEEPALIVE void orchard_end_play(int score) {
    if (g_game.testing && game::context().parts.timer != nullptr && game::play().ticking()) {
        game::play().setScore(score < 0 ? 0 : score);
        game::play().setSecondsLeft(0.0f);
    }
}

// For the page, as bits: 1 when nothing of the store is left to write (or nothing can be),
// 2 on the title. The page swaps in a new build or gives the game to another tab only once the
// store is written, and a new build only on the title, never in a play.
EMSCRIPTEN_KEEPALIVE int orchard_page_state() {
    if (!g_game.started) {
        return 0;
    }
    const bool written =
        g_game.storeUnread || (!g_game.store.passes.running() && !g_game.engine->prefs().unsaved());
    const bool title = g_game.engine->world().sceneName() == scenes::kHomeScene;
    return (written ? 1 : 0) | (title ? 2 : 0);
}

// For tests: the player is back for a later session with wins behind them, so the next result
// may bring the full-screen ad.
EMSCRIPTEN_KEEPALIVE void orchard_ads_due() {
    game::context().adPacing.makeDue();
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
