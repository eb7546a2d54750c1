/*
 * Bytes go through a stdio stream, either straight into a target that exists and is not a regular
 * file, or into a temporary file that commit() renames over the target. The first failure is kept
 * in problem_; from then on write() and flush() refuse bytes and commit() ends in discard(). A
 * writer destroyed without commit() discards its temporary file too.
 */
#include "runtime/WholeFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rt {

namespace {

std::string lastError() {
    return std::strerror(errno);
}

bool isRegularOrMissing(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // With any other stat error, such as a directory that may not be searched, the target is
        // opened straight and fopen reports the reason.
        return errno == ENOENT;
    }
    return S_ISREG(info.st_mode);
}

} // namespace

WholeFileWriter::WholeFileWriter(std::string target) : target_(std::move(target)) {
    if (!isRegularOrMissing(target_)) {
        writing_ = target_;
        out_ = std::fopen(target_.c_str(), "wb");
        if (!out_) {
            fail("cannot be opened");
        }
        return;
    }
    // Same directory as the target, because rename cannot cross file systems.
    std::string pattern = target_ + ".partial-XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        fail("cannot be written beside");
        return;
    }
    writing_ = pattern;
    temporary_ = true;
    ::fchmod(fd, 0644); // mkstemp's 0600 would hide a screenshot from the user's other tools
    out_ = ::fdopen(fd, "wb");
    if (!out_) {
        ::close(fd);
        fail("cannot be written");
        discard();
    }
}

WholeFileWriter::~WholeFileWriter() {
    if (!done_) {
        discard();
    }
}

void WholeFileWriter::fail(const std::string& what, bool withReason) {
    // Later failures are mostly consequences of the first, so they do not replace it.
    if (problem_.empty()) {
        problem_ = target_ + " " + what + (withReason ? ": " + lastError() : "");
    }
}

bool WholeFileWriter::write(std::string_view bytes) {
    if (!ok()) {
        return false;
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), out_) != bytes.size()) {
        fail("was not written completely");
        return false;
    }
    return true;
}

bool WholeFileWriter::flush() {
    if (!ok()) {
        return false;
    }
    if (std::fflush(out_) != 0) {
        fail("was not written completely");
        return false;
    }
    return true;
}

void WholeFileWriter::discard() {
    if (out_) {
        std::fclose(out_);
        out_ = nullptr;
    }
    if (temporary_) {
        ::unlink(writing_.c_str());
        temporary_ = false;
    }
}

bool WholeFileWriter::commit() {
    // A second call repeats the first result without touching the files.
    if (done_) {
        return problem_.empty();
    }
    done_ = true;
    if (!out_) {
        discard();
        return false;
    }
    if (!problem_.empty()) {
        // an earlier write failed and said why
    } else if (std::ferror(out_)) {
        // errno may belong to a later call by now, so no reason is given.
        fail("was not written completely", false);
    } else if (std::fflush(out_) != 0) {
        fail("was not written completely");
    } else if (temporary_ && ::fsync(::fileno(out_)) != 0) {
        fail("was not flushed to the disk");
    }
    // Closed even after a failure, to release the descriptor, and before the rename, because
    // closing can still report a lost write.
    const int closed = std::fclose(out_);
    out_ = nullptr;
    if (closed != 0) {
        fail("was not written completely");
    }
    if (problem_.empty() && temporary_ && std::rename(writing_.c_str(), target_.c_str()) != 0) {
        fail("could not be put in place");
    }
    if (!problem_.empty()) {
        discard();
        return false;
    }
    // The temporary name is gone after the rename; discard() must not unlink it.
    temporary_ = false;
    return true;
}

std::string writeWholeFile(const std::string& target, std::string_view data) {
    WholeFileWriter file(target);
    file.write(data);
    file.commit();
    return file.problem();
}

} // namespace rt
