// Output files that are written whole or not at all: a screenshot or a replay on a full disk
// leaves no partial file where the complete one was expected.
//
// For a target that is a regular file or does not exist yet, the bytes go to a temporary file
// beside it ("<target>.partial-XXXXXX") that is renamed over the target only after a complete,
// flushed write; any failure removes it. A target that is something else (a device such as
// /dev/full or /dev/stdout, a pipe) is written straight, and its errors are reported the same.
//
// Main thread only; nothing here logs: the caller says what failed with problem().
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace rt {

class WholeFileWriter {
public:
    explicit WholeFileWriter(std::string target);
    // Removes the temporary file unless commit() succeeded.
    ~WholeFileWriter();
    WholeFileWriter(const WholeFileWriter&) = delete;
    WholeFileWriter& operator=(const WholeFileWriter&) = delete;

    // False once the file could not be opened or a write failed (problem() says why).
    bool ok() const { return out_ != nullptr && problem_.empty(); }
    // Writes through stdio's buffer; false (and noted) when the bytes were not taken.
    bool write(std::string_view bytes);
    // Pushes stdio's buffer to the file; false (and noted) on failure.
    bool flush();
    // Where the bytes are going until commit(): the temporary file, or the target itself.
    const std::string& writingTo() const { return writing_; }
    // Flushes, syncs, closes and renames into place; false (and nothing left behind) on any
    // failure, including an earlier write's.
    bool commit();
    const std::string& problem() const { return problem_; }

private:
    // Notes the first failure, with errno's reason when `withReason`.
    void fail(const std::string& what, bool withReason = true);
    void discard();

    std::string target_;
    std::string writing_;
    std::FILE* out_ = nullptr;
    bool temporary_ = false;
    bool done_ = false;
    std::string problem_;
};

// Writes `data` to `target` whole; empty on success, else what went wrong.
std::string writeWholeFile(const std::string& target, std::string_view data);

} // namespace rt
