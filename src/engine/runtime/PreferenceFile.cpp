/*
 * Turns a set of preferences into the bytes of a file and back, refusing bytes that do not match
 * their header. Encoding writes the entries as JSON text and then seals that text with its length
 * and checksum. Decoding goes the other way: the header is parsed first, then length and checksum
 * are compared, and only then is the JSON read, entry by entry. Problems travel up as text, where
 * an empty string means success, and the public decoder drops entries gathered before a fault.
 */
#include "runtime/PreferenceFile.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

namespace rt {

namespace {

// A float's bit pattern and back (what std::bit_cast does, where the library lacks it).
std::uint32_t floatBits(float f) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

float floatFromBits(std::uint32_t bits) {
    float f = 0.0f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

using json = nlohmann::json;
using Entries = PreferenceEntries;
using Value = PreferenceValue;

// The header line: this, the body's length in decimal, a space, its CRC-32 in 8 hex digits.
constexpr std::string_view kMagic = "OrchardPrefs 1 ";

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
        // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII
        // characters.
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            // The second byte's range is narrowed here: after 0xE0 it starts at 0xA0, or the form
            // would be overlong, and after 0xED it ends at 0x9F, which shuts out the surrogates.
            low = c == 0xE0 ? 0xA0 : low;
            high = c == 0xED ? 0x9F : high;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            // After 0xF0 anything below 0x90 would be overlong; after 0xF4 anything above 0x8F
            // would pass U+10FFFF.
            low = c == 0xF0 ? 0x90 : low;
            high = c == 0xF4 ? 0x8F : high;
        } else {
            return false;
        }
        // Must come before the reads below, which would otherwise run past the end on a sequence
        // cut short.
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

// Returns false for an odd length or a character that is not a hex digit; `bytes` may then hold
// the part decoded so far.
bool fromHex(std::string_view hex, std::string& bytes) {
    if (hex.size() % 2 != 0) {
        return false;
    }
    bytes.clear();
    bytes.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        unsigned value = 0;
        auto [end, error] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
        // from_chars stops quietly at the first bad character, so "1g" yields 1 without an error;
        // checking the end catches it.
        if (error != std::errc() || end != hex.data() + i + 2) {
            return false;
        }
        bytes += static_cast<char>(value);
    }
    return true;
}

// The member's name tells readText() which form was used, so text that merely looks like hex is
// never decoded by mistake.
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
            // Stored as an integer so that NaNs, infinities and negative zero survive; 1.0f is
            // written as 1065353216.
            entry["floatBits"] = floatBits(*f);
        } else {
            putText(entry, "string", "stringHex", std::get<std::string>(value));
        }
        // A size of 1 means only the opening bracket is there, so the first entry gets no comma
        // before it.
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
        // The parser stores non-negative integers as unsigned, so 5 comes through here and -5
        // through the signed branch below. The unsigned test must come first, since
        // is_number_integer() is true for both.
        if (it->is_number_unsigned()) {
            auto u = it->get<std::uint64_t>();
            value = static_cast<std::int32_t>(u);
            // The value is assigned before its range is known; a false result tells decodeBody()
            // to reject it. 2147483647 passes and 2147483648 does not.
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
        value = floatFromBits(static_cast<std::uint32_t>(it->get<std::uint64_t>()));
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
    // The last argument turns parse exceptions off; bad syntax gives a discarded value instead.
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
        // Caught here rather than by the parser, because one key can appear in two entries, or
        // once as "key" and once as "keyHex".
        if (!entries.emplace(std::move(key), std::move(value)).second) {
            return "a key appears twice";
        }
    }
    return {};
}

// Empty on success, else what is wrong with the file (and `entries` may hold a part of it).
std::string decodeFile(std::string_view file, Entries& entries) {
    if (file.empty()) {
        return "empty";
    }
    if (!file.starts_with(kMagic)) {
        // A file that is itself a beginning of the magic, such as "Orch", was cut off; anything
        // else is another kind of file.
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
    // Nine characters must remain after the length: the space and eight hex digits, as in "120
    // 0a1b2c3d". Testing the count first also keeps *lengthEnd inside the header.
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
    // The JSON library and the containers can still throw, for instance when memory runs out; that
    // becomes a problem text too.
    try {
        return decodeBody(body, entries);
    } catch (const std::exception& e) {
        entries.clear();
        return std::string("unreadable: ") + e.what();
    }
}

} // namespace

std::uint32_t crc32(std::string_view data) {
    // Built once, on the first call. Each slot holds the effect of one byte value after eight
    // shifts of the reflected CRC-32 polynomial, so the loop below handles a byte per step.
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

std::string encodePreferences(const PreferenceEntries& entries) {
    return sealPreferenceBody(encodeBody(entries));
}

DecodedPreferences decodePreferences(std::string_view file) {
    DecodedPreferences decoded;
    decoded.problem = decodeFile(file, decoded.entries);
    // A fault in a late entry leaves the earlier ones in the map; clearing them keeps the rule
    // that entries are empty unless intact.
    if (!decoded.intact()) {
        decoded.entries.clear();
    }
    return decoded;
}

bool hasPreferenceHeader(std::string_view file) {
    return !file.empty() && (file.starts_with(kMagic) || kMagic.starts_with(file));
}

std::string sealPreferenceBody(std::string_view body) {
    // Eight hex digits and the terminating null. The zero padding matters, since decodeFile()
    // insists on eight digits.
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

bool sameValue(const PreferenceValue& a, const PreferenceValue& b) {
    if (a.index() != b.index()) {
        return false;
    }
    if (const auto* f = std::get_if<float>(&a)) {
        // With == a NaN would differ from itself and 0.0f would equal -0.0f; comparing bits avoids
        // both.
        return floatBits(*f) == floatBits(std::get<float>(b));
    }
    return a == b;
}

bool samePreferences(const PreferenceEntries& a, const PreferenceEntries& b) {
    auto same = [](const auto& x, const auto& y) {
        return x.first == y.first && sameValue(x.second, y.second);
    };
    // The sizes are compared first because std::equal walks `b` for as many entries as `a` has.
    // Both maps are sorted by key, so equal sets line up pair by pair.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), same);
}

} // namespace rt
