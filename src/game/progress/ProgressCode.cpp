/*
 * Packs level progress into bytes, appends a CRC-32 and spells the result as grouped base-32
 * digits; decode undoes these steps in reverse. The bytes are the version, a varint count, then
 * for each level a flag byte and a varint best score, and last the four check bytes, highest
 * first. The version byte is covered by the check but left out of the digits, so decode puts it
 * back before checking. Encode and decode must change together, with a new kVersion when the
 * layout changes.
 */
#include "progress/ProgressCode.h"

#include "runtime/PreferenceFile.h"

#include <algorithm>
#include <limits>

namespace progress_code {
namespace {

// A character's position is its digit value, so reordering the alphabet would change the meaning
// of codes already handed out.
constexpr std::string_view kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr std::string_view kPrefix = "OC";
constexpr int kGroup = 5;
// Flag byte of a level: the two low bits hold the stars and the next one the open state, so an
// open level with 3 stars is 7. decode refuses a byte with any other bit set.
constexpr std::uint8_t kOpenBit = 4;
constexpr std::uint8_t kStarBits = 3;

// Seven bits a byte, lowest first, with the high bit set while more follow: 1500 becomes 0xDC
// 0x0B, which reads back as 92 + 11 * 128.
void putVarint(std::string& out, std::uint32_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<char>((value & 0x7F) | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
}

// Reads a varint of at most 5 bytes at `at`; false past the end or for a value over 32 bits.
bool getVarint(std::string_view in, std::size_t& at, std::uint32_t& value) {
    value = 0;
    for (int shift = 0; shift < 35; shift += 7) {
        if (at >= in.size()) {
            return false;
        }
        const auto byte = static_cast<std::uint8_t>(in[at++]);
        // The fifth byte starts at bit 28, where four bits are left in 32; a set bit above those
        // would be lost in the shift.
        if (shift == 28 && (byte & 0x70) != 0) {
            return false;
        }
        value |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) {
            return true;
        }
    }
    return false;
}

// Bits queue in the low end of buffer. At most 4 wait when a byte arrives, so 12 are pending at
// the peak, and older bits shifted off the top have already been written.
std::string toBase32(std::string_view bytes) {
    std::string out;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (unsigned char byte : bytes) {
        buffer = (buffer << 8) | byte;
        bits += 8;
        while (bits >= 5) {
            bits -= 5;
            out.push_back(kAlphabet[(buffer >> bits) & 31]);
        }
    }
    // The last digit is filled up with zero bits on the right: the single byte 0xFF gives 11111
    // and 111 padded to 11100, "ZW".
    if (bits > 0) {
        out.push_back(kAlphabet[(buffer << (5 - bits)) & 31]);
    }
    return out;
}

// The digit of a character, or -1; lower case reads as upper case.
int digitOf(char c) {
    if (c >= 'a' && c <= 'z') {
        c = static_cast<char>(c - 'a' + 'A');
    }
    const std::size_t at = kAlphabet.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

std::string withoutSpacing(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c != '-' && c != ' ' && c != '\t' && c != '\r' && c != '\n') {
            out.push_back(c);
        }
    }
    return out;
}

} // namespace

std::string encode(const ProgressLevels& levels) {
    // Trailing blank levels are dropped, but blank ones before the last progress stay, because a
    // level is known by its position alone. With only level 1 open the count is 1, and the seven
    // bytes after the version make 12 digits in groups of 5, 5 and 2.
    std::size_t count = std::min(levels.size(), static_cast<std::size_t>(kMaxLevels));
    while (count > 0 && levels[count - 1] == LevelProgress{}) {
        --count;
    }
    std::string bytes;
    bytes.push_back(static_cast<char>(kVersion));
    putVarint(bytes, static_cast<std::uint32_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        const LevelProgress& level = levels[i];
        // Clamped so that the stars stay inside their two bits; a 4 would otherwise set the open
        // bit.
        const auto stars = static_cast<std::uint8_t>(std::clamp(level.stars, 0, 3));
        bytes.push_back(static_cast<char>(stars | (level.open ? kOpenBit : 0)));
        putVarint(bytes, static_cast<std::uint32_t>(std::max(level.best, 0)));
    }
    // Taken before the check bytes are appended, so it covers the version, the count and the
    // levels.
    const std::uint32_t check = rt::crc32(bytes);
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<char>((check >> shift) & 0xFF));
    }
    // The version byte is spelled out in the prefix, not in the digits.
    const std::string digits = toBase32(std::string_view(bytes).substr(1));
    std::string code = std::string(kPrefix) + std::to_string(kVersion);
    for (std::size_t i = 0; i < digits.size(); i += kGroup) {
        code += '-';
        code += digits.substr(i, kGroup);
    }
    return code;
}

