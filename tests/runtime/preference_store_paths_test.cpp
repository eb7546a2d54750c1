// The store against what may stand at its names instead of its own files: pipes, folders,
// sockets, devices and files too large to read. None is read, renamed or replaced; the store
// says so in one line and saves what it safely can. Also: set-aside files do not pile up.
#include "TempDir.h"
#include "runtime/FileIo.h"
#include "runtime/Log.h"
#include "runtime/PreferenceStore.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace rt {
namespace {

namespace fs = std::filesystem;

enum class Thing { fifo, folder, socket, nullDevice, zeroDevice };

const char* label(Thing t) {
    static constexpr const char* kLabels[] = {"a pipe", "a folder", "a socket", "a null device",
                                              "an endless device"};
    return kLabels[static_cast<int>(t)];
}

bool isRoot() {
    return ::geteuid() == 0;
}

// Puts `thing` at `path`; false when this machine cannot (devices need root).
bool make(Thing thing, const std::string& path) {
    switch (thing) {
    case Thing::fifo:
        return ::mkfifo(path.c_str(), 0600) == 0;
    case Thing::folder:
        return fs::create_directory(path);
    case Thing::socket: {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.size() >= sizeof address.sun_path) {
            return false;
        }
        path.copy(address.sun_path, path.size());
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const bool bound =
            fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        if (fd >= 0) {
            ::close(fd);
        }
        return bound;
    }
    case Thing::nullDevice:
    case Thing::zeroDevice:
        return isRoot() && ::mknod(path.c_str(), S_IFCHR | 0600,
                                   ::makedev(1, thing == Thing::nullDevice ? 3 : 5)) == 0;
    }
    return false;
}

constexpr Thing kThings[] = {Thing::fifo, Thing::folder, Thing::socket, Thing::nullDevice,
                             Thing::zeroDevice};

// Every name in the folder with its inode: a rename or replacement shows as a change.
std::map<std::string, ino_t> snapshot(const std::string& dir) {
    std::map<std::string, ino_t> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        struct stat info {};
        ::lstat(entry.path().c_str(), &info);
        names[entry.path().filename().string()] = info.st_ino;
    }
    return names;
}

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A store file holding level = `level`.
void writeStore(const std::string& path, int level) {
    testing_support::TempDir scratch("prefs-paths-seed");
    PreferenceStore seed(scratch.file("p"));
    seed.setInt("level", level);
    ASSERT_TRUE(seed.save());
    fs::copy_file(scratch.file("p"), path, fs::copy_options::overwrite_existing);
}

struct BlockedName {
    const char* suffix;
    bool loads; // the main file's contents are loaded
    bool saves; // and later saves reach the disk
    const char* logged;
};

// A pipe that blocked open() forever, a device read until memory ran out, a folder renamed
// aside whole, a folder at .bak that failed every save: none of it again.
TEST(PreferenceStorePaths, SomethingNotAFileAtAnyNameIsLeftAloneAndSaidOnce) {
    const BlockedName kNames[] = {
        {"", false, false, "this run saves nothing"},
        {".tmp", true, false, "this run saves nothing"},
        {".bak", true, true, "saves go without a backup"},
    };
    for (const BlockedName& name : kNames) {
        for (Thing thing : kThings) {
            SCOPED_TRACE(std::string(label(thing)) + " at prefs.json" + name.suffix);
            testing_support::TempDir dir("prefs-paths");
            const std::string path = dir.file("prefs.json");
            if (*name.suffix != '\0') {
                writeStore(path, 4);
            }
            if (!make(thing, path + name.suffix)) {
                continue; // a device without root
            }
            const auto before = snapshot(dir.path());
            LogCapture log;
            {
                PreferenceStore store(path);
                EXPECT_EQ(store.getInt("level"), name.loads ? 4 : 0);
                EXPECT_EQ(store.refusal().empty(), name.saves);
                store.setInt("level", 5);
                EXPECT_EQ(store.save(), name.saves);
                store.setInt("level", 6);
                EXPECT_EQ(store.save(), name.saves);
            }
            ASSERT_EQ(log.lines().size(), 1u) << log.lines().back();
            EXPECT_NE(log.lines()[0].find("not a regular file"), std::string::npos)
                << log.lines()[0];
            EXPECT_NE(log.lines()[0].find(name.logged), std::string::npos) << log.lines()[0];
            const auto after = snapshot(dir.path());
            const std::string blocked = std::string("prefs.json") + name.suffix;
            ASSERT_TRUE(after.contains(blocked));
            EXPECT_EQ(after.at(blocked), before.at(blocked)) << "the thing was replaced";
            EXPECT_EQ(after.size(), before.size()) << "something was set aside";
            if (name.saves) {
                EXPECT_EQ(PreferenceStore(path).getInt("level"), 6);
            } else if (*name.suffix != '\0') {
                EXPECT_EQ(after.at("prefs.json"), before.at("prefs.json"));
            }
        }
    }
}

