// Numbers as text, exactly and without locale: the standard's char conversions, and for
// floating point on a standard library that lacks them (the WebAssembly toolchain's) the C
// library's, which also read and write every double exactly (17 significant digits rather than
// the shortest form).
#pragma once

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>

namespace rt {

#if defined(__cpp_lib_to_chars) || !defined(_LIBCPP_VERSION)
inline constexpr bool kStandardFloatChars = true;
#else
inline constexpr bool kStandardFloatChars = false;
#endif

// The C library's conversions of a double; public so that every build can test them.
inline std::from_chars_result doubleFromCText(const char* first, const char* last, double& out) {
    const std::string text(first, last);
    if (text.empty() || text.front() == ' ' || text.front() == '+') {
        return {first, std::errc::invalid_argument};
    }
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    const std::size_t used = static_cast<std::size_t>(end - text.c_str());
    if (used == 0) {
        return {first, std::errc::invalid_argument};
    }
    // Underflow still gives the nearest double (a subnormal or zero); overflow gives none.
    if (errno == ERANGE && std::isinf(value)) {
        return {first + used, std::errc::result_out_of_range};
    }
    out = value;
    return {first + used, std::errc()};
}

inline std::to_chars_result doubleToCText(char* first, char* last, double value) {
    const int n = std::snprintf(first, static_cast<std::size_t>(last - first), "%.17g", value);
    if (n < 0 || n >= last - first) {
        return {last, std::errc::value_too_large};
    }
    return {first + n, std::errc()};
}

template <typename T>
std::from_chars_result numberFromChars(const char* first, const char* last, T& out) {
    if constexpr (std::is_floating_point_v<T> && !kStandardFloatChars) {
        double value = 0.0;
        const std::from_chars_result r = doubleFromCText(first, last, value);
        if (r.ec == std::errc()) {
            out = static_cast<T>(value);
        }
        return r;
    } else {
        return std::from_chars(first, last, out);
    }
}

template <typename T>
std::to_chars_result numberToChars(char* first, char* last, T value) {
    if constexpr (std::is_floating_point_v<T> && !kStandardFloatChars) {
        return doubleToCText(first, last, static_cast<double>(value));
    } else {
        return std::to_chars(first, last, value);
    }
}

} // namespace rt