std::string fileText(const ProgressLevels& levels) {
    return std::string(kFileHeader) + "\n" + encode(levels) + "\n";
}

// The levels are gathered in a local and moved into the result as the last step, so a refused text
// yields a problem and no partial progress.
Decoded decode(std::string_view text) {
    Decoded result;
    auto refuse = [&](std::string why) {
        result.levels.clear();
        result.problem = std::move(why);
        return result;
    };
    if (text.size() > kMaxFileBytes) {
        return refuse("it is far larger than any progress export");
    }
    // The header is optional, which lets one function read both a bare code and a file.
    if (text.starts_with(kFileHeader)) {
        text.remove_prefix(kFileHeader.size());
    }
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) {
        return refuse("it is empty");
    }
    text.remove_prefix(start);
    // "OC" and the version, up to the first dash or space.
    const std::string_view head = text.substr(0, text.find_first_of("- \t\r\n"));
    // The min keeps substr within range when head is a single character; the length test that
    // follows then refuses it.
    const std::string_view number = head.substr(std::min(head.size(), kPrefix.size()));
    // Allows one to four version digits, so the number built below stays at or under 9999 and
    // cannot overflow.
    if (head.size() < kPrefix.size() + 1 || head.size() > kPrefix.size() + 4 ||
        (head[0] != 'O' && head[0] != 'o') || (head[1] != 'C' && head[1] != 'c') ||
        number.find_first_not_of("0123456789") != std::string_view::npos) {
        return refuse("it is not an Orchard Chain progress code or file");
    }
    std::uint32_t version = 0;
    for (char c : number) {
        version = version * 10 + static_cast<std::uint32_t>(c - '0');
    }
    if (version != kVersion) {
        return refuse("it is version " + std::to_string(version) + " of the progress code; this " +
                      "game reads version " + std::to_string(kVersion));
    }
    const std::string code = withoutSpacing(text.substr(head.size()));
    // Restores the version byte that encode left out of the digits; the CRC would not match
    // without it.
    std::string bytes(1, static_cast<char>(kVersion));
    std::uint32_t buffer = 0;
    int bits = 0;
    for (std::size_t at = 0; at < code.size(); ++at) {
        const int digit = digitOf(code[at]);
        if (digit < 0) {
            return refuse(std::string("it holds '") + code[at] + "', which no code has");
        }
        buffer = (buffer << 5) | static_cast<std::uint32_t>(digit);
        bits += 5;
        // Up to four padding bits from encode remain in buffer at the end and are dropped, never
        // becoming a byte.
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<char>((buffer >> bits) & 0xFF));
        }
    }
    const std::string_view all = bytes;
    constexpr std::string_view damaged = "it is damaged or incomplete (its check does not match)";
    // The shortest possible content: version, a one-byte count and the four check bytes. It also
    // keeps the subtraction below from wrapping.
    if (all.size() < 1 + 1 + 4) {
        return refuse(std::string(damaged));
    }
    const std::string_view body = all.substr(0, all.size() - 4);
    std::uint32_t check = 0;
    for (std::size_t i = body.size(); i < all.size(); ++i) {
        check = (check << 8) | static_cast<std::uint8_t>(all[i]);
    }
    if (rt::crc32(body) != check) {
        return refuse(std::string(damaged));
    }
    // Reading starts after the version byte and is bounded by body, so a field cannot run on into
    // the check bytes.
    std::size_t read = 1;
    std::uint32_t count = 0;
    // The count is limited before reserve uses it; a matching check does not say that the values
    // are in range.
    if (!getVarint(body, read, count) || count > static_cast<std::uint32_t>(kMaxLevels)) {
        return refuse(std::string(damaged));
    }
    ProgressLevels levels;
    levels.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (read >= body.size()) {
            return refuse(std::string(damaged));
        }
        const auto flags = static_cast<std::uint8_t>(body[read++]);
        std::uint32_t best = 0;
        if ((flags & ~(kOpenBit | kStarBits)) != 0 || !getVarint(body, read, best) ||
            best > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) {
            return refuse(std::string(damaged));
        }
        levels.push_back({.stars = flags & kStarBits,
                          .best = static_cast<std::int32_t>(best),
                          .open = (flags & kOpenBit) != 0});
    }
    // Bytes left after the announced levels mean that count and content disagree.
    if (read != body.size()) {
        return refuse(std::string(damaged));
    }
    result.levels = std::move(levels);
    return result;
}

} // namespace progress_code
