// A throwaway folder under the system's temporary folder, "<tag>-<pid>-XXXXXX", removed with
// everything in it when the object goes. A run that is killed cannot remove its own:
// removeAbandoned() removes those whose process has gone, at the next start.
//
// Only folders of that exact shape that belong to this user are ever removed, and never one whose
// process still runs.
#pragma once

#include <filesystem>
#include <string_view>

namespace rt {

class ScratchFolder {
public:
    explicit ScratchFolder(std::string_view tag);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool ok() const { return !path_.empty(); }
    const std::filesystem::path& path() const { return path_; }

    // Answers how many were removed.
    static int removeAbandoned(std::string_view tag);

private:
    std::filesystem::path path_;
};

} // namespace rt
