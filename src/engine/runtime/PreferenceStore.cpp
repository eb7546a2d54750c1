/*
 * Keeps preferences in memory and saves them by writing a temporary file and renaming it into
 * place, so that an interruption between the renames leaves something to recover from. Loading
 * takes the main file if it is intact, else the temporary file of an interrupted save, else the
 * backup, and queues moves for files that are damaged or must take the main file's place. Setters
 * change memory only and remember which keys they touched. A save locks the folder, merges with
 * what is on disk, finishes the queued moves and then replaces the file. A refusal recorded while
 * loading makes each later save fail.
 */
#include "runtime/PreferenceStore.h"

#include "runtime/Log.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <utility>

namespace rt {

namespace {

using Entries = PreferenceStore::Entries;

} // namespace

// What inspect() found at one path. A missing file has `exists` false and no problem, so intact()
// has to test both.
struct PreferenceStore::Candidate {
    bool exists = false;
    // Not the store's to touch: not a regular file, or too large to read.
    bool foreign = false;
    std::string problem;
    Entries entries;

    bool intact() const { return exists && problem.empty(); }
};

namespace {

// These two errors mean the path holds something the store did not write, so it is neither moved
// nor overwritten; other read errors count as damage.
bool isForeign(std::error_code error) {
    return error == FileError::notRegular || error == FileError::tooLarge;
}

} // namespace

PreferenceStore::Candidate PreferenceStore::inspect(FileIo& io, const std::string& file) {
    Candidate candidate;
    std::string data;
    std::error_code error = io.readFile(file, data, kMaxPreferenceFileBytes);
    if (error == std::errc::no_such_file_or_directory) {
        return candidate;
    }
    // Any error other than a missing file counts as existing, so that load() reports the file
    // instead of taking this for a first run.
    candidate.exists = true;
    if (isForeign(error)) {
        candidate.foreign = true;
        candidate.problem = error.message();
        return candidate;
    }
    if (error) {
        candidate.problem = "could not be read: " + error.message();
        return candidate;
    }
    DecodedPreferences decoded = decodePreferences(data);
    candidate.problem = std::move(decoded.problem);
    candidate.entries = std::move(decoded.entries);
    return candidate;
}

namespace {

std::string describe(std::string_view what, std::error_code error) {
    return std::string(what) + " (" + error.message() + ")";
}

std::string notRegular(const std::string& file) {
    return file + " is " + make_error_code(FileError::notRegular).message();
}

// "20240131-235959", "20240131-235959-2", or "" and "-2" when local time was unknown.
constexpr std::size_t kStampSize = 15;

// Orders the set-aside names of one file and kind, newest last; false for a name of another
// shape (not one the store made).
bool asideOrder(std::string_view suffix, std::pair<std::string, long>& order) {
    // An empty string is not a number here, so a lone "-" is refused as a suffix.
    auto digits = [](std::string_view s) {
        return !s.empty() &&
               std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    std::string_view stamp;
    // Takes a stamp off the front if there is one. "20240131-235959-2" leaves "-2" and gives
    // {"20240131-235959", 2}; an unnumbered name counts as 1.
    if (suffix.size() >= kStampSize && digits(suffix.substr(0, 8)) && suffix[8] == '-' &&
        digits(suffix.substr(9, 6))) {
        stamp = suffix.substr(0, kStampSize);
        suffix.remove_prefix(kStampSize);
    }
    long n = 1;
    if (!suffix.empty()) {
        // Ten characters are the dash and nine digits, which fit in a long of 32 bits, so
        // std::stol below cannot overflow.
        if (suffix[0] != '-' || !digits(suffix.substr(1)) || suffix.size() > 10) {
            return false;
        }
        n = std::stol(std::string(suffix.substr(1)));
    }
    order = {std::string(stamp), n};
    return true;
}

// "<file>.<tag>-<local time>", numbered past the highest of that time already there, so that
// the newest file always sorts last (see asideOrder) even once older ones were removed.
std::string asideName(FileIo& io, const std::string& file, const std::string& tag) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    char stamp[32] = "";
    // When local time is unknown the stamp stays empty, and the names then differ by number alone.
    if (localtime_r(&now, &local)) {
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    }
    const std::string base = file + "." + tag + "-" + stamp;
    const std::filesystem::path filePath(file);
    const std::string prefix = filePath.filename().string() + "." + tag + "-";
    const std::string folder = filePath.parent_path().string();
    std::vector<std::string> names;
    io.listFolder(folder.empty() ? "." : folder, names);
    long highest = 0;
    for (const std::string& name : names) {
        std::pair<std::string, long> order;
        if (name.starts_with(prefix) &&
            asideOrder(std::string_view(name).substr(prefix.size()), order) &&
            order.first == stamp) {
            // Only names with this same stamp count. If the highest is 3 the new name ends in
            // "-4"; if none is found the name has no number.
            highest = std::max(highest, order.second);
        }
    }
    std::string name = highest == 0 ? base : base + "-" + std::to_string(highest + 1);
    // Covers a name that is taken although the listing did not show it, for instance because the
    // folder could not be listed.
    for (long n = highest + 2; io.exists(name); ++n) {
        name = base + "-" + std::to_string(n);
    }
    return name;
}

// The file a store at `path` works on: the end of its chain of symbolic links (at most a few
// links; a loop or a link that cannot be read leaves the path as given).
std::string followLinks(const std::string& path) {
    // Renaming onto a symbolic link would replace the link and leave its target as it was, so the
    // store works on the target itself.
    std::filesystem::path at(path);
    for (int hops = 0; hops < 16; ++hops) {
        std::error_code error;
        if (!std::filesystem::is_symlink(at, error)) {
            return at.string();
        }
        const std::filesystem::path target = std::filesystem::read_symlink(at, error);
        if (error) {
            break;
        }
        // A relative target is relative to the link's own folder: /a/prefs pointing to b/p leads
        // to /a/b/p.
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    return path;
}

// The store's folder locked for one scope; a lock that cannot be taken leaves the save to go on
// without it, and to fail or not on its own.
class HeldLock {
public:
    HeldLock(FileIo& io, const std::string& folder) : io_(io) { io_.lockFolder(folder, fd_); }
    // Runs even when the lock was not taken, so unlock() has to cope with `fd_` as lockFolder()
    // left it, which is -1 if it was never written.
    ~HeldLock() { io_.unlock(fd_); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

private:
    FileIo& io_;
    int fd_ = -1;
};

// Creates, writes, flushes and closes `file`, stopping at the first failure. Returns empty on
// success, else the text for the log, with the error code in `cause`. The flush has to succeed
// before the caller renames the file into place, or the name could point at contents that never
// reached the disk.
std::string writeDurably(FileIo& io, const std::string& file, std::string_view data,
                         std::error_code& cause) {
    int fd = -1;
    if ((cause = io.create(file, fd))) {
        return describe("could not create " + file, cause);
    }
    OpenFile out(io, fd);
    if ((cause = out.write(data))) {
        return describe("could not write " + file, cause);
    }
    if ((cause = out.flush())) {
        return describe("could not flush " + file, cause);
    }
    if ((cause = out.close())) {
        return describe("could not close " + file, cause);
    }
    return {};
}

} // namespace

// The other two paths are built from the resolved `path_`, so it must be declared before them in
// the class. All three share a folder, which lets one lock and one folder flush cover the renames
// between them.
PreferenceStore::PreferenceStore(std::string path, FileIo& io)
    : path_(followLinks(path)), tmpPath_(path_ + ".tmp"), backupPath_(path_ + ".bak"), io_(io) {
    load();
}

void PreferenceStore::load() {
    Candidate main = inspect(io_, path_);
    const std::string name = "Preference file " + path_;
    // Nothing else is looked at or moved in this case; the non-empty refusal is what makes save()
    // fail from now on.
    if (main.foreign) {
        refusal_ = path_ + " is " + main.problem;
        logOnce(name + " is " + main.problem + ": it is left alone and this run saves nothing");
        return;
    }
    // What happened to <path>, then notes on the other files.
    std::string head;
    std::vector<std::string> notes;
    // A name taken by something not the store's is left out of loading altogether.
    const bool tmpForeign = io_.kind(tmpPath_) == FileKind::other;
    const bool backupForeign = io_.kind(backupPath_) == FileKind::other;
    if (tmpForeign) {
        refusal_ = notRegular(tmpPath_);
        notes.push_back(refusal_ + ": it is left alone and this run saves nothing");
    }
    if (backupForeign) {
        // Tells saveBlocker() that this has been reported, so the first save does not log it
        // again.
        backupNoted_ = true;
        notes.push_back(notRegular(backupPath_) +
                        ": it is left alone and saves go without a backup");
    }
    if (main.intact()) {
        entries_ = std::move(main.entries);
        if (!tmpForeign && io_.exists(tmpPath_)) {
            // An interrupted save that never replaced the file: it was never acknowledged.
            head = ": found " + tmpPath_ + " from an interrupted save";
            // Set aside rather than deleted. If the move fails it stays queued and save() tries it
            // again.
            moves_.push_back({tmpPath_, "stale"});
            runMoves(notes);
            notes.push_back("loaded " + path_);
        }
    } else {
        // A foreign temporary file is replaced by an empty candidate, so recover() sees it as
        // absent and queues no move for it.
        Candidate tmp = tmpForeign ? Candidate{} : inspect(io_, tmpPath_);
        // An intact temporary file is newer than the backup, so the backup is then not even read.
        Candidate backup = tmp.intact() || backupForeign ? Candidate{} : inspect(io_, backupPath_);
        if (main.exists || tmp.exists || backup.exists) {
            head = main.exists ? " is damaged (" + main.problem + ")" : " is missing";
            recover(main, tmp, backup, notes);
        }
    }
    if (const int removed = pruneAside()) {
        notes.push_back("removed " + std::to_string(removed) + " older set-aside files");
    }
    if (head.empty() && notes.empty()) {
        return; // intact, or a first run
    }
    std::string line = name + (head.empty() ? ":" : head);
    for (std::size_t i = 0; i < notes.size(); ++i) {
        // Gives "Preference file P is missing; loaded the backup P.bak" when there is a head, and
        // "Preference file P: first note; second note" when there is none.
        line += (i == 0 && head.empty() ? " " : "; ") + notes[i];
    }
    logOnce(line);
}

// <path> is damaged or missing: takes the interrupted save or the backup, and sets aside what
// is damaged.
void PreferenceStore::recover(const Candidate& main, Candidate& tmp, Candidate& backup,
                              std::vector<std::string>& notes) {
    // Queued first on purpose: a later move may rename another file onto `path_`, which would
    // overwrite the damaged one before it was set aside.
    if (main.exists) {
        moves_.push_back({path_, "damaged"});
    }
    std::string result;
    if (tmp.intact()) {
        // The save was interrupted between its renames; it had written everything.
        entries_ = std::move(tmp.entries);
        // An empty tag means the file is to be renamed to `path_` itself instead of to a set-aside
        // name.
        moves_.push_back({tmpPath_, ""});
        result = "loaded the interrupted save " + tmpPath_;
    } else {
        // Reached for a regular file that is too large, as load() has already sorted out the other
        // foreign kinds.
        if (tmp.foreign) {
            refusal_ = tmpPath_ + " is " + tmp.problem;
            notes.push_back(refusal_ + ": it is left alone and this run saves nothing");
        } else if (tmp.exists) {
            notes.push_back("the interrupted save " + tmpPath_ + " is incomplete (" + tmp.problem +
                            ")");
            moves_.push_back({tmpPath_, "damaged"});
        }
        if (backup.intact()) {
            entries_ = std::move(backup.entries);
            moves_.push_back({backupPath_, ""});
            result = "loaded the backup " + backupPath_;
        } else {
            if (backup.foreign) {
                notes.push_back("the backup " + backupPath_ + " is " + backup.problem +
                                "; it is left alone");
            } else if (backup.exists) {
                notes.push_back("the backup " + backupPath_ + " is damaged (" + backup.problem +
                                ")");
                moves_.push_back({backupPath_, "damaged"});
            }
            result = "starting with no preferences";
        }
    }
    // The entries are already in memory, so a move that fails here does not lose them; it waits in
    // `moves_` for the next save.
    runMoves(notes);
    notes.push_back(result);
}

// Runs the pending moves in order, noting the files moved aside. Stops at the first failure
// (noted last) and returns false; the rest stay pending, for save() to retry.
bool PreferenceStore::runMoves(std::vector<std::string>& notes) {
    bool ok = true;
    size_t done = 0;
    for (; done < moves_.size(); ++done) {
        const Move& move = moves_[done];
        // A skipped move counts as done, so it is dropped from the queue and not retried.
        if (io_.kind(move.from) != FileKind::regular) {
            continue; // someone else has dealt with it, or put something not ours there
        }
        // The name is chosen at the time of the move, so that it takes account of files set aside
        // just before.
        const std::string to = move.tag.empty() ? path_ : asideName(io_, move.from, move.tag);
        if (io_.kind(to) == FileKind::other) {
            notes.push_back("could not move " + move.from + " to " + to + ": " + notRegular(to));
            ok = false;
            break;
        }
        if (auto error = io_.rename(move.from, to)) {
            notes.push_back(describe("could not move " + move.from + " to " + to, error));
            ok = false;
            break;
        }
        if (!move.tag.empty()) {
            notes.push_back("moved " + move.from + " to " + to);
        }
    }
    if (done > 0) {
        io_.syncFolder(folder()); // only durability is at stake; save() syncs again
        pruneAside();
    }
    // Drops the finished moves only. After a failure at index 1 of 3, that move and the one behind
    // it remain, still in order.
    moves_.erase(moves_.begin(), moves_.begin() + static_cast<std::ptrdiff_t>(done));
    return ok;
}

// Returns why a store should not be opened at this path, or empty if it can be. It only looks and
// changes nothing. A missing file is fine, and so is an empty one or one cut off inside its
// header, which loading treats as damage to recover from.
std::string unusablePreferencePath(const std::string& path, FileIo& io) {
    if (io.kind(path + ".tmp") == FileKind::other) {
        return notRegular(path + ".tmp");
    }
    std::string data;
    const std::error_code error = io.readFile(path, data, kMaxPreferenceFileBytes);
    if (error == std::errc::no_such_file_or_directory) {
        return {};
    }
    if (isForeign(error)) {
        return path + " is " + error.message();
    }
    if (error) {
        return describe(path + " cannot be read", error);
    }
    if (!data.empty() && !hasPreferenceHeader(data)) {
        return path + " is not a preference file; it is left as it is";
    }
    return {};
}

std::string PreferenceStore::folder() const {
    std::string parent = std::filesystem::path(path_).parent_path().string();
    // A bare file name has no parent path; "." stands for the current folder so that locking and
    // listing have a name to work with.
    return parent.empty() ? "." : parent;
}

bool PreferenceStore::hasKey(std::string_view key) const {
    return entries_.contains(key);
}

// A key stored with another type gives the fallback; nothing is converted, so a float 3.0 is not
// returned as 3. The other getters work the same way.
std::int32_t PreferenceStore::getInt(std::string_view key, std::int32_t fallback) const {
    auto it = entries_.find(key);
    const auto* value = it == entries_.end() ? nullptr : std::get_if<std::int32_t>(&it->second);
    return value ? *value : fallback;
}

float PreferenceStore::getFloat(std::string_view key, float fallback) const {
    auto it = entries_.find(key);
    const auto* value = it == entries_.end() ? nullptr : std::get_if<float>(&it->second);
    return value ? *value : fallback;
}

std::string PreferenceStore::getString(std::string_view key, std::string_view fallback) const {
    auto it = entries_.find(key);
    const auto* value = it == entries_.end() ? nullptr : std::get_if<std::string>(&it->second);
    return value ? *value : std::string(fallback);
}

// Marks the key as changed even if the value is the same, because the mark is what lets this run's
// value win over the disk's in mergeWithDisk(). The old type may be replaced by another.
void PreferenceStore::set(std::string_view key, Value value) {
    unsaved_ = true;
    if (!changed_.contains(key)) {
        changed_.emplace(key);
    }
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second = std::move(value);
    } else {
        entries_.emplace(std::string(key), std::move(value));
    }
}

void PreferenceStore::setInt(std::string_view key, std::int32_t value) {
    set(key, value);
}

void PreferenceStore::setFloat(std::string_view key, float value) {
    set(key, value);
}

void PreferenceStore::setString(std::string_view key, std::string_view value) {
    set(key, std::string(value));
}

void PreferenceStore::deleteKey(std::string_view key) {
    if (auto it = entries_.find(key); it != entries_.end()) {
        entries_.erase(it);
        unsaved_ = true;
        // Without this mark the next merge would find the key on disk and bring it back.
        changed_.emplace(key);
    }
}

void PreferenceStore::deleteAll() {
    unsaved_ = unsaved_ || !entries_.empty();
    entries_.clear();
    changed_.clear();
    // Makes mergeWithDisk() do nothing until a save succeeds, so that the deleted entries do not
    // return from the file. The individual marks are not needed meanwhile.
    cleared_ = true;
}

void PreferenceStore::mergeWithDisk() {
    if (cleared_) {
        return;
    }
    Candidate disk = inspect(io_, path_);
    if (!disk.intact()) {
        return; // nothing another game wrote that could be read: this run's memory is the truth
    }
    int taken = 0;
    // Settles one key; a null pointer means that side lacks it. The merge rule is asked first,
    // even for changed keys. If it gives no answer, a key changed in this run keeps our state,
    // including its absence, and any other key takes the disk's. With 5 here and 7 on disk, an
    // unchanged key becomes 7 and a changed one stays 5.
    const auto merge = [&](const std::string& key, const Value* theirs) {
        auto it = entries_.find(key);
        const Value* ours = it == entries_.end() ? nullptr : &it->second;
        std::optional<Value> merged;
        if (mergeRule_) {
            merged = mergeRule_(key, ours, theirs);
        }
        const bool keepOurs = !merged && changed_.contains(key);
        if (keepOurs) {
            return;
        }
        const Value* result = merged ? &*merged : theirs;
        if (result == nullptr) {
            // The disk no longer has a key this run did not change, so it was deleted there and
            // goes here too.
            if (ours != nullptr) {
                entries_.erase(it);
                ++taken;
            }
        } else if (ours == nullptr) {
            entries_.emplace(key, *result);
            ++taken;
        } else if (!sameValue(*ours, *result)) {
            it->second = *result;
            ++taken;
        }
    };
    for (const auto& [key, value] : disk.entries) {
        merge(key, &value);
    }
    // The keys are copied out first because merge() may erase from `entries_`, which would
    // invalidate the iterator of a loop running over it.
    std::vector<std::string> onlyOurs;
    for (const auto& [key, value] : entries_) {
        if (!disk.entries.contains(key)) {
            onlyOurs.push_back(key);
        }
    }
    for (const std::string& key : onlyOurs) {
        merge(key, nullptr);
    }
    if (taken > 0) {
        log("Preferences: took " + std::to_string(taken) + " values another game saved to " +
            path_ + " since this one last did");
    }
}

// Returns false so that save() can report the cause and leave in one statement.
bool PreferenceStore::failed(std::error_code cause) {
    if (outcomeHook_) {
        outcomeHook_(cause);
    }
    return false;
}

bool PreferenceStore::save() {
    // Checked before anything is read or written, so a refused store does not touch the folder.
    if (!refusal_.empty()) {
        return failed(make_error_code(FileError::notRegular)); // loading logged why, once
    }
    bool withBackup = true;
    if (std::string blocker = saveBlocker(withBackup); !blocker.empty()) {
        logOnce("Could not save preferences to " + path_ + ": " + blocker);
        return failed(make_error_code(FileError::notRegular));
    }
    // Held to the end of the function, so that another store taking the same lock cannot save
    // between our reading the file in the merge and our replacing it.
    const HeldLock lock(io_, folder());
    mergeWithDisk();
    std::vector<std::string> notes;
    std::string problem;
    cause_.clear();
    // The moves must be finished before writing: saveFile() renames the current main file over the
    // backup, and a damaged one still in place would destroy the good copy.
    if (!runMoves(notes)) {
        problem = notes.back();
    } else {
        try {
            problem = saveFile(encodePreferences(entries_), withBackup);
        } catch (const std::exception& e) {
            problem = std::string("could not encode them: ") + e.what();
            // Anything thrown while encoding or saving is reported with this code; the text
            // carries the actual message.
            cause_ = std::make_error_code(std::errc::not_enough_memory);
        }
    }
    if (problem.empty()) {
        // Reset only on success. After a failure the marks stay, so a retry still knows which keys
        // are this run's own.
        unsaved_ = false;
        changed_.clear();
        cleared_ = false;
        if (outcomeHook_) {
            outcomeHook_({});
        }
        if (savedHook_) {
            savedHook_();
        }
        return true;
    }
    // Forgetting the last line lets a blocker already logged before this failure be logged again,
    // should it return.
    lastLogged_.clear();
    log("Could not save preferences to " + path_ + ": " + problem);
    // A failed move leaves `cause_` empty, so a general input/output error is reported for it.
    return failed(cause_ ? cause_ : std::make_error_code(std::errc::io_error));
}

// The names are looked at before every save: something not the store's may have taken one
// since the last.
std::string PreferenceStore::saveBlocker(bool& withBackup) {
    for (const std::string* file : {&path_, &tmpPath_}) {
        if (io_.kind(*file) == FileKind::other) {
            return notRegular(*file) + ", which is left alone";
        }
    }
    withBackup = io_.kind(backupPath_) != FileKind::other;
    // A usable backup path clears the flag, so that a later obstruction is logged anew; one that
    // persists from save to save is logged once.
    if (withBackup || backupNoted_) {
        backupNoted_ = !withBackup;
    } else {
        backupNoted_ = true;
        log("Preferences saved to " + path_ + " go without a backup: " + notRegular(backupPath_) +
            ", which is left alone");
    }
    return {};
}

void PreferenceStore::logOnce(const std::string& line) {
    // Only a repeat of the line logged last is held back; a different line in between lets it
    // through again.
    if (line != lastLogged_) {
        lastLogged_ = line;
        log(line);
    }
}

// Keeps the newest kKeptAsideFiles files for each pair of file and tag, and returns how many older
// ones were removed. A folder that cannot be listed simply means none.
int PreferenceStore::pruneAside() {
    std::vector<std::string> names;
    const std::string dir = folder();
    if (io_.listFolder(dir, names)) {
        return 0;
    }
    int removed = 0;
    for (const std::string* file : {&path_, &tmpPath_, &backupPath_}) {
        const std::string base = std::filesystem::path(*file).filename().string();
        for (const char* tag : {"damaged", "stale"}) {
            const std::string prefix = base + "." + tag + "-";
            std::vector<std::pair<std::pair<std::string, long>, const std::string*>> aside;
            for (const std::string& name : names) {
                std::pair<std::string, long> order;
                if (name.starts_with(prefix) &&
                    asideOrder(std::string_view(name).substr(prefix.size()), order)) {
                    aside.emplace_back(std::move(order), &name);
                }
            }
            if (aside.size() <= kKeptAsideFiles) {
                continue;
            }
            std::sort(aside.begin(), aside.end(), [](const auto& a, const auto& b) {
                // Stamps have a fixed width, so comparing them as text gives their order in time;
                // the number decides within one second, and names without a stamp count as oldest.
                return a.first > b.first; // newest first
            });
            for (std::size_t i = kKeptAsideFiles; i < aside.size(); ++i) {
                const std::string full = dir + "/" + *aside[i].second;
                // remove() returns an error code, so the negation means it succeeded. Names made
                // by someone else can match, hence the check for a regular file.
                if (io_.kind(full) == FileKind::regular && !io_.remove(full)) {
                    ++removed;
                }
            }
        }
    }
    return removed;
}

// Empty on success. On failure the files are put back as they were, so that a load still
// finds the previous contents (and not the new ones, which were never acknowledged).
std::string PreferenceStore::saveFile(const std::string& data, bool withBackup) {
    // The new contents are complete under the temporary name before the current file is touched,
    // so a failure up to here costs nothing but that temporary file.
    std::string problem = writeDurably(io_, tmpPath_, data, cause_);
    if (!problem.empty()) {
        io_.remove(tmpPath_);
        return problem;
    }
    // Without a backup the new file replaces the old in one rename; should the folder's flush
    // fail after it, there is no previous file to put back.
    const bool hadFile = withBackup && io_.exists(path_);
    if (hadFile) {
        // From here until the next rename there is no main file. If the run ends in between,
        // load() finds it missing and takes the complete temporary file.
        if (auto error = io_.rename(path_, backupPath_)) {
            cause_ = error;
            io_.remove(tmpPath_);
            return describe("could not rename " + path_ + " to " + backupPath_, error);
        }
    }
    if (auto error = io_.rename(tmpPath_, path_)) {
        cause_ = error;
        problem = describe("could not rename " + tmpPath_ + " to " + path_, error);
        // Remove first: a lone complete temporary file would load as an interrupted save.
        if (auto undo = io_.remove(tmpPath_)) {
            problem += describe("; could not remove " + tmpPath_, undo);
        }
        if (hadFile) {
            if (auto undo = io_.rename(backupPath_, path_)) {
                problem += describe("; could not put back " + path_, undo);
            }
        }
        return problem;
    }
    // The renames are not sure to survive a power cut until the folder itself is flushed, so
    // success is not reported before this.
    if (auto error = io_.syncFolder(folder())) {
        cause_ = error;
        problem = describe("could not flush the folder " + folder(), error);
        if (!withBackup) {
            return problem;
        }
        // With no earlier file to restore, the new one is removed instead, so that the next load
        // does not find contents whose save was reported as failed.
        auto undo = hadFile ? io_.rename(backupPath_, path_) : io_.remove(path_);
        if (undo) {
            problem += describe("; could not put back the previous " + path_, undo);
        }
        return problem;
    }
    return {};
}

} // namespace rt