// A folder that appears at .bak in the middle of a run: the next save skips the backup step.
TEST(PreferenceStorePaths, ABackupNameTakenDuringTheRunStopsNoSave) {
    testing_support::TempDir dir("prefs-paths");
    const std::string path = dir.file("prefs.json");
    PreferenceStore store(path);
    store.setInt("level", 1);
    ASSERT_TRUE(store.save());
    fs::create_directory(path + ".bak");
    LogCapture log;
    for (int level = 2; level <= 4; ++level) {
        store.setInt("level", level);
        EXPECT_TRUE(store.save());
    }
    EXPECT_EQ(log.count("without a backup"), 1);
    EXPECT_TRUE(fs::is_directory(path + ".bak"));
    EXPECT_EQ(PreferenceStore(path).getInt("level"), 4);
    // Once the name is free again, saves keep a backup as before.
    fs::remove(path + ".bak");
    store.setInt("level", 5);
    EXPECT_TRUE(store.save());
    EXPECT_EQ(PreferenceStore(path).getInt("level"), 5);
    EXPECT_TRUE(fs::is_regular_file(path + ".bak"));
}

TEST(PreferenceStorePaths, AFileTooLargeToReadIsNeitherLoadedNorRenamedNorReplaced) {
    for (const char* suffix : {"", ".tmp", ".bak"}) {
        SCOPED_TRACE(std::string("too large: prefs.json") + suffix);
        testing_support::TempDir dir("prefs-paths");
        const std::string path = dir.file("prefs.json");
        const std::string large = path + suffix;
        if (*suffix != '\0') {
            writeStore(path, 4);
            fs::remove(path); // main missing, so the store has to look at the large one
        }
        { std::ofstream(large, std::ios::binary) << "OrchardPrefs 1 "; }
        fs::resize_file(large, kMaxPreferenceFileBytes + 1); // sparse: no disk used
        const auto before = snapshot(dir.path());
        LogCapture log;
        PreferenceStore store(path);
        EXPECT_TRUE(store.entries().empty());
        EXPECT_EQ(log.count("larger than any file the game reads"), 1) << log.lines().front();
        store.setInt("level", 9);
        const bool saved = store.save();
        // A backup too large to read is only left alone; the others stop the saves.
        EXPECT_EQ(saved, std::string_view(suffix) == ".bak");
        EXPECT_EQ(fs::file_size(large), kMaxPreferenceFileBytes + 1);
        const auto after = snapshot(dir.path());
        EXPECT_EQ(after.at(std::string("prefs.json") + suffix),
                  before.at(std::string("prefs.json") + suffix));
    }
}

