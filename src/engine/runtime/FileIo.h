// The handful of file operations the preference store needs, behind an interface so that
// tests can make any one of them fail.
//
// Every operation reports failure as a std::error_code (empty on success); none throws.
//
// Only regular files are read or written: a device, pipe, socket or folder at a path is
// FileError::notRegular before anything is opened, so that a pipe cannot block the game and an
// endless device cannot fill its memory. Reads stop at a limit the caller gives.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace rt {

// Far beyond the asset lists the build writes.
inline constexpr std::size_t kMaxManifestBytes = std::size_t{16} << 20;

enum class FileError {
    notRegular = 1, // a device, pipe, socket or folder
    tooLarge,       // past the limit the reader gave
};
std::error_code make_error_code(FileError error);

// What stands at a path, following symbolic links. A path that cannot be looked at (no
// permission) is Other: the caller leaves it alone.
enum class FileKind { missing, regular, other };

class FileIo {
public:
    virtual ~FileIo() = default;

    // Creates `path` (or truncates it) for writing; anything but a regular file is notRegular and
    // stores its descriptor in `fd`.
    virtual std::error_code create(const std::string& path, int& fd) = 0;
    // Writes all of `data`; a short write is an error.
    virtual std::error_code write(int fd, std::string_view data) = 0;
    // Waits until everything written to `fd` is on the disk (fsync).
    virtual std::error_code flush(int fd) = 0;
    // Releases `fd` even when it reports an error.
    virtual std::error_code close(int fd) = 0;
    // Atomically replaces `to` (if it exists) with `from`.
    virtual std::error_code rename(const std::string& from, const std::string& to) = 0;
    // Makes the folder's entries (created and renamed names) durable.
    virtual std::error_code syncFolder(const std::string& folder) = 0;
    // Reads a whole regular file of at most `limit` bytes; a missing file is
    // std::errc::no_such_file_or_directory, a longer one FileError::tooLarge (and nothing read).
    virtual std::error_code readFile(const std::string& path, std::string& contents,
                                     std::size_t limit) = 0;
    virtual std::error_code remove(const std::string& path) = 0;
    virtual bool exists(const std::string& path) = 0;
    virtual FileKind kind(const std::string& path) = 0;
    // The names in `folder`, without "." and "..".
    virtual std::error_code listFolder(const std::string& folder,
                                       std::vector<std::string>& names) = 0;
    // Takes an advisory lock on `folder` (flock(2) on the folder itself, so no file is made for
    // it), waiting while another process holds it; `fd` holds it until unlock(fd). Only
    // processes that ask for the same lock wait for each other. A browser's files have no other
    // process to wait for: there it takes nothing.
    virtual std::error_code lockFolder(const std::string& folder, int& fd);
    virtual void unlock(int fd);
};

// The real thing, over POSIX calls.
FileIo& posixFileIo();

// A descriptor from FileIo::create that is closed when it goes out of scope, unless close()
// was called first (which reports the error that the destructor has to drop).
class OpenFile {
public:
    OpenFile(FileIo& io, int fd) : io_(io), fd_(fd) {}
    ~OpenFile();
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    std::error_code write(std::string_view data) { return io_.write(fd_, data); }
    std::error_code flush() { return io_.flush(fd_); }
    std::error_code close();

private:
    FileIo& io_;
    int fd_;
};

} // namespace rt

template <>
struct std::is_error_code_enum<rt::FileError> : std::true_type {};
