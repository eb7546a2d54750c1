#include "runtime/PreferenceStore.h"

#include "runtime/Log.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

namespace rt {

namespace {

using json = nlohmann::json;
using Entries = PreferenceStore::Entries;
using Value = PreferenceStore::Value;

// The header line: this, the body's length in decimal, a space, its CRC-32 in 8 hex digits.
constexpr std::string_view kMagic = "OrchardPrefs 1 ";

std::uint32_t crc32(std::string_view data) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int bit = 0; bit < 8; ++bit) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char byte : data) {
        c = table[(c ^ byte) & 0xFFu] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFu;
}

// Strict UTF-8 (no overlong forms, surrogates or code points past U+10FFFF): exactly what the
// JSON writer accepts. Anything else is stored as hex.
bool isUtf8(std::string_view s) {
    const size_t n = s.size();
    size_t i = 0;
    while (i < n) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            low = c == 0xE0 ? 0xA0 : low;
            high = c == 0xED ? 0x9F : high;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            low = c == 0xF0 ? 0x90 : low;
            high = c == 0xF4 ? 0x8F : high;
        } else {
            return false;
        }
        if (n - i < length) {
            return false;
        }
        const auto second = static_cast<unsigned char>(s[i + 1]);
        if (second < low || second > high) {
            return false;
        }
        for (size_t k = 2; k < length; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

std::string toHex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (unsigned char byte : bytes) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0x0F];
    }
    return hex;
}

bool fromHex(std::string_view hex, std::string& bytes) {
    if (hex.size() % 2 != 0) {
        return false;
    }
    bytes.clear();
    bytes.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        unsigned value = 0;
        auto [end, error] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
        if (error != std::errc() || end != hex.data() + i + 2) {
            return false;
        }
        bytes += static_cast<char>(value);
    }
    return true;
}

void putText(json& entry, const char* textName, const char* hexName, const std::string& text) {
    if (isUtf8(text)) {
        entry[textName] = text;
    } else {
        entry[hexName] = toHex(text);
    }
}

// One entry per line, which keeps the file readable when someone has to look at it.
std::string encodeBody(const Entries& entries) {
    std::string body = "[";
    for (const auto& [key, value] : entries) {
        json entry = json::object();
        putText(entry, "key", "keyHex", key);
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            entry["int"] = *i;
        } else if (const auto* f = std::get_if<float>(&value)) {
            entry["floatBits"] = std::bit_cast<std::uint32_t>(*f);
        } else {
            putText(entry, "string", "stringHex", std::get<std::string>(value));
        }
        body += body.size() == 1 ? "\n" : ",\n";
        body += entry.dump();
    }
    body += "\n]\n";
    return body;
}

bool readText(const json& entry, const char* textName, const char* hexName, std::string& out) {
    if (auto it = entry.find(textName); it != entry.end()) {
        if (!it->is_string()) {
            return false;
        }
        out = it->get<std::string>();
        return true;
    }
    auto it = entry.find(hexName);
    return it != entry.end() && it->is_string() && fromHex(it->get_ref<const std::string&>(), out);
}

bool readValue(const json& entry, Value& value) {
    if (auto it = entry.find("int"); it != entry.end()) {
        if (it->is_number_unsigned()) {
            auto u = it->get<std::uint64_t>();
            value = static_cast<std::int32_t>(u);
            return u <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
        }
        if (!it->is_number_integer()) {
            return false;
        }
        auto i = it->get<std::int64_t>();
        value = static_cast<std::int32_t>(i);
        return i >= std::numeric_limits<std::int32_t>::min() &&
               i <= std::numeric_limits<std::int32_t>::max();
    }
    if (auto it = entry.find("floatBits"); it != entry.end()) {
        if (!it->is_number_unsigned() || it->get<std::uint64_t>() > 0xFFFFFFFFu) {
            return false;
        }
        value = std::bit_cast<float>(static_cast<std::uint32_t>(it->get<std::uint64_t>()));
        return true;
    }
    std::string text;
    if (!readText(entry, "string", "stringHex", text)) {
        return false;
    }
    value = std::move(text);
    return true;
}

// Empty on success, else what is wrong with the body.
std::string decodeBody(std::string_view body, Entries& entries) {
    json doc = json::parse(body.begin(), body.end(), nullptr, false);
    if (doc.is_discarded()) {
        return "not valid JSON";
    }
    if (!doc.is_array()) {
        return "not a list of entries";
    }
    for (const json& entry : doc) {
        std::string key;
        Value value;
        // A key member and a value member, nothing else.
        if (!entry.is_object() || entry.size() != 2 || !readText(entry, "key", "keyHex", key) ||
            !readValue(entry, value)) {
            return "an entry is malformed";
        }
        if (!entries.emplace(std::move(key), std::move(value)).second) {
            return "a key appears twice";
        }
    }
    return {};
}

