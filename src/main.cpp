// Orchard Chain: picks the backend, opens the first scene and runs the loop.
//
//   orchard-chain                 the game in a window
//   orchard-chain --headless      the same loop without a window, for --frames frames
//   --level N                     play level N (until the level map exists, the way into a play)
//   --showcase                    the runtime showcase scene (the default until the game's scenes)
//   --screenshot FILE             after the run, save the last frame as PNG (software renderer)
//   --frames N                    stop after N frames (window: 0 = until closed; headless: 600)
//   --prefs FILE, --assets DIR, --seed N, --software, --report-first-frame
#include "runtime/Engine.h"
#include "runtime/Log.h"
#include "runtime/headless/HeadlessRunner.h"
#include "runtime/sdl/FrameCapture.h"
#include "runtime/sdl/SdlApp.h"
#include "runtime/sdl/SdlAssets.h"
#include "scenes/PlayScene.h"
#include "scenes/ShowcaseScene.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

struct Options {
    bool headless = false;
    bool software = false;
    bool reportFirstFrame = false;
    long frames = -1;
    int level = 0; // 0: the showcase
    std::uint64_t seed = 0x5eedULL;
    std::filesystem::path prefs;
    std::string assets;
    std::string screenshot;
};

std::filesystem::path defaultPrefsFile() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::filesystem::path base = dataHome && *dataHome ? std::filesystem::path(dataHome)
                                 : home && *home ? std::filesystem::path(home) / ".local/share"
                                                 : std::filesystem::current_path();
    base /= "orchard-chain";
    std::error_code ec;
    std::filesystem::create_directories(base, ec);
    return base / "prefs.json";
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--showcase") {
            // The only scene for now.
        } else if (a == "--software") {
            o.software = true;
        } else if (a == "--report-first-frame") {
            o.reportFirstFrame = true;
        } else if (a == "--frames" || a == "--seed" || a == "--prefs" || a == "--assets" ||
                   a == "--screenshot" || a == "--level") {
            const char* v = value();
            if (!v) {
                return false;
            }
            if (a == "--frames") {
                o.frames = std::atol(v);
            } else if (a == "--level") {
                o.level = std::atoi(v);
                if (o.level < 1) {
                    return false;
                }
            } else if (a == "--seed") {
                o.seed = std::strtoull(v, nullptr, 10);
            } else if (a == "--prefs") {
                o.prefs = v;
            } else if (a == "--assets") {
                o.assets = v;
            } else {
                o.screenshot = v;
            }
        } else {
            return false;
        }
    }
    return true;
}

// Registers every scene and answers the one to open first.
const char* registerScenes(rt::World& world, const Options& o) {
    scenes::registerShowcaseScene(world);
    scenes::registerPlayScene(world);
    if (o.level > 0) {
        scenes::registerLevelStartScene(world, o.level);
        return scenes::kLevelStartScene;
    }
    return scenes::kShowcaseScene;
}

int runHeadless(const Options& o) {
    const long frames = o.frames < 0 ? 600 : o.frames;
    rt::HeadlessRunner runner({.prefsFile = o.prefs, .seed = o.seed});
    rt::sdl::loadAssetFiles(runner.engine(), o.assets);
    runner.open(registerScenes(runner.world(), o));
    runner.step(static_cast<int>(frames));
    int status = 0;
    if (!o.screenshot.empty()) {
        rt::sdl::FrameCapture capture(runner.engine(), o.assets);
        status = capture.save(o.screenshot) ? 0 : 1;
    }
    runner.engine().quit();
    std::cout << "orchard-chain: ran " << frames << " frames headless ("
              << runner.engine().time().time() << " s of game time)\n";
    return status;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    const bool help =
        argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0);
    if (help || !parse(argc, argv, o)) {
        (help ? std::cout : std::cerr)
            << "usage: orchard-chain [--level N] [--headless] [--showcase] [--frames N]\n"
               "                     [--screenshot FILE]\n"
               "                     [--prefs FILE] [--assets DIR] [--seed N] [--software]\n"
               "                     [--report-first-frame]\n";
        return help ? 0 : 2;
    }
    if (o.prefs.empty()) {
        o.prefs = defaultPrefsFile();
    }
    if (o.assets.empty()) {
        o.assets = rt::sdl::defaultAssetDir();
    }
    if (o.headless) {
        return runHeadless(o);
    }

    rt::Engine engine({.prefsFile = o.prefs, .seed = o.seed});
    rt::sdl::SdlApp app(engine, {.assetDir = o.assets,
                                 .software = o.software,
                                 .maxFrames = o.frames < 0 ? 0 : o.frames,
                                 .reportFirstFrame = o.reportFirstFrame});
    if (!app.ok()) {
        std::cerr << "orchard-chain: no window could be opened (is there a display?); "
                     "try --headless\n";
        return 1;
    }
    engine.world().openSceneNow(registerScenes(engine.world(), o));
    return app.run();
}