TEST(PreferenceStorePaths, ACommandLineStoreMustBeTheGamesOrNothing) {
    struct Case {
        const char* label;
        std::function<void(const std::string&)> make;
        bool usable;
    };
    const std::vector<Case> cases = {
        {"nothing yet", [](const std::string&) {}, true},
        {"an empty file", [](const std::string& p) { std::ofstream{p}; }, true},
        {"a store", [](const std::string& p) { writeStore(p, 3); }, true},
        {"a store cut off in its header",
         [](const std::string& p) { std::ofstream(p) << "OrchardPr"; }, true},
        {"a damaged store",
         [](const std::string& p) { std::ofstream(p) << "OrchardPrefs 1 99 00000000\n[]"; }, true},
        {"somebody's notes", [](const std::string& p) { std::ofstream(p) << "shopping list"; },
         false},
        {"a folder", [](const std::string& p) { fs::create_directory(p); }, false},
        {"a pipe", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }, false},
        {"a folder at .tmp", [](const std::string& p) { fs::create_directory(p + ".tmp"); }, false},
        {"a folder at .bak", [](const std::string& p) { fs::create_directory(p + ".bak"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testing_support::TempDir dir("prefs-paths");
        const std::string path = dir.file("prefs.json");
        c.make(path);
        const std::string problem = unusablePreferencePath(path);
        EXPECT_EQ(problem.empty(), c.usable) << problem;
        if (!c.usable) {
            EXPECT_NE(problem.find(path), std::string::npos) << problem;
        }
    }
    if (isRoot()) {
        testing_support::TempDir dir("prefs-paths");
        ASSERT_TRUE(make(Thing::zeroDevice, dir.file("zero")));
        EXPECT_NE(unusablePreferencePath(dir.file("zero")), "");
    }
}

std::vector<std::string> namesStartingWith(const std::string& dir, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& [name, inode] : snapshot(dir)) {
        if (name.starts_with(prefix)) {
            out.push_back(name);
        }
    }
    return out;
}

// Every rejected file and every interrupted save left a file as large as the store, forever.
TEST(PreferenceStorePaths, OnlyTheNewestSetAsideFilesOfEachKindAreKept) {
    testing_support::TempDir dir("prefs-paths");
    const std::string path = dir.file("prefs.json");
    // Names the store did not make are never removed, even when they look close.
    for (const char* other : {"prefs.json.damaged-notes", "prefs.json.stale-20240101-000000x"}) {
        std::ofstream(dir.file(other)) << "keep me";
    }
    for (int round = 1; round <= 6; ++round) {
        std::ofstream(path) << "OrchardPrefs 1 3 00000000\nbad" << round; // damaged: set aside
        writeStore(path + ".tmp", round);                                 // complete but stale
        PreferenceStore store(path);
        EXPECT_EQ(store.getInt("level"), round) << "the interrupted save is what loads";
        store.setInt("level", round);
        ASSERT_TRUE(store.save());
        // An interrupted save beside an intact file: set aside as stale on the next load.
        writeStore(path + ".tmp", 100 + round);
        PreferenceStore again(path);
        EXPECT_EQ(again.getInt("level"), round);
    }
    const auto damaged = namesStartingWith(dir.path(), "prefs.json.damaged-");
    const auto stale = namesStartingWith(dir.path(), "prefs.json.tmp.stale-");
    EXPECT_EQ(damaged.size(), kKeptAsideFiles + 1) << "three, and the notes";
    EXPECT_EQ(stale.size(), kKeptAsideFiles);
    EXPECT_TRUE(fs::exists(dir.file("prefs.json.damaged-notes")));
    EXPECT_TRUE(fs::exists(dir.file("prefs.json.stale-20240101-000000x")));
    // The newest were kept: the last rounds' contents.
    std::vector<std::string> kept;
    for (const std::string& name : damaged) {
        kept.push_back(readBytes(dir.file(name)));
    }
    for (int round = 4; round <= 6; ++round) {
        const std::string bytes = "OrchardPrefs 1 3 00000000\nbad" + std::to_string(round);
        EXPECT_NE(std::find(kept.begin(), kept.end(), bytes), kept.end()) << "round " << round;
    }
}

} // namespace
} // namespace rt
