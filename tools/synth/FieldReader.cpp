/*
 * Checks a JSON value against the type, range or set of names its caller expects, and turns a
 * mismatch into a RecipeError built by fail(). Callers pass the value together with the path they
 * took to reach it, made with join() and index(), so the reader itself remembers nothing but the
 * file name. The narrower checks build on the wider ones: integer() goes through number(), and
 * choice() through string().
 */
#include "FieldReader.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace synth {

std::string join(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}

std::string index(const std::string& path, size_t i) {
    return path + "[" + std::to_string(i) + "]";
}

// Longer text is cut to 37 characters plus "...", 40 in all, so a large misplaced object can't
// flood the message.
std::string shown(const json& v) {
    std::string s = v.dump();
    return s.size() > 40 ? s.substr(0, 37) + "..." : s;
}

std::string formatNumber(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

std::string listed(const std::vector<std::string>& items) {
    std::string s;
    for (const auto& i : items) {
        s += (s.empty() ? "" : ", ") + i;
    }
    return s;
}

void FieldReader::fail(const std::string& path, const std::string& message) const {
    throw RecipeError(file_ + ": " + (path.empty() ? "" : path + ": ") + message);
}

// Hands back the reference it was given, so a check can wrap a lookup in one expression; the
// result lives only as long as v.
const json& FieldReader::object(const json& v, const std::string& path) const {
    if (!v.is_object()) {
        fail(path, "expected an object, got " + shown(v));
    }
    return v;
}

const json& FieldReader::array(const json& v, const std::string& path) const {
    if (!v.is_array()) {
        fail(path, "expected an array, got " + shown(v));
    }
    return v;
}

double FieldReader::number(const json& v, const std::string& path, double lo, double hi) const {
    if (!v.is_number()) {
        fail(path, "expected a number, got " + shown(v));
    }
    double d = v.get<double>();
    // Both bounds are allowed, and the negated form also rejects NaN, which fails both
    // comparisons.
    if (!(d >= lo && d <= hi)) {
        fail(path, "must be between " + formatNumber(lo) + " and " + formatNumber(hi) + ", got " +
                       shown(v));
    }
    return d;
}

int FieldReader::integer(const json& v, const std::string& path, int lo, int hi) const {
    double d = number(v, path, lo, hi);
    // The test is on the value, not the spelling: 3.0 passes as 3, while 2.5 fails.
    if (d != std::floor(d)) {
        fail(path, "expected a whole number, got " + shown(v));
    }
    return static_cast<int>(d);
}

std::string FieldReader::string(const json& v, const std::string& path) const {
    if (!v.is_string()) {
        fail(path, "expected a string, got " + shown(v));
    }
    return v.get<std::string>();
}

std::string FieldReader::choice(const json& v, const std::string& path,
                                const std::vector<std::string>& options) const {
    std::string s = string(v, path);
    if (std::find(options.begin(), options.end(), s) == options.end()) {
        fail(path, "unknown value \"" + s + "\" (expected one of: " + listed(options) + ")");
    }
    return s;
}

const json& FieldReader::required(const json& obj, const std::string& path, const char* key) const {
    auto it = obj.find(key);
    // A field set to null counts as present; judging the value is left to the caller.
    if (it == obj.end()) {
        fail(join(path, key), "missing required field");
    }
    return *it;
}

void FieldReader::onlyFields(const json& obj, const std::string& path,
                             const std::vector<std::string>& known) const {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        // "comment" is accepted in any object checked here, which gives recipes a place for
        // remarks.
        if (it.key() != "comment" &&
            std::find(known.begin(), known.end(), it.key()) == known.end()) {
            fail(join(path, it.key()), "unknown field (expected one of: " + listed(known) + ")");
        }
    }
}

} // namespace synth
