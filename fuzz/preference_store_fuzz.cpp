// Fuzz target for the preference store's loader.
//
// Input: one flags byte, then up to three parts separated by "\n----\n" that become the main
// file, the temporary file and the backup. Flag bits 0-2 say which of the three files exist;
// bits 3-5 say which parts get a valid header (so that the JSON reader behind the checksum is
// reached too).
//
// The check: loading never crashes, logs at most one line and deletes nothing; what it loaded
// saves, and a fresh store reads it back identically and silently.
//
// The regression test in tests/runtime includes this file to run the same check on every
// seed and every input the fuzzer ever found.
#include "runtime/Log.h"
#include "runtime/PreferenceStore.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace rt::fuzzing {

constexpr std::string_view kSeparator = "\n----\n";

inline std::vector<std::string> folderContents(const std::string& folder) {
    std::vector<std::string> contents;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        contents.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::sort(contents.begin(), contents.end());
    return contents;
}

// Empty if the input passes, else what went wrong. Uses (and first empties) `folder`.
inline std::string checkPreferenceInput(std::string_view input, const std::string& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::filesystem::remove_all(entry.path());
    }
    if (input.empty()) {
        return {};
    }
    const auto flags = static_cast<unsigned char>(input[0]);
    input.remove_prefix(1);
    const std::string path = folder + "/prefs";
    const std::string names[3] = {path, path + ".tmp", path + ".bak"};
    std::vector<std::string> written;
    for (int i = 0; i < 3; ++i) {
        std::string_view part = input;
        if (i < 2) {
            size_t cut = input.find(kSeparator);
            part = input.substr(0, cut);
            input = cut == std::string_view::npos ? "" : input.substr(cut + kSeparator.size());
        }
        if (!(flags & (1u << i))) {
            continue;
        }
        std::string bytes = (flags & (8u << i)) ? sealPreferenceBody(part) : std::string(part);
        std::ofstream(names[i], std::ios::binary) << bytes;
        written.push_back(std::move(bytes));
    }
    std::sort(written.begin(), written.end());

    PreferenceStore::Entries loaded;
    {
        LogCapture capture;
        PreferenceStore first(path);
        if (capture.lines().size() > 1) {
            return "loading logged " + std::to_string(capture.lines().size()) + " lines";
        }
        std::vector<std::string> kept = folderContents(folder);
        if (!std::includes(kept.begin(), kept.end(), written.begin(), written.end())) {
            return "loading lost a file";
        }
        if (!first.save()) {
            return "saving what was loaded failed";
        }
        loaded = first.entries();
    }
    LogCapture capture;
    PreferenceStore second(path);
    if (!capture.lines().empty()) {
        return "loading a fresh save logged: " + capture.lines().front();
    }
    if (!samePreferences(loaded, second.entries())) {
        return "the contents changed across save and load";
    }
    return {};
}

} // namespace rt::fuzzing

namespace {

struct FuzzFolder {
    std::string path;

    FuzzFolder() {
        rt::setLogEcho(false);
        // Saves flush to the disk; a memory file system keeps that cheap.
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        path = (base / ("prefs-fuzz-" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(path);
    }
    ~FuzzFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzFolder folder;
    std::string problem = rt::fuzzing::checkPreferenceInput(
        std::string_view(reinterpret_cast<const char*>(data), size), folder.path);
    if (!problem.empty()) {
        std::fprintf(stderr, "preference store fuzz: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
