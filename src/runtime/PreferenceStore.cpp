/*
 * Keeps preferences in memory as typed entries and saves them so that an interruption still leaves
 * a loadable copy on disk. Loading prefers the main file, then a complete temporary file from an
 * interrupted save, then the backup, and queues renames in moves_ that put the chosen file in
 * place and set damaged or stale ones aside. Saving finishes those renames first, then writes the
 * temporary file, turns the main file into the backup, gives the temporary file the main name and
 * syncs the folder. Getters and setters work on the entries alone, with unsaved_ marking changes.
 */
#include "runtime/PreferenceStore.h"

#include "runtime/Log.h"

#include <ctime>
#include <filesystem>
#include <utility>

namespace rt {

namespace {

using Entries = PreferenceStore::Entries;

// What inspect() found at one path. The problem is empty for a missing file too, so intact() also
// has to ask whether the file exists.
struct Candidate {
    bool exists = false;
    std::string problem;
    Entries entries;

    bool intact() const { return exists && problem.empty(); }
};

Candidate inspect(FileIo& io, const std::string& file) {
    Candidate candidate;
    std::string data;
    std::error_code error = io.readFile(file, data);
    // Only a missing file counts as absent. Another read error, such as denied permission, makes
    // the file exist with a problem, so load() treats it as damaged.
    if (error == std::errc::no_such_file_or_directory) {
        return candidate;
    }
    candidate.exists = true;
    if (error) {
        candidate.problem = "could not be read: " + error.message();
        return candidate;
    }
    DecodedPreferences decoded = decodePreferences(data);
    candidate.problem = std::move(decoded.problem);
    candidate.entries = std::move(decoded.entries);
    return candidate;
}

std::string describe(std::string_view what, std::error_code error) {
    return std::string(what) + " (" + error.message() + ")";
}

// "<file>.<tag>-<local time>", with a number added if that name is taken.
std::string asideName(FileIo& io, const std::string& file, const std::string& tag) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    char stamp[32] = "";
    // Without a local time the stamp stays empty, and the number below still keeps the name
    // unique.
    if (localtime_r(&now, &local)) {
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    }
    const std::string base = file + "." + tag + "-" + stamp;
    std::string name = base;
    // Counting starts at 2: the second file set aside within the same second ends in "-2", the
    // third in "-3".
    for (int n = 2; io.exists(name); ++n) {
        name = base + "-" + std::to_string(n);
    }
    return name;
}

std::string writeDurably(FileIo& io, const std::string& file, std::string_view data) {
    int fd = -1;
    if (auto error = io.create(file, fd)) {
        return describe("could not create " + file, error);
    }
    // From here on, an early return closes the descriptor through the destructor of OpenFile.
    OpenFile out(io, fd);
    if (auto error = out.write(data)) {
        return describe("could not write " + file, error);
    }
    // The data must be on disk before the caller renames the file; otherwise a crash could keep
    // the new name but lose the contents.
    if (auto error = out.flush()) {
        return describe("could not flush " + file, error);
    }
    // Closed explicitly because close can report an error too, and the destructor would drop it.
    if (auto error = out.close()) {
        return describe("could not close " + file, error);
    }
    return {};
}

} // namespace

PreferenceStore::PreferenceStore(std::string path, FileIo& io)
    : path_(std::move(path)), tmpPath_(path_ + ".tmp"), backupPath_(path_ + ".bak"), io_(io) {
    load();
}

void PreferenceStore::load() {
    Candidate main = inspect(io_, path_);
    std::string line = "Preference file " + path_;
    std::vector<std::string> notes;
    if (main.intact()) {
        entries_ = std::move(main.entries);
        if (!io_.exists(tmpPath_)) {
            return;
        }
        // An interrupted save that never replaced the file: it was never acknowledged.
        line += ": found " + tmpPath_ + " from an interrupted save";
        moves_.push_back({tmpPath_, "stale"});
        runMoves(notes);
        notes.push_back("loaded " + path_);
    } else {
        Candidate tmp = inspect(io_, tmpPath_);
        // The backup is read only if the temporary file is unusable. The placeholder says it does
        // not exist, which cannot pass for a first run because an intact temporary file does.
        Candidate backup = tmp.intact() ? Candidate{} : inspect(io_, backupPath_);
        if (!main.exists && !tmp.exists && !backup.exists) {
            return; // first run
        }
        if (main.exists) {
            line += " is damaged (" + main.problem + ")";
            // Queued before the move that fills path_, since that rename would otherwise replace
            // the damaged file instead of preserving it.
            moves_.push_back({path_, "damaged"});
        } else {
            line += " is missing";
        }
        std::string result;
        if (tmp.intact()) {
            // The save was interrupted between its renames; it had written everything.
            entries_ = std::move(tmp.entries);
            moves_.push_back({tmpPath_, ""});
            result = "loaded the interrupted save " + tmpPath_;
        } else {
            if (tmp.exists) {
                notes.push_back("the interrupted save " + tmpPath_ + " is incomplete (" +
                                tmp.problem + ")");
                moves_.push_back({tmpPath_, "damaged"});
            }
            if (backup.intact()) {
                entries_ = std::move(backup.entries);
                moves_.push_back({backupPath_, ""});
                result = "loaded the backup " + backupPath_;
            } else {
                if (backup.exists) {
                    notes.push_back("the backup " + backupPath_ + " is damaged (" + backup.problem +
                                    ")");
                    moves_.push_back({backupPath_, "damaged"});
                }
                // The entries are left empty here, and the unusable files are only renamed, not
                // deleted.
                result = "starting with no preferences";
            }
        }
        runMoves(notes);
        notes.push_back(result);
    }
    for (const auto& note : notes) {
        line += "; " + note;
    }
    log(line);
}

