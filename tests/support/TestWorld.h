// Shared test helpers: a headless runner on a private preference file, and a component that
// records its hooks into a journal, so ordering rules can be asserted as one list.
#pragma once

#include "TempDir.h"
#include "headless/HeadlessRunner.h"
#include "runtime/Component.h"

#include <string>
#include <vector>

namespace testing_support {

// Holds the runner's folder; a base of TestRunner so that it is made before the runner and
// removed after it (the runner saves its store as it goes).
struct RunnerFolder {
    TempDir folder{"orchard-runtime"};
};

struct TestRunner : RunnerFolder, rt::HeadlessRunner {
    explicit TestRunner(rt::HeadlessOptions o = {}) : rt::HeadlessRunner(withPrefs(o, folder)) {
        rt::setLogEcho(false);
    }
    static rt::HeadlessOptions withPrefs(rt::HeadlessOptions o, const TempDir& folder) {
        o.engine.prefsFile = folder.file("prefs.json");
        return o;
    }
};

using Journal = std::vector<std::string>;

// Writes "<name>.<hook>" for every hook it receives.
class Recorder : public rt::Component {
public:
    Recorder(Journal& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
    int frames = 0;

protected:
    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onFirstFrame() override { note("first"); }
    void onFrame() override {
        ++frames;
        note("frame");
    }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    void onPress() override { note("press"); }
    void onRelease() override { note("release"); }
    void onSceneOpened() override { note("opened"); }

private:
    void note(const char* hook) { journal_.push_back(name_ + "." + hook); }
    Journal& journal_;
    std::string name_;
};

inline std::vector<std::string> only(const Journal& j, const std::string& suffix) {
    std::vector<std::string> out;
    for (const auto& e : j) {
        if (e.size() >= suffix.size() &&
            e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0) {
            out.push_back(e);
        }
    }
    return out;
}

} // namespace testing_support
