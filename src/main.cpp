// Orchard Chain: picks the backend, opens the first scene and runs the loop.
//
// Until the window backend lands the game runs headless: it steps the loop for a while, prints
// what it did, and exits. Flags: --frames N (default 600), --prefs FILE.
#include "runtime/Component.h"
#include "runtime/Log.h"
#include "runtime/headless/HeadlessRunner.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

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

// A first scene that proves the loop runs: a heartbeat logged once a second.
class Heartbeat : public rt::Component {
protected:
    void onFirstFrame() override { startSequence(beat()); }

private:
    rt::Sequence beat() {
        for (int second = 1;; ++second) {
            co_await rt::wait(1.0);
            rt::log("orchard-chain: " + std::to_string(second) + " s of game time");
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    int frames = 600;
    std::filesystem::path prefs;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            frames = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--prefs") == 0 && i + 1 < argc) {
            prefs = argv[++i];
        } else if (std::strcmp(argv[i], "--headless") == 0) {
            // The only backend for now.
        } else {
            std::cerr << "usage: orchard-chain [--headless] [--frames N] [--prefs FILE]\n";
            return 2;
        }
    }
    if (prefs.empty()) {
        prefs = defaultPrefsFile();
    }
    std::cout << "orchard-chain: no window backend yet; running headless for " << frames
              << " frames\n";
    rt::HeadlessRunner runner({.prefsFile = prefs});
    runner.world().registerScene(
        "Startup", [](rt::World& world) { world.create("Heartbeat").add<Heartbeat>(); });
    runner.open("Startup");
    runner.step(frames);
    runner.engine().quit();
    std::cout << "orchard-chain: done after " << runner.engine().time().time() << " s\n";
    return 0;
}