// Runs the pending moves in order, noting the files moved aside. Stops at the first failure
// (noted last) and returns false; the rest stay pending, for save() to retry.
bool PreferenceStore::runMoves(std::vector<std::string>& notes) {
    bool ok = true;
    size_t done = 0;
    for (; done < moves_.size(); ++done) {
        const Move& move = moves_[done];
        if (!io_.exists(move.from)) {
            continue; // someone else has dealt with it
        }
        // An empty tag means the file becomes the main one; a tag means it is set aside under a
        // name that is still free.
        const std::string to = move.tag.empty() ? path_ : asideName(io_, move.from, move.tag);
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
    }
    // Here done counts the moves finished or skipped. If the second of three fails, done is 1: the
    // first is dropped, and the failed one stays at the front for the next try.
    moves_.erase(moves_.begin(), moves_.begin() + static_cast<std::ptrdiff_t>(done));
    return ok;
}

std::string PreferenceStore::folder() const {
    std::string parent = std::filesystem::path(path_).parent_path().string();
    // A bare file name has no parent path, and its folder is then the current one.
    return parent.empty() ? "." : parent;
}

bool PreferenceStore::hasKey(std::string_view key) const {
    return entries_.contains(key);
}

std::int32_t PreferenceStore::getInt(std::string_view key, std::int32_t fallback) const {
    auto it = entries_.find(key);
    // get_if gives null when the entry holds another type, so a value stored as a float yields the
    // fallback here and is not converted. The other getters work the same way.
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

void PreferenceStore::set(std::string_view key, Value value) {
    unsaved_ = true;
    // Searching first lets an existing key take the new value, even of another type, without
    // building a new key string.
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
    // Deleting a key that is not there changes nothing, so it does not mark the store as unsaved.
    if (auto it = entries_.find(key); it != entries_.end()) {
        entries_.erase(it);
        unsaved_ = true;
    }
}

void PreferenceStore::deleteAll() {
    // Worked out before clear(), while the entries can still tell whether anything is being
    // dropped. Earlier unsaved changes stay marked.
    unsaved_ = unsaved_ || !entries_.empty();
    entries_.clear();
}

bool PreferenceStore::save() {
    std::vector<std::string> notes;
    std::string problem;
    // The moves left from loading must succeed first. If a damaged file still sat at path_,
    // saveFile() would rename it over the backup, which may be the only good copy. The last note
    // names the failure.
    if (!runMoves(notes)) {
        problem = notes.back();
    } else {
        try {
            // Encoding finishes before saveFile() is entered, so if it throws, no file has been
            // touched.
            problem = saveFile(encodePreferences(entries_));
        } catch (const std::exception& e) {
            problem = std::string("could not encode them: ") + e.what();
        }
    }
    // Success alone clears unsaved_ and runs the hook; after a failure the changes still count as
    // unsaved.
    if (problem.empty()) {
        unsaved_ = false;
        if (savedHook_) {
            savedHook_();
        }
        return true;
    }
    log("Could not save preferences to " + path_ + ": " + problem);
    return false;
}

// Empty on success. On failure the files are put back as they were, so that a load still
// finds the previous contents (and not the new ones, which were never acknowledged).
std::string PreferenceStore::saveFile(const std::string& data) {
    // The new contents are complete on disk before path_ is touched, so a failure up to here costs
    // only the temporary file.
    std::string problem = writeDurably(io_, tmpPath_, data);
    if (!problem.empty()) {
        io_.remove(tmpPath_);
        return problem;
    }
    // Remembered for the undo steps: with no previous file there is no backup of it to put back,
    // and a leftover backup must not be mistaken for one.
    const bool hadFile = io_.exists(path_);
    if (hadFile) {
        if (auto error = io_.rename(path_, backupPath_)) {
            io_.remove(tmpPath_);
            return describe("could not rename " + path_ + " to " + backupPath_, error);
        }
    }
    // Between the two renames nothing is at path_. After a crash at this point, load() finds the
    // complete temporary file and takes it ahead of the backup.
    if (auto error = io_.rename(tmpPath_, path_)) {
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
    // Until the folder is synced, a crash could still undo the renames, so the save is not
    // reported as done before this succeeds.
    if (auto error = io_.syncFolder(folder())) {
        problem = describe("could not flush the folder " + folder(), error);
        // Renaming the backup over path_ replaces the new contents in one step. After a first save
        // the new file is removed instead, which leaves path_ empty as before.
        auto undo = hadFile ? io_.rename(backupPath_, path_) : io_.remove(path_);
        if (undo) {
            problem += describe("; could not put back the previous " + path_, undo);
        }
        return problem;
    }
    return {};
}

} // namespace rt