// Empty on success, else what is wrong with the file.
std::string decodeFile(std::string_view file, Entries& entries) {
    if (file.empty()) {
        return "empty";
    }
    if (!file.starts_with(kMagic)) {
        return kMagic.starts_with(file) ? "truncated" : "not a preference file";
    }
    std::string_view rest = file.substr(kMagic.size());
    size_t newline = rest.find('\n');
    if (newline == std::string_view::npos) {
        return "truncated";
    }
    std::string_view header = rest.substr(0, newline);
    std::string_view body = rest.substr(newline + 1);
    const char* headerEnd = header.data() + header.size();
    std::uint64_t length = 0;
    std::uint32_t checksum = 0;
    auto [lengthEnd, lengthError] = std::from_chars(header.data(), headerEnd, length);
    if (lengthError != std::errc() || headerEnd - lengthEnd != 9 || *lengthEnd != ' ') {
        return "its header is garbled";
    }
    auto [crcEnd, crcError] = std::from_chars(lengthEnd + 1, headerEnd, checksum, 16);
    if (crcError != std::errc() || crcEnd != headerEnd) {
        return "its header is garbled";
    }
    if (body.size() < length) {
        return "truncated";
    }
    if (body.size() > length) {
        return "longer than its header says";
    }
    if (crc32(body) != checksum) {
        return "checksum mismatch";
    }
    try {
        return decodeBody(body, entries);
    } catch (const std::exception& e) {
        entries.clear();
        return std::string("unreadable: ") + e.what();
    }
}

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
    if (error == std::errc::no_such_file_or_directory) {
        return candidate;
    }
    candidate.exists = true;
    candidate.problem =
        error ? "could not be read: " + error.message() : decodeFile(data, candidate.entries);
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
    if (localtime_r(&now, &local)) {
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    }
    const std::string base = file + "." + tag + "-" + stamp;
    std::string name = base;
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
    OpenFile out(io, fd);
    if (auto error = out.write(data)) {
        return describe("could not write " + file, error);
    }
    if (auto error = out.flush()) {
        return describe("could not flush " + file, error);
    }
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
        Candidate backup = tmp.intact() ? Candidate{} : inspect(io_, backupPath_);
        if (!main.exists && !tmp.exists && !backup.exists) {
            return; // first run
        }
        if (main.exists) {
            line += " is damaged (" + main.problem + ")";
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
    moves_.erase(moves_.begin(), moves_.begin() + static_cast<std::ptrdiff_t>(done));
    return ok;
}

std::string PreferenceStore::folder() const {
    std::string parent = std::filesystem::path(path_).parent_path().string();
    return parent.empty() ? "." : parent;
}

bool PreferenceStore::hasKey(std::string_view key) const {
    return entries_.contains(key);
}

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

void PreferenceStore::set(std::string_view key, Value value) {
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
    }
}

void PreferenceStore::deleteAll() {
    entries_.clear();
}

bool PreferenceStore::save() {
    std::vector<std::string> notes;
    std::string problem;
    if (!runMoves(notes)) {
        problem = notes.back();
    } else {
        try {
            problem = saveFile(sealPreferenceBody(encodeBody(entries_)));
        } catch (const std::exception& e) {
            problem = std::string("could not encode them: ") + e.what();
        }
    }
    if (problem.empty()) {
        return true;
    }
    log("Could not save preferences to " + path_ + ": " + problem);
    return false;
}

// Empty on success. On failure the files are put back as they were, so that a load still
// finds the previous contents (and not the new ones, which were never acknowledged).
std::string PreferenceStore::saveFile(const std::string& data) {
    std::string problem = writeDurably(io_, tmpPath_, data);
    if (!problem.empty()) {
        io_.remove(tmpPath_);
        return problem;
    }
    const bool hadFile = io_.exists(path_);
    if (hadFile) {
        if (auto error = io_.rename(path_, backupPath_)) {
            io_.remove(tmpPath_);
            return describe("could not rename " + path_ + " to " + backupPath_, error);
        }
    }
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
    if (auto error = io_.syncFolder(folder())) {
        problem = describe("could not flush the folder " + folder(), error);
        auto undo = hadFile ? io_.rename(backupPath_, path_) : io_.remove(path_);
        if (undo) {
            problem += describe("; could not put back the previous " + path_, undo);
        }
        return problem;
    }
    return {};
}

bool samePreferences(const PreferenceStore::Entries& a, const PreferenceStore::Entries& b) {
    auto same = [](const auto& x, const auto& y) {
        if (x.first != y.first || x.second.index() != y.second.index()) {
            return false;
        }
        if (const auto* f = std::get_if<float>(&x.second)) {
            return std::bit_cast<std::uint32_t>(*f) ==
                   std::bit_cast<std::uint32_t>(std::get<float>(y.second));
        }
        return x.second == y.second;
    };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), same);
}

std::string sealPreferenceBody(std::string_view body) {
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08x", crc32(body));
    std::string file(kMagic);
    file += std::to_string(body.size());
    file += ' ';
    file += crc;
    file += '\n';
    file += body;
    return file;
}

} // namespace rt
