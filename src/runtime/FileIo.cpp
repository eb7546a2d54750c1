/*
 * Carries out file operations with direct POSIX calls and turns a failure into a std::error_code
 * taken from errno, with an empty code for success. A durable write goes through create, write,
 * flush and close on one descriptor; after a rename, syncFolder makes the new name itself durable.
 * OpenFile holds the descriptor in between and closes it on destruction if close() has not run.
 */
#include "runtime/FileIo.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rt {

namespace {

// Call this straight after the failing call, since a later one may overwrite errno.
std::error_code lastError() {
    return {errno, std::generic_category()};
}

class PosixFileIo final : public FileIo {
public:
    std::error_code create(const std::string& path, int& fd) override {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        return fd < 0 ? lastError() : std::error_code();
    }

    std::error_code write(int fd, std::string_view data) override {
        // The system may take only part of the data: if 6 of 10 bytes are written, the next round
        // offers the remaining 4.
        while (!data.empty()) {
            ssize_t n = ::write(fd, data.data(), data.size());
            if (n < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return lastError();
            }
            data.remove_prefix(static_cast<size_t>(n));
        }
        return {};
    }

    std::error_code flush(int fd) override {
        return ::fsync(fd) != 0 ? lastError() : std::error_code();
    }

    std::error_code close(int fd) override {
        // Retrying close after EINTR could close a descriptor opened meanwhile: never retry.
        return ::close(fd) != 0 ? lastError() : std::error_code();
    }

    std::error_code rename(const std::string& from, const std::string& to) override {
        return std::rename(from.c_str(), to.c_str()) != 0 ? lastError() : std::error_code();
    }

    std::error_code syncFolder(const std::string& folder) override {
        int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            return lastError();
        }
        // The result is taken before the descriptor is closed, because that call could change
        // errno.
        std::error_code result = ::fsync(fd) != 0 ? lastError() : std::error_code();
        ::close(fd);
        return result;
    }

    std::error_code readFile(const std::string& path, std::string& contents) override {
        contents.clear();
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            return lastError();
        }
        std::error_code result;
        struct stat info {};
        // The size only saves reallocations; the loop below reads until the end, so a file that
        // grew meanwhile is still read on.
        if (::fstat(fd, &info) == 0 && info.st_size > 0) {
            contents.reserve(static_cast<size_t>(info.st_size));
        }
        char buffer[64 * 1024];
        for (;;) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0) {
                if (errno == EINTR) {
                    continue;
                }
                result = lastError();
                // A failed read hands back no partial contents.
                contents.clear();
                break;
            }
            if (n == 0) {
                break;
            }
            contents.append(buffer, static_cast<size_t>(n));
        }
        ::close(fd);
        return result;
    }

    std::error_code remove(const std::string& path) override {
        return ::unlink(path.c_str()) != 0 ? lastError() : std::error_code();
    }

    bool exists(const std::string& path) override {
        struct stat info {};
        // lstat does not follow links, so a dangling link counts as existing.
        return ::lstat(path.c_str(), &info) == 0;
    }
};

} // namespace

FileIo& posixFileIo() {
    static PosixFileIo io;
    return io;
}

OpenFile::~OpenFile() {
    if (fd_ >= 0) {
        io_.close(fd_);
    }
}

std::error_code OpenFile::close() {
    int fd = fd_;
    // Forgotten before the call, so neither a second close() nor the destructor closes this number
    // again, even if this attempt fails.
    fd_ = -1;
    return fd >= 0 ? io_.close(fd) : std::error_code();
}

} // namespace rt
