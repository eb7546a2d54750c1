// The preference file format: the bytes that hold a set of preferences, and their checks.
//
// A file is a header line, "OrchardPrefs 1 <body length in decimal> <CRC-32 of the body in 8
// hex digits>", then the body, so that truncation and garbling are noticed. The body is a JSON
// list with one entry per line, each an object with exactly two members: the key ("key", or
// "keyHex" when it is not UTF-8) and the value ("int"; "floatBits", the float's bit pattern;
// or "string", or "stringHex" when it is not UTF-8). Every value comes back exactly.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace rt {

using PreferenceValue = std::variant<std::int32_t, float, std::string>;
using PreferenceEntries = std::map<std::string, PreferenceValue, std::less<>>;

// The whole file for these entries. May throw (out of memory, or the JSON writer).
std::string encodePreferences(const PreferenceEntries& entries);

struct DecodedPreferences {
    PreferenceEntries entries; // empty unless intact
    std::string problem;       // empty if intact, else what is wrong with the bytes

    bool intact() const { return problem.empty(); }
};

// Never throws on damaged bytes: any fault in them is reported in `problem`.
DecodedPreferences decodePreferences(std::string_view file);

// True when the bytes begin as a preference file does (a file cut off inside its header
// included): a damaged store rather than somebody else's file.
bool hasPreferenceHeader(std::string_view file);

// Wraps a JSON body in the file's header; lets the fuzzer get past the checksum.
std::string sealPreferenceBody(std::string_view body);

// The CRC-32 (IEEE 802.3) of the bytes: the file's check, and other formats' too.
std::uint32_t crc32(std::string_view data);

// Same type and value, floats compared bit for bit.
bool sameValue(const PreferenceValue& a, const PreferenceValue& b);
// Same keys, types and values, floats compared bit for bit.
bool samePreferences(const PreferenceEntries& a, const PreferenceEntries& b);

} // namespace rt
