#include "runtime/ScratchFolder.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <stdlib.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace rt {

namespace {

std::filesystem::path temporaryFolder() {
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    return ec ? std::filesystem::path("/tmp") : folder;
}

// The parent is trusted only as a real folder (not a link) of this user's: the temporary folder
// is shared, and anyone may have made one by that name first.
bool ownFolder(const std::filesystem::path& folder) {
    struct stat info {};
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid();
}

// The parent, made when missing; the temporary folder itself when it cannot be trusted.
std::filesystem::path usableParent() {
    const std::filesystem::path folder = ScratchFolder::parent();
    ::mkdir(folder.c_str(), 0700);
    return ownFolder(folder) ? folder : temporaryFolder();
}

// The file in each folder whose lock its run holds for as long as it lives.
constexpr const char* kHeldFile = "held";
// A folder that has no lock file this long after it was made is not one being set up.
constexpr std::time_t kSettingUpSeconds = 60;

// The process id in "<tag>-<pid>-XXXXXX", or 0 when the name has another shape.
long ownerOf(std::string_view name, std::string_view tag) {
    constexpr std::size_t kUniquePart = 6;
    if (!name.starts_with(tag) || name.size() < tag.size() + 3 + kUniquePart ||
        name[tag.size()] != '-' || name[name.size() - kUniquePart - 1] != '-') {
        return 0;
    }
    const std::string_view digits =
        name.substr(tag.size() + 1, name.size() - tag.size() - 2 - kUniquePart);
    if (digits.empty() || digits.size() > 9) {
        return 0;
    }
    long pid = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') {
            return 0;
        }
        pid = pid * 10 + (c - '0');
    }
    return pid;
}

// Whether no run holds the folder any more. The lock, not the process id in its name, says so:
// an id names another process in another PID namespace, or once it has been reused.
bool abandoned(const std::filesystem::path& folder, const struct stat& info) {
    const int fd =
        ::open((folder / kHeldFile).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        // Killed before its lock was taken (or made by an older game): only once it is old.
        return errno == ENOENT && std::time(nullptr) - info.st_mtime > kSettingUpSeconds;
    }
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

} // namespace

std::filesystem::path ScratchFolder::parent() {
    return temporaryFolder() / ("orchard-chain." + std::to_string(::geteuid()));
}

ScratchFolder::ScratchFolder(std::string_view tag) {
    const std::string name = std::string(tag) + "-" + std::to_string(::getpid()) + "-XXXXXX";
    // A parent that cannot be written (made read-only) is passed over like an untrusted one.
    for (const std::filesystem::path& parent : {usableParent(), temporaryFolder()}) {
        std::string pattern = (parent / name).string();
        if (::mkdtemp(pattern.data())) {
            path_ = pattern;
            break;
        }
    }
    if (path_.empty()) {
        return;
    }
    held_ = ::open((path_ / kHeldFile).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (held_ >= 0) {
        ::flock(held_, LOCK_EX);
    }
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) {
        std::filesystem::remove_all(path_, ignored);
    }
    if (held_ >= 0) {
        ::close(held_);
    }
}

int ScratchFolder::removeAbandoned(std::string_view tag) {
    int removed = 0;
    const std::filesystem::path folder = parent();
    if (!ownFolder(folder)) {
        return 0;
    }
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::filesystem::directory_entry& entry = *it;
        const std::string name = entry.path().filename().string();
        const long pid = ownerOf(name, tag);
        struct stat info {};
        // lstat: a link by that name is not a folder of ours, wherever it points.
        if (pid <= 0 || ::lstat(entry.path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
            info.st_uid != ::geteuid() || !abandoned(entry.path(), info)) {
            continue;
        }
        std::error_code ignored;
        if (std::filesystem::remove_all(entry.path(), ignored) > 0) {
            ++removed;
        }
    }
    return removed;
}

} // namespace rt
