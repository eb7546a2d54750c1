/*
 * Carries out file operations through POSIX calls and turns each failure into a std::error_code.
 * Opening a file to read or write checks the path first and the opened descriptor again, because
 * the name may point elsewhere by then. A descriptor from create() goes through write, flush and
 * close, directly or through an OpenFile. For a replaced file to survive a power cut, flush comes
 * before rename and syncFolder after it. The folder lock lives in the base class, so
 * implementations have it unless they override it.
 */
#include "runtime/FileIo.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rt {

namespace {

// Must run straight after the failed call, before another call can change errno. The generic
// category lets callers compare the result with std::errc values.
std::error_code lastError() {
    return {errno, std::generic_category()};
}

class FileErrorCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "orchard-file"; }
    std::string message(int code) const override {
        switch (static_cast<FileError>(code)) {
        case FileError::notRegular:
            return "not a regular file (a device, pipe, socket or folder)";
        case FileError::tooLarge:
            return "larger than any file the game reads";
        }
        return "unknown file error";
    }
};

// O_NONBLOCK: should a pipe take the place of the file between the check and the open, the
// open returns at once instead of waiting for a writer; fstat then refuses it.
constexpr int kOpenFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

// Asks the open descriptor, not the path, so the answer holds for the very file that will be used,
// whatever happens to its name.
std::error_code checkRegular(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return lastError();
    }
    return S_ISREG(info.st_mode) ? std::error_code() : make_error_code(FileError::notRegular);
}

class PosixFileIo final : public FileIo {
public:
    std::error_code create(const std::string& path, int& fd) override {
        // Stays -1 on every failure below, which leaves the caller nothing to close.
        fd = -1;
        if (kind(path) == FileKind::other) {
            return make_error_code(FileError::notRegular);
        }
        const int opened = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | kOpenFlags, 0644);
        if (opened < 0) {
            return lastError();
        }
        if (auto error = checkRegular(opened)) {
            ::close(opened);
            return error;
        }
        fd = opened;
        return {};
    }

    std::error_code write(int fd, std::string_view data) override {
        // The kernel may take only part of the data: if it takes 4 of 10 bytes, the next call
        // offers the remaining 6. Empty data succeeds without a call.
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

    // Both names must be on one file system; otherwise this fails and `to` stays as it was.
    std::error_code rename(const std::string& from, const std::string& to) override {
        return std::rename(from.c_str(), to.c_str()) != 0 ? lastError() : std::error_code();
    }

    std::error_code syncFolder(const std::string& folder) override {
        int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            return lastError();
        }
        // Taken before the close, which could change errno.
        std::error_code result = ::fsync(fd) != 0 ? lastError() : std::error_code();
        ::close(fd);
        return result;
    }

    std::error_code readFile(const std::string& path, std::string& contents,
                             std::size_t limit) override {
        contents.clear();
        // A missing path passes here, so that open reports it as no_such_file_or_directory.
        if (kind(path) == FileKind::other) {
            return make_error_code(FileError::notRegular);
        }
        int fd = ::open(path.c_str(), O_RDONLY | kOpenFlags);
        if (fd < 0) {
            return lastError();
        }
        std::error_code result = readOpened(fd, contents, limit);
        ::close(fd);
        // An error midway can leave part of the file in `contents`; it is dropped so that no
        // caller takes it for the whole.
        if (result) {
            contents.clear();
            contents.shrink_to_fit();
        }
        return result;
    }

    std::error_code remove(const std::string& path) override {
        return ::unlink(path.c_str()) != 0 ? lastError() : std::error_code();
    }

    // Looks at the name itself: a symbolic link whose target is gone exists here, though kind()
    // calls it missing.
    bool exists(const std::string& path) override {
        struct stat info {};
        return ::lstat(path.c_str(), &info) == 0;
    }

    FileKind kind(const std::string& path) override {
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0) {
            // ENOTDIR means that a parent in the path is not a folder, so nothing can stand at the
            // path.
            return errno == ENOENT || errno == ENOTDIR ? FileKind::missing : FileKind::other;
        }
        return S_ISREG(info.st_mode) ? FileKind::regular : FileKind::other;
    }

    std::error_code listFolder(const std::string& folder,
                               std::vector<std::string>& names) override {
        names.clear();
        DIR* dir = ::opendir(folder.c_str());
        if (!dir) {
            return lastError();
        }
        while (const dirent* entry = ::readdir(dir)) {
            const std::string_view name = entry->d_name;
            if (name != "." && name != "..") {
                names.emplace_back(name);
            }
        }
        ::closedir(dir);
        return {};
    }

private:
    static std::error_code readOpened(int fd, std::string& contents, std::size_t limit) {
        if (auto error = checkRegular(fd)) {
            return error;
        }
        struct stat info {};
        // The reported size serves to refuse a large file early and to reserve memory once; a size
        // of 0 still goes on to the loop.
        if (::fstat(fd, &info) == 0 && info.st_size > 0) {
            if (static_cast<std::uintmax_t>(info.st_size) > limit) {
                return make_error_code(FileError::tooLarge);
            }
            contents.reserve(static_cast<size_t>(info.st_size));
        }
        // The size can be wrong (a file that grows, or one of the kernel's own): the limit is
        // kept while reading too.
        char buffer[64 * 1024];
        for (;;) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return lastError();
            }
            if (n == 0) {
                return {};
            }
            // `contents` never grows past the limit, so the subtraction cannot wrap. With a limit
            // of 100 and 90 bytes held, a read of 10 fits and one of 11 is refused.
            if (static_cast<size_t>(n) > limit - contents.size()) {
                return make_error_code(FileError::tooLarge);
            }
            contents.append(buffer, static_cast<size_t>(n));
        }
    }
};

} // namespace

std::error_code make_error_code(FileError error) {
    // One shared object, because error codes compare equal only when their categories are the same
    // object.
    static const FileErrorCategory category;
    return {static_cast<int>(error), category};
}

std::error_code FileIo::lockFolder(const std::string& folder, int& fd) {
    // Remains -1 on failure and in the browser; unlock() ignores that value, so it can be called
    // either way.
    fd = -1;
#ifndef __EMSCRIPTEN__
    const int opened = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (opened < 0) {
        return lastError();
    }
    while (::flock(opened, LOCK_EX) != 0) {
        if (errno != EINTR) {
            const std::error_code error = lastError();
            ::close(opened);
            return error;
        }
    }
    fd = opened;
#else
    (void)folder;
#endif
    return {};
}

void FileIo::unlock(int fd) {
    if (fd >= 0) {
        ::close(fd); // closing the last descriptor lets go of the lock
    }
}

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
    // Cleared first, so that the destructor cannot close the same number again when it may already
    // belong to another file. A second call reports success.
    int fd = fd_;
    fd_ = -1;
    return fd >= 0 ? io_.close(fd) : std::error_code();
}

} // namespace rt
