// A whole number read strictly from a word: decimal digits only (a minus sign first where the
// type has one), all of the word, inside [low, high]. " 3", "1abc", "1.5", "1e3", "+2" and values
// out of range are not numbers.
#pragma once

#include <charconv>
#include <string_view>
#include <system_error>

namespace rt {

template <typename T>
bool parseWholeNumber(std::string_view text, T low, T high, T& out) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value < low || value > high) {
        return false;
    }
    out = value;
    return true;
}

} // namespace rt
