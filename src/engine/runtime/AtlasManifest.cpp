/*
 * Turns the atlas manifest's JSON text into sprites and page image paths in two stages. parse()
 * checks the whole text while filling local lists, and loadAtlasManifest() passes them on only
 * once parse() has returned, so a bad entry late in the file leaves the sprite library as it was.
 * The helpers member(), integer() and pair() return a checked value or throw Bad with a text
 * naming the entry at fault. Pages are read before sprites because a sprite's page index and
 * rectangle are checked against them.
 */
#include "runtime/AtlasManifest.h"

#include "runtime/FileIo.h"
#include "runtime/Log.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

namespace rt {

namespace {

using Json = nlohmann::json;

constexpr std::int64_t kMaxPixels = 1 << 16; // larger than any texture a GPU takes

// A reason the manifest cannot be used; becomes the one log line.
struct Bad : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The result refers into `object`, so the parsed document must stay alive while it is used;
// parse() holds its root as a local for that. Callers check that `object` is a JSON object first.
const Json& member(const Json& object, const char* key, const std::string& where) {
    auto it = object.find(key);
    if (it == object.end()) {
        throw Bad(where + " has no \"" + key + "\"");
    }
    return *it;
}

// Both bounds are inclusive. A number written as 2.0 is refused, since the parser stores it as
// floating point. `max` must not be negative, because it is also compared as an unsigned value.
std::int64_t integer(const Json& value, std::int64_t min, std::int64_t max,
                     const std::string& what) {
    std::int64_t v = 0;
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        // Compared before the cast: 18446744073709551615 would otherwise turn into -1 and be
        // judged as a negative number.
        if (u > static_cast<std::uint64_t>(max)) {
            throw Bad(what + " is out of range");
        }
        v = static_cast<std::int64_t>(u);
    } else if (value.is_number_integer()) {
        v = value.get<std::int64_t>();
    } else {
        throw Bad(what + " is not a whole number");
    }
    if (v < min || v > max) {
        throw Bad(what + " is out of range");
    }
    return v;
}

// `positive` also refuses zero, as a sprite's size needs; a pivot is read without it, so it may be
// zero, negative or above 1.
Vec2 pair(const Json& value, bool positive, const std::string& what) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
        throw Bad(what + " is not a pair of numbers");
    }
    const double x = value[0].get<double>();
    const double y = value[1].get<double>();
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1e6 || std::fabs(y) > 1e6 ||
        (positive && (x <= 0.0 || y <= 0.0))) {
        throw Bad(what + " is out of range");
    }
    return {static_cast<float>(x), static_cast<float>(y)};
}

// A name as it may appear in the one log line: control characters shown as '?'.
std::string printable(std::string text) {
    for (char& c : text) {
        // The cast matters where char is signed: bytes of a UTF-8 name from 0x80 up would be
        // negative there, fall below 0x20 and be replaced.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            c = '?';
        }
    }
    return text;
}

// Width and height stay 64-bit integers so that the rectangle bounds in parse() are worked out
// exactly and passed to integer() without casts.
struct Page {
    std::string file;
    std::int64_t width = 0;
    std::int64_t height = 0;
};

