// Where the tests that save frames for a person to look at put them: the folder ORCHARD_FRAMES
// names when it is set (scripts/docs-pictures gathers the pictures in docs/ from there), else the
// build folder.
//
//   capture.save(framePath("help-hint.png"));
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace testing_support {

inline std::string framePath(const char* name) {
    const char* asked = std::getenv("ORCHARD_FRAMES");
    const std::filesystem::path folder =
        asked != nullptr && *asked != '\0' ? std::filesystem::path(asked) : ORCHARD_BINARY_DIR;
    std::filesystem::create_directories(folder);
    return (folder / name).string();
}

} // namespace testing_support
