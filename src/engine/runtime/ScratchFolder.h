// A throwaway folder "<tag>-<pid>-XXXXXX", removed with everything in it when the object goes.
// They all sit in one folder of the game's own under the system's temporary folder,
// "orchard-chain.<uid>", so that finding those of killed runs reads that folder alone, never the
// whole temporary folder. Each run holds a lock on a file in its folder ("held") while it lives. A
// run that is killed cannot remove its own: removeAbandoned() removes, at the next start, those
// whose lock nobody holds.
//
// Only folders of that exact shape that belong to this user are ever removed, and never one whose
// run still holds its lock. The parent is used only when it is a real folder of this user's that
// can be written; else the scratch folder goes straight into the temporary folder, as a last
// resort.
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

    // The folder that holds them all (which may not exist yet).
    static std::filesystem::path parent();
    // Answers how many were removed.
    static int removeAbandoned(std::string_view tag);

private:
    std::filesystem::path path_;
    int held_ = -1; // the lock's descriptor, open for the folder's life
};

} // namespace rt