// Throws at the first problem, when `sprites` may already hold the entries before it, so a caller
// must discard the lists after a throw.
void parse(const std::string& text, const std::filesystem::path& folder,
           std::vector<Sprite>& sprites, std::vector<std::string>& pageFiles) {
    // With exceptions off, a syntax error gives a discarded value instead of the library's own
    // exception, which lets the message be worded here.
    const Json root = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) {
        throw Bad("it is not valid JSON");
    }
    if (!root.is_object()) {
        throw Bad("it is not a JSON object");
    }
    const Json& format = member(root, "format", "the manifest");
    if (!format.is_string() || format.get<std::string>() != "orchard-atlas") {
        throw Bad("its format is not \"orchard-atlas\"");
    }
    if (integer(member(root, "version", "the manifest"), 0, 1000000, "its version") != 1) {
        throw Bad("its version is not 1");
    }

    const Json& pages = member(root, "pages", "the manifest");
    if (!pages.is_array()) {
        throw Bad("\"pages\" is not a list");
    }
    std::vector<Page> pageList;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const std::string where = "page " + std::to_string(i);
        const Json& p = pages[i];
        if (!p.is_object()) {
            throw Bad(where + " is not an object");
        }
        const Json& file = member(p, "file", where);
        if (!file.is_string() || file.get<std::string>().empty()) {
            throw Bad(where + " has no file name");
        }
        pageList.push_back({file.get<std::string>(),
                            integer(member(p, "width", where), 1, kMaxPixels, where + " width"),
                            integer(member(p, "height", where), 1, kMaxPixels, where + " height")});
    }

    const Json& list = member(root, "sprites", "the manifest");
    if (!list.is_array()) {
        throw Bad("\"sprites\" is not a list");
    }
    std::set<std::string, std::less<>> names;
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string where = "sprite " + std::to_string(i);
        const Json& s = list[i];
        if (!s.is_object()) {
            throw Bad(where + " is not an object");
        }
        const Json& name = member(s, "name", where);
        if (!name.is_string() || name.get<std::string>().empty()) {
            throw Bad(where + " has no name");
        }
        Sprite sprite;
        sprite.name = name.get<std::string>();
        where = "sprite '" + printable(sprite.name) + "'";
        // Catches a name repeated within this manifest only; a name the library already holds is
        // no error and is replaced later.
        if (!names.insert(sprite.name).second) {
            throw Bad(where + " is listed twice");
        }
        // Without a page the upper bound below would be -1, which breaks integer()'s need for a
        // maximum that is not negative.
        if (pageList.empty()) {
            throw Bad(where + " is on a page that does not exist");
        }
        const auto page = integer(member(s, "page", where), 0,
                                  static_cast<std::int64_t>(pageList.size()) - 1, where + " page");
        const Page& on = pageList[static_cast<std::size_t>(page)];
        const Json& rect = member(s, "rect", where);
        if (!rect.is_array() || rect.size() != 4) {
            throw Bad(where + " rect is not four numbers");
        }
        const auto x = integer(rect[0], 0, on.width - 1, where + " rect");
        const auto y = integer(rect[1], 0, on.height - 1, where + " rect");
        // The width allowed is what remains to the right of x: on a page 1216 wide with x = 2 it
        // is 1 to 1214. As x is at most the page width less one, at least one pixel always
        // remains.
        const auto w = integer(rect[2], 1, on.width - x, where + " rect");
        const auto h = integer(rect[3], 1, on.height - y, where + " rect");
        sprite.page = static_cast<int>(page);
        // Pixel values up to kMaxPixels (65536) convert to float without rounding.
        sprite.region = Rect{static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                             static_cast<float>(h)};
        sprite.size = pair(member(s, "size", where), /*positive=*/true, where + " size");
        sprite.pivot = pair(member(s, "pivot", where), /*positive=*/false, where + " pivot");
        sprites.push_back(std::move(sprite));
    }

    // Kept in manifest order, so that index i here is the page number the sprites refer to.
    for (const Page& p : pageList) {
        pageFiles.push_back((folder / p.file).string());
    }
}

} // namespace

bool loadAtlasManifest(const std::string& file, SpriteLibrary& library,
                       std::vector<std::string>& pageFiles) {
    // Cleared before anything can fail, so each early return leaves the list empty, whatever the
    // caller passed in.
    pageFiles.clear();
    const std::string prefix = "Atlas manifest '" + file + "' ";
    const std::string suffix = "; drawing placeholders";

    std::string text;
    if (const std::error_code ec = posixFileIo().readFile(file, text, kMaxManifestBytes)) {
        log(prefix + "cannot be read (" + ec.message() + ")" + suffix);
        return false;
    }

    std::vector<Sprite> sprites;
    std::vector<std::string> pages;
    try {
        parse(text, std::filesystem::path(file).parent_path(), sprites, pages);
    } catch (const Bad& bad) {
        log(prefix + "is unusable: " + bad.what() + suffix);
        return false;
    } catch (const std::exception& e) { // a JSON type error the checks above did not foresee
        log(prefix + "is unusable: " + e.what() + suffix);
        return false;
    }

    for (Sprite& s : sprites) {
        library.add(std::move(s));
    }
    pageFiles = std::move(pages);
    return true;
}

} // namespace rt
