// Preferences: ints, floats and strings under string keys, kept in memory and saved to a file.
//
// Main thread only. The file is read once, by the constructor; the getters and setters touch
// memory only, and nothing reaches the disk until save().
//
// Files, for a store at <path>:
//   <path>       the preferences, as of the last successful save
//   <path>.tmp   exists only while a save is writing (or after one was interrupted)
//   <path>.bak   the file that the last successful save replaced
//
// save() is atomic: it writes and flushes <path>.tmp, renames <path> to <path>.bak, renames
// <path>.tmp to <path> and flushes the folder. Whenever the process dies, the next load sees
// either the last save that returned true or the one in progress, never anything older or a
// mix. A failed save logs one line, returns false and leaves memory and the files as they
// were; a later save can succeed.
//
// Loading takes <path> if it is intact, else an intact <path>.tmp (a save interrupted between
// its renames), else <path>.bak, else nothing, and what it took becomes <path>. A damaged or
// stale file is never deleted at once: it is renamed to "<its name>.damaged-<time>" or
// "<its name>.stale-<time>" and one log line tells what was done (if that rename fails, saves
// fail too rather than overwrite the file); only the newest kKeptAsideFiles of each such name
// are kept. No file at all is a first run: an empty store and no log line.
//
// Only regular files are the store's. A device, pipe, socket or folder at any of the three
// names is never read, renamed or replaced, and neither is a file past
// kMaxPreferenceFileBytes: at <path> or <path>.tmp it means this run saves nothing (one log
// line says so); at <path>.bak, saves go on without the backup step. The names are looked at
// again before every save.
//
// Several games on one store (two windows, a headless run beside a window, two browser tabs):
// every save holds an advisory lock on the store's folder while it reads what is on disk,
// merges, and writes. A key this run changed since it last loaded or saved keeps this run's value;
// a key it left alone takes the disk's, which another game may have written (or deleted) since. A
// merge rule (setMergeRule) decides the keys whose two values combine, such as a best score. What
// was merged is in memory too: the game reads it from the store like anything else. deleteAll()
// wins over the disk: the next save writes only what was set after it.
//
// A <path> that is a symbolic link (into a synced folder, say) is saved through: the store works
// on the file it points to, with the temporary file and the backup beside that file.
//
// The file holds a header line with the body's length and CRC-32, so that truncation and
// garbling are noticed, then a JSON body. Floats are stored as their bit patterns and keys and
// strings that are not UTF-8 as hex, so every value comes back exactly. The format lives in
// PreferenceFile.h.
#pragma once

#include "runtime/FileIo.h"
#include "runtime/PreferenceFile.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// Far beyond any real progress, small enough to read at once.
inline constexpr std::size_t kMaxPreferenceFileBytes = std::size_t{64} << 20;
// Set-aside files kept for each name and kind ("prefs.json.damaged-*", ...).
inline constexpr std::size_t kKeptAsideFiles = 3;

// Why `path` cannot serve as a store named on the command line, or empty when it can: it (or
// its .tmp) is not a regular file, is too large, or is a file that is neither empty nor a
// preference file (such a file is not the game's, so it is neither renamed nor replaced).
std::string unusablePreferencePath(const std::string& path, FileIo& io = posixFileIo());

class PreferenceStore {
public:
    using Value = PreferenceValue;
    using Entries = PreferenceEntries;
    // The merged value of a key that this run's memory (`ours`) and the disk (`theirs`) may both
    // hold (null where one has none), or nothing to take the usual one: ours if this run changed
    // the key, else theirs.
    using MergeRule = std::function<std::optional<Value>(std::string_view key, const Value* ours,
                                                         const Value* theirs)>;

    explicit PreferenceStore(std::string path, FileIo& io = posixFileIo());
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // A missing key, or one holding another type, reads as the fallback.
    bool hasKey(std::string_view key) const;
    std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0.0f) const;
    std::string getString(std::string_view key, std::string_view fallback = "") const;

    // Setting a key replaces its value, whatever type it had.
    void setInt(std::string_view key, std::int32_t value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    void deleteKey(std::string_view key);
    void deleteAll();

    // False, with one log line the first time, while saving is refused (see above).
    bool save();
    // Empty unless this run's saves are refused for good: why they are.
    const std::string& refusal() const { return refusal_; }
    // True after a change that no successful save has written yet.
    bool unsaved() const { return unsaved_; }
    // Called after every save that succeeded: a backend whose files live in memory until they
    // are flushed (the browser's storage) flushes them then.
    void setSavedHook(std::function<void()> hook) { savedHook_ = std::move(hook); }
    void setMergeRule(MergeRule rule) { mergeRule_ = std::move(rule); }
    // Called after every save: with no error when it succeeded, else with the cause (a full disk
    // is std::errc::no_space_on_device, something not the store's at a name FileError::notRegular).
    void setOutcomeHook(std::function<void(std::error_code)> hook) {
        outcomeHook_ = std::move(hook);
    }
    const MergeRule& mergeRule() const { return mergeRule_; }

    const Entries& entries() const { return entries_; }
    const std::string& path() const { return path_; }

private:
    // A rename that loading decided on; kept until it has succeeded (save retries it).
    struct Move {
        std::string from;
        std::string tag; // names the moved-aside file; empty means "becomes <path>"
    };

    struct Candidate;
    static Candidate inspect(FileIo& io, const std::string& file);
    void load();
    void recover(const Candidate& main, Candidate& tmp, Candidate& backup,
                 std::vector<std::string>& notes);
    void set(std::string_view key, Value value);
    // Takes into memory what another game saved since this one last read or wrote the file.
    void mergeWithDisk();
    bool runMoves(std::vector<std::string>& notes);
    // Empty when a save may go ahead; `withBackup` says whether <path>.bak may be replaced.
    std::string saveBlocker(bool& withBackup);
    std::string saveFile(const std::string& data, bool withBackup);
    bool failed(std::error_code cause);
    void logOnce(const std::string& line);
    // Removes all but the newest kKeptAsideFiles of each set-aside name; answers how many.
    int pruneAside();
    std::string folder() const;

    std::string path_;
    std::string tmpPath_;
    std::string backupPath_;
    FileIo& io_;
    Entries entries_;
    std::vector<Move> moves_;
    std::function<void()> savedHook_;
    MergeRule mergeRule_;
    std::function<void(std::error_code)> outcomeHook_;
    // What made the last step of a save fail.
    std::error_code cause_;
    // Keys set or deleted since the last load or successful save.
    std::set<std::string, std::less<>> changed_;
    // deleteAll() since the last successful save: the disk's keys are not taken back.
    bool cleared_ = false;
    std::string refusal_;
    std::string lastLogged_;
    bool unsaved_ = false;
    // The missing backup step has been reported.
    bool backupNoted_ = false;
};

} // namespace rt
