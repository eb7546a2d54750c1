#include "Launch.h"

#include "ProgressTransfer.h"
#include "headless/HeadlessRunner.h"
#include "layout/ScreenRatio.h"
#include "play/BoardReport.h"
#include "play/PlayStart.h"
#include "play/Timer.h"
#include "progress/LevelRecords.h"
#include "runtime/AssetFiles.h"
#include "runtime/Log.h"
#include "runtime/LogFile.h"
#include "runtime/PreferenceStore.h"
#include "runtime/Random.h"
#include "runtime/ReplayRecorder.h"
#include "runtime/ScratchFolder.h"
#include "runtime/ScreenFit.h"
#include "scenes/HomeScene.h"
#include "scenes/MapsScene.h"
#include "scenes/PlayScene.h"
#include "scenes/RecordsScene.h"
#include "scenes/ShowcaseScene.h"
#include "scenes/StartupScene.h"
#include "session/Context.h"
#include "version/Version.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>

namespace {

// A replay plays on a preference file of its own, in a throwaway folder, so that playing one
// never touches the player's progress.
constexpr std::string_view kReplayScratchTag = "orchard-replay";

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

// Why the folder a --prefs file names cannot hold it, or empty. A typo, or a "~" the shell did
// not expand, would otherwise play a whole session that saves nothing.
std::string missingPrefsFolder(const std::filesystem::path& prefsFile) {
    const std::filesystem::path folder = prefsFile.parent_path();
    std::error_code error;
    if (folder.empty() || std::filesystem::is_directory(folder, error)) {
        return {};
    }
    std::string problem =
        "the folder " + folder.string() +
        (std::filesystem::exists(folder, error) ? " is not a folder" : " does not exist");
    if (prefsFile.string().starts_with("~")) {
        problem += " (a \"~\" is the home folder only where a shell expands it)";
    }
    return problem;
}

// The levels the player's store holds, read without touching the files (loading may set a damaged
// one aside; the run does that itself). A store without a count, or none yet, gets the default.
std::int32_t storedLevelCount(const std::filesystem::path& prefsFile) {
    std::string data;
    if (!rt::posixFileIo().readFile(prefsFile.string(), data, rt::kMaxPreferenceFileBytes)) {
        const rt::DecodedPreferences stored = rt::decodePreferences(data);
        const auto it = stored.entries.find(LevelRecords::NUMBER_OF_LEVEL);
        if (it != stored.entries.end()) {
            if (const auto* count = std::get_if<std::int32_t>(&it->second); count && *count > 0) {
                return std::min(*count, LevelRecords::MAX_LEVELS);
            }
        }
    }
    return LevelRecords::NUMBER_OF_LEVEL_DEFAULT;
}

std::filesystem::path logFolder(const std::filesystem::path& prefsFile) {
    const std::filesystem::path folder = prefsFile.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// The headless screen: a replay's own, else --size as a window would show it (no wider than
// 3:4), else the design screen.
rt::PixelSize headlessScreen(const Options& o, const rt::Replay* replay) {
    if (replay) {
        return {replay->header.screenWidth, replay->header.screenHeight};
    }
    if (o.size.w <= 0) {
        return {rt::Screen::kDesignWidth, rt::Screen::kDesignHeight};
    }
    const rt::PixelSize shown = rt::openingShape(o.size);
    if (!(shown == o.size)) {
        rt::log("--size " + std::to_string(o.size.w) + "x" + std::to_string(o.size.h) +
                " is wider than 3:4; the game's screen is " + std::to_string(shown.w) + "x" +
                std::to_string(shown.h));
    }
    return shown;
}

int runHeadless(const Options& o, const rt::Replay* replay, const Frontend& frontend) {
    long frames = o.frames < 0 ? 600 : o.frames;
    const rt::PixelSize screen = headlessScreen(o, replay);
    rt::HeadlessRunner runner({.engine = {.prefsFile = o.prefs,
                                          .seed = *o.seed,
                                          .screenWidth = screen.w,
                                          .screenHeight = screen.h,
                                          .prefsMerge = LevelRecords::MergeRecord},
                               .buildsDrawList = !o.screenshot.empty()});
    logScreenRatio(runner.engine());
    rt::loadAssetFiles(runner.engine(), o.assets);
    if (replay) {
        runner.engine().prefs().setInt(Timer::FT, replay->header.firstTimeFlag);
    }
    std::optional<rt::ReplayRecorder> recorder;
    if (!o.record.empty()) {
        recorder.emplace(o.record, replayHeader(runner.engine(), o));
        runner.record(&*recorder);
    }
    runner.open(registerScenes(runner.world(), o));
    if (replay) {
        frames = runner.play(*replay, o.frames);
    } else {
        runner.step(static_cast<int>(frames));
    }
    int status = 0;
    if (!o.screenshot.empty()) {
        status = frontend.saveFrame(runner.engine(), o.assets, o.screenshot) ? 0 : 1;
    }
    runner.engine().quit();
    std::ostringstream ran;
    ran << "orchard-chain: ran " << frames << " frames headless (" << runner.engine().time().time()
        << " s of game time)";
    rt::log(ran.str());
    if (recorder && !recorder->finish()) {
        status = 1;
    }
    if (replay || recorder) {
        printReplayResult(runner.engine());
    }
    return status;
}

} // namespace

rt::ReplayHeader replayHeader(rt::Engine& engine, const Options& o) {
    return {.seed = engine.random().seed(),
            .level = o.level,
            .firstTimeFlag = engine.prefs().getInt(Timer::FT),
            .screenWidth = engine.screen().width(),
            .screenHeight = engine.screen().height()};
}

void printReplayResult(rt::Engine& engine) {
    std::cout << "replay: frames=" << engine.time().frameCount()
              << " score=" << game::play().score() << " state=" << game::play().state() << "\n";
}

const char* registerScenes(rt::World& world, const Options& o) {
    game::context().todayOverride = o.today;
    // Standard output carries the share text, as the page's clipboard does.
    game::context().shareText = [](std::string_view text, bool) { std::cout << text << std::endl; };
    scenes::registerShowcaseScene(world);
    scenes::registerStartupScene(world);
    scenes::registerHomeScene(world);
    scenes::registerMapsScene(world);
    scenes::registerPlayScene(world);
    scenes::registerRecordsScene(world);
    if (o.level > 0) {
        scenes::registerLevelStartScene(world, o.level);
        return scenes::kLevelStartScene;
    }
    if (o.daily) {
        scenes::registerDailyStartScene(world);
        return scenes::kDailyStartScene;
    }
    return o.showcase ? scenes::kShowcaseScene : scenes::kStartupScene;
}

void logScreenRatio(rt::Engine& engine) {
    AspectRatio::GetAspectRatio(engine.screen().width(), engine.screen().height(), true);
}

int launch(int argc, char** argv, const Frontend& frontend) {
    // Past a file size limit a write then fails with EFBIG, which the log and the store handle,
    // instead of the signal ending the game in the middle of a save.
    std::signal(SIGXFSZ, SIG_IGN);
    Options o;
    if (const std::string problem = parseCommandLine(argc, argv, o); !problem.empty()) {
        std::cerr << problem << "\n" << usageText();
        return 2;
    }
    if (o.help) {
        std::cout << usageText();
        return 0;
    }
    if (o.version) {
        std::cout << versionLine() << "\n";
        return 0;
    }
    if (!frontend.saveFrame && !o.screenshot.empty()) {
        std::cerr << "orchard-chain-headless: --screenshot needs orchard-chain --headless (this "
                     "program draws nothing)\n";
        return 2;
    }
    if (!frontend.runWindow) {
        o.headless = true;
    }
    if (o.printBoard) {
        BoardReport::output = stdout;
    }
    if (o.replay.empty() && !o.prefs.empty()) {
        // A file named on the command line is used only if it is the game's own (or nothing
        // yet): anything else is left exactly as it is.
        std::string problem = missingPrefsFolder(o.prefs);
        if (problem.empty()) {
            problem = rt::unusablePreferencePath(o.prefs.string());
        }
        if (!problem.empty()) {
            std::cerr << "orchard-chain: --prefs: " << problem << "\n";
            return 2;
        }
    }
    // The log sits beside the player's store. A replay's store is thrown away and --prefs means
    // nothing to it: its log goes to the game's own folder, never to one the run does not use.
    rt::setLogEcho(o.log);
    const rt::LogFile logFile(
        logFolder(o.prefs.empty() || !o.replay.empty() ? defaultPrefsFile() : o.prefs),
        versionLine());
    if (!logFile.ok()) {
        rt::log(logFile.problem());
    }
    // Those of runs that were killed; this run's goes when it ends.
    rt::ScratchFolder::removeAbandoned(kReplayScratchTag);
    if (o.assets.empty()) {
        o.assets = rt::defaultAssetDir();
    }
    std::optional<rt::Replay> replay;
    std::optional<rt::ScratchFolder> scratch;
    if (!o.replay.empty()) {
        std::error_code error;
        if (!std::filesystem::exists(o.replay, error)) {
            std::cerr << "orchard-chain: --replay: " << o.replay.string() << " does not exist\n";
            return 1;
        }
        replay = rt::readReplay(o.replay);
        if (!replay || replay->header.level < 1) {
            std::cerr << "orchard-chain: " << o.replay.string() << " is not a replay of a level\n";
            return 1;
        }
        scratch.emplace(kReplayScratchTag);
        if (!scratch->ok()) {
            std::cerr << "orchard-chain: no temporary folder for the replay's preferences\n";
            return 1;
        }
        o.seed = replay->header.seed;
        o.level = replay->header.level;
        o.prefs = scratch->path() / "prefs.json";
    }
    if (o.prefs.empty()) {
        o.prefs = defaultPrefsFile();
    }
    if (!o.exportFile.empty()) {
        return exportProgress(o.prefs, o.exportFile, std::cout, std::cerr);
    }
    if (!o.importFile.empty() || !o.importCode.empty()) {
        return importProgress(o.prefs, {.file = o.importFile, .code = o.importCode}, o.yes,
                              std::cin, std::cout, std::cerr);
    }
    // A level the game does not have would open as a record of zeros: no target, a star at once.
    if (!replay && o.level > 0) {
        if (const std::int32_t count = storedLevelCount(o.prefs); o.level > count) {
            std::cerr << "orchard-chain: --level takes a level number from 1 to " << count
                      << ", not '" << o.level << "'\n";
            return 2;
        }
    }
    if (!o.seed) {
        o.seed = rt::entropySeed();
    }
    const std::string seed = std::to_string(*o.seed);
    rt::log("seed " + seed + (replay ? ", the replay's" : " (--seed " + seed + " deals it again)"));
    const rt::Replay* played = replay ? &*replay : nullptr;
    return o.headless ? runHeadless(o, played, frontend) : frontend.runWindow(o, played);
}
