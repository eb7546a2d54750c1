#include "runtime/ScratchFolder.h"

#include <cerrno>
#include <csignal>
#include <stdlib.h>
#include <string>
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

bool processGone(long pid) {
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

} // namespace

std::filesystem::path ScratchFolder::parent() {
    return temporaryFolder() / ("orchard-chain." + std::to_string(::geteuid()));
}

ScratchFolder::ScratchFolder(std::string_view tag) {
    std::string pattern =
        (usableParent() / (std::string(tag) + "-" + std::to_string(::getpid()) + "-XXXXXX"))
            .string();
    if (::mkdtemp(pattern.data())) {
        path_ = pattern;
    }
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) {
        std::filesystem::remove_all(path_, ignored);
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
        if (pid <= 0 || pid == ::getpid() || ::lstat(entry.path().c_str(), &info) != 0 ||
            !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || !processGone(pid)) {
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
