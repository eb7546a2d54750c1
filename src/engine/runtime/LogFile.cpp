#include "runtime/LogFile.h"

#include "runtime/Log.h"

#include <fcntl.h>
#include <unistd.h>

namespace rt {

namespace {

enum class Slot { Free, Ours, Foreign };

// A name is the game's to reuse only when nothing is there or it holds one of its logs.
Slot slotAt(const std::filesystem::path& path) {
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(path, ec);
    if (ec || status.type() == std::filesystem::file_type::not_found) {
        return ec && ec != std::errc::no_such_file_or_directory ? Slot::Foreign : Slot::Free;
    }
    if (status.type() != std::filesystem::file_type::regular) {
        return Slot::Foreign;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return Slot::Foreign;
    }
    char head[LogFile::kFirstLine.size()];
    const ssize_t n = ::read(fd, head, sizeof head);
    ::close(fd);
    return n == static_cast<ssize_t>(sizeof head) &&
                   std::string_view(head, sizeof head) == LogFile::kFirstLine
               ? Slot::Ours
               : Slot::Foreign;
}

} // namespace

std::filesystem::path LogFile::name(const std::filesystem::path& folder, int runsAgo) {
    return folder /
           (runsAgo == 0 ? std::string("log.txt") : "log." + std::to_string(runsAgo) + ".txt");
}

LogFile::LogFile(const std::filesystem::path& folder, std::string_view heading)
    : path_(name(folder, 0)) {
    // Oldest first, so that each move goes to a name just made free.
    for (int runsAgo = kKeptRuns; runsAgo >= 1; --runsAgo) {
        const std::filesystem::path from = name(folder, runsAgo - 1);
        const std::filesystem::path to = name(folder, runsAgo);
        if (slotAt(from) == Slot::Ours && slotAt(to) != Slot::Foreign) {
            std::error_code ec;
            std::filesystem::rename(from, to, ec);
        }
    }
    const Slot slot = slotAt(path_);
    if (slot == Slot::Foreign) {
        problem_ = path_.string() + " is not the game's log; this run keeps no log file";
        return;
    }
    // Still there, the last run's log could not move along (a file not the game's holds the next
    // name): this run's follows it in the same file rather than overwrite it, up to a bound.
    std::error_code ec;
    const bool keepLast =
        slot == Slot::Ours && std::filesystem::file_size(path_, ec) < kMostKeptBytes && !ec;
    const int fd =
        ::open(path_.c_str(),
               O_WRONLY | O_CREAT | (keepLast ? O_APPEND : O_TRUNC) | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 || !(file_ = ::fdopen(fd, "w"))) {
        if (fd >= 0) {
            ::close(fd);
        }
        problem_ = path_.string() + " could not be written; this run keeps no log file";
        return;
    }
    // Whole lines as they come, so a run that crashes leaves its last words.
    std::setvbuf(file_, nullptr, _IOLBF, 0);
    std::fprintf(file_, "%.*s %.*s\n", static_cast<int>(kFirstLine.size()), kFirstLine.data(),
                 static_cast<int>(heading.size()), heading.data());
    setLogFile(file_);
}

LogFile::~LogFile() {
    if (file_) {
        setLogFile(nullptr);
        std::fclose(file_);
    }
}

} // namespace rt
