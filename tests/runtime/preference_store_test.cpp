/*
 * Checks that PreferenceStore gives back exactly what was set, both at once and after a save and
 * reload, and that it picks the best surviving contents when its files are damaged. Most tests
 * fill a store, save it into a new temporary folder and construct a second store on the same path,
 * because loading happens in the constructor. The damage tests first write the main, .tmp and .bak
 * files by hand. A LogCapture has to exist before the store it watches, since problems are logged
 * during loading.
 */
#include "TempDir.h"
#include "runtime/Log.h"
#include "runtime/PreferenceStore.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>
#include <vector>

// The fuzz target's check, so that every seed and every input the fuzzer ever found runs here.
#include "../../fuzz/preference_store_fuzz.cpp"

namespace rt {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using Entries = PreferenceStore::Entries;

// A temporary folder named for this suite.
struct TempDir : testing_support::TempDir {
    TempDir() : testing_support::TempDir("prefs-test") {}
};

// Binary mode and stream-buffer iterators keep newlines and whitespace as they are. A file that
// can't be opened gives an empty string, just as an empty file does.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held. The stream is a temporary that closes at the end of the
// statement, so the bytes are written out before the caller constructs a store on the path.
void writeBytes(const fs::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::uint32_t bits(float f) {
    return std::bit_cast<std::uint32_t>(f);
}

// The variant's type picks the setter. The last branch takes whatever is neither int nor float to
// be a string, and std::get throws for anything else, so a new value type needs a branch of its
// own.
void put(PreferenceStore& store, const Entries& entries) {
    for (const auto& [key, value] : entries) {
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            store.setInt(key, *i);
        } else if (const auto* f = std::get_if<float>(&value)) {
            store.setFloat(key, *f);
        } else {
            store.setString(key, std::get<std::string>(value));
        }
    }
}

// The bytes of a file that a store with `entries` saves.
std::string fileWith(const Entries& entries) {
    TempDir dir;
    PreferenceStore store(dir.file("p"));
    put(store, entries);
    EXPECT_TRUE(store.save());
    return readBytes(dir.file("p"));
}

// Contents of the files in `dir` other than the store's own three, sorted.
std::vector<std::string> filesSetAside(const TempDir& dir, const std::string& path) {
    std::vector<std::string> contents;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        const std::string name = entry.path().string();
        if (name != path && name != path + ".tmp" && name != path + ".bak") {
            contents.push_back(readBytes(entry.path()));
        }
    }
    std::sort(contents.begin(), contents.end());
    return contents;
}

// Plain == would get the first two checks wrong, as NaN is unequal to itself and 0.0f equals
// -0.0f. The third pair are both NaN but differ in their payload, and the fourth holds 1 as an int
// and as a float, so the type counts too.
TEST(PreferenceStoreTest, SamePreferencesComparesFloatsBitForBit) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(samePreferences({{"f", nan}}, {{"f", nan}}));
    EXPECT_FALSE(samePreferences({{"f", 0.0f}}, {{"f", -0.0f}}));
    EXPECT_FALSE(samePreferences({{"f", nan}}, {{"f", std::bit_cast<float>(0x7fc00001u)}}));
    EXPECT_FALSE(samePreferences({{"k", 1}}, {{"k", 1.0f}}));
    EXPECT_FALSE(samePreferences({{"k", 1}}, {{"k", 1}, {"j", 1}}));
}

TEST(PreferenceStoreTest, AwkwardKeysAndValuesRoundTripExactly) {
    // Each string serves as a key and as a value, so they must all differ. The s suffix keeps the
    // literal's full length: without it "nul\0inside" would stop at "nul" and "\0" would be a
    // second empty string.
    const std::vector<std::string> awkward = {
        ""s,
        " "s,
        "  spaced out  "s,
        "a/b\\c"s,
        "\"quoted\" 'single'"s,
        "<&>"s,
        "line\nbreak\r\n"s,
        "\t\x01\x1f\x7f"s,
        "nul\0inside"s,
        "\0"s,
        "ünïcødé 漢字 🍎"s,
        "\xff\xfe"s,
        "cut \xc3 off"s,
        "\xc0\x80"s,         // overlong NUL
        "\xed\xa0\x80"s,     // UTF-16 surrogate
        "\xf4\x90\x80\x80"s, // past U+10FFFF
        "\xf0\x9f\x8d"s,     // first three bytes of an emoji
        R"({"key":"a","int":1})"s,
        std::string(100 * 1024, 'k'),
    };
    const std::vector<float> floats = {
        0.0f,
        -0.0f,
        std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(),
        std::numeric_limits<float>::quiet_NaN(),
        std::bit_cast<float>(0xffc12345u), // negative NaN with a payload
        std::bit_cast<float>(0x7f800001u), // signalling NaN
        std::numeric_limits<float>::denorm_min(),
        -std::numeric_limits<float>::denorm_min(),
        std::numeric_limits<float>::min(),
        std::numeric_limits<float>::max(),
        std::numeric_limits<float>::lowest(),
        0.1f,
        1.0f / 3.0f,
    };
    const std::vector<std::int32_t> ints = {std::numeric_limits<std::int32_t>::min(),
                                            std::numeric_limits<std::int32_t>::max(), 0, -1};
    std::string longText;
    std::string longBytes;
    // The literal has eight bytes, as the euro sign takes three in UTF-8, so i % 8 never reaches
    // its closing NUL. Because 31 is odd, i * 31 cut to a byte runs through all 256 values every
    // 256 steps: 0, 31, 62 and so on.
    for (int i = 0; i < (1 << 20); ++i) {
        longText += "ab\"\\\n€"[i % 8];
        longBytes += static_cast<char>(i * 31);
    }

    TempDir dir;
    const std::string path = dir.file("prefs.json");
    PreferenceStore store(path);
    for (size_t i = 0; i < awkward.size(); ++i) {
        store.setInt(awkward[i], static_cast<std::int32_t>(i));
        store.setString("string " + std::to_string(i), awkward[i]);
    }
    for (size_t i = 0; i < floats.size(); ++i) {
        store.setFloat("float " + std::to_string(i), floats[i]);
    }
    for (size_t i = 0; i < ints.size(); ++i) {
        store.setInt("int " + std::to_string(i), ints[i]);
    }
    store.setString("long text", longText);
    store.setString("long bytes", longBytes);
    ASSERT_TRUE(store.save());

    LogCapture log;
    PreferenceStore loaded(path);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(samePreferences(loaded.entries(), store.entries()));
    for (size_t i = 0; i < awkward.size(); ++i) {
        // -1 is no index, so a lost key can't pass for the first entry, whose value is 0.
        EXPECT_EQ(loaded.getInt(awkward[i], -1), static_cast<std::int32_t>(i)) << i;
        EXPECT_EQ(loaded.getString("string " + std::to_string(i)), awkward[i]) << i;
    }
    for (size_t i = 0; i < floats.size(); ++i) {
        EXPECT_EQ(bits(loaded.getFloat("float " + std::to_string(i))), bits(floats[i])) << i;
    }
    EXPECT_EQ(loaded.getInt("int 0"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(loaded.getInt("int 1"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(loaded.getString("long text"), longText);
    EXPECT_EQ(loaded.getString("long bytes"), longBytes);
}

// One key goes from float to string to int, each set replacing the last. A read as another type
// gives the caller's fallback and converts nothing: getInt on 1.5f gives 7, not 1.
TEST(PreferenceStoreTest, ReadsGiveTheFallbackForMissingKeysAndOtherTypes) {
    TempDir dir;
    const std::string path = dir.file("prefs.json");
    PreferenceStore store(path);
    EXPECT_FALSE(store.hasKey("k"));
    EXPECT_EQ(store.getInt("k"), 0);
    EXPECT_EQ(store.getInt("k", 5), 5);
    EXPECT_EQ(store.getFloat("k"), 0.0f);
    EXPECT_EQ(store.getFloat("k", 2.5f), 2.5f);
    EXPECT_EQ(store.getString("k"), "");
    EXPECT_EQ(store.getString("k", "x"), "x");

    store.setFloat("k", 1.5f);
    EXPECT_TRUE(store.hasKey("k"));
    EXPECT_EQ(store.getInt("k", 7), 7);
    EXPECT_EQ(store.getFloat("k"), 1.5f);
    EXPECT_EQ(store.getString("k", "s"), "s");

    store.setString("k", "text");
    EXPECT_EQ(store.getFloat("k", 9.0f), 9.0f);
    EXPECT_EQ(store.getString("k"), "text");

    store.setInt("k", 3);
    EXPECT_EQ(store.getString("k"), "");
    EXPECT_EQ(store.getInt("k"), 3);

    ASSERT_TRUE(store.save());
    PreferenceStore loaded(path);
    EXPECT_EQ(loaded.getInt("k"), 3);
    EXPECT_EQ(loaded.getFloat("k", -1.0f), -1.0f);
    EXPECT_EQ(loaded.entries().size(), 1u);
}

TEST(PreferenceStoreTest, DeletionsPersist) {
    TempDir dir;
    const std::string path = dir.file("prefs.json");
    PreferenceStore store(path);
    store.setInt("a", 1);
    store.setString("b", "two");
    ASSERT_TRUE(store.save());

    store.deleteKey("a");
    store.deleteKey("never there");
    ASSERT_TRUE(store.save());
    {
        PreferenceStore loaded(path);
        EXPECT_FALSE(loaded.hasKey("a"));
        EXPECT_EQ(loaded.getString("b"), "two");
    }
    store.deleteAll();
    EXPECT_TRUE(store.entries().empty());
    ASSERT_TRUE(store.save());
    PreferenceStore loaded(path);
    EXPECT_TRUE(loaded.entries().empty());
}

TEST(PreferenceStoreTest, FirstRunIsEmptyAndSilentAndReadsNeverTouchTheDisk) {
    TempDir dir;
    const std::string path = dir.file("prefs.json");
    {
        LogCapture log;
        PreferenceStore store(path);
        EXPECT_TRUE(store.entries().empty());
        EXPECT_TRUE(log.lines().empty());
        EXPECT_TRUE(fs::is_empty(dir.path())) << "loading created a file";
        store.setInt("a", 1);
        ASSERT_TRUE(store.save());
    }
    PreferenceStore loaded(path);
    // With the file gone, the reads below can only be answered from memory.
    fs::remove(path);
    EXPECT_EQ(loaded.getInt("a"), 1);
    EXPECT_TRUE(loaded.hasKey("a"));
}

TEST(PreferenceStoreTest, SaveKeepsThePreviousFileAsTheBackupAndNoTemporaryFile) {
    TempDir dir;
    const std::string path = dir.file("prefs.json");
    PreferenceStore store(path);
    store.setInt("level", 1);
    ASSERT_TRUE(store.save());
    const std::string first = readBytes(path);
    store.setInt("level", 2);
    ASSERT_TRUE(store.save());

    EXPECT_EQ(readBytes(path + ".bak"), first);
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
    EXPECT_EQ(PreferenceStore(path).getInt("level"), 2);
}

// One combination of the three files and what loading it must give. An empty optional means the
// file doesn't exist, whereas ""s means it exists without a byte; only the second leaves something
// to set aside.
struct DamageCase {
    std::string label;
    std::optional<std::string> main;
    std::optional<std::string> tmp;
    std::optional<std::string> backup;
    Entries expected;
    std::vector<std::string> setAside; // the damaged or stale inputs, kept under other names
    std::string logged;                // part of the one log line; empty: nothing logged
};

TEST(PreferenceStoreTest, DamagedAndStaleFilesLoadTheBestContentsAndAreKept) {
    // The level tells which contents were loaded: 6 is the backup, 7 the last finished save and 8
    // a save that had not yet replaced the main file.
    const Entries acked = {{"level", 7}, {"name", "acked"s}, {"volume", 0.5f}};
    const Entries inProgress = {{"level", 8}, {"name", "in progress"s}};
    const Entries previous = {{"level", 6}};
    const std::string a = fileWith(acked);
    const std::string b = fileWith(inProgress);
    const std::string c = fileWith(previous);
    const std::string halfB = b.substr(0, b.size() / 2);
    // One past the first newline, where the header line ends and the body begins, so the cuts and
    // flips below can fall on either side of that border.
    const size_t headerEnd = a.find('\n') + 1;
    auto flipped = [&](size_t at) {
        std::string bytes = a;
        bytes[at] ^= 0x01;
        return bytes;
    };
    const std::string garbled = flipped(a.size() / 2);

    // An intact main file wins even over a complete .tmp, which is then set aside as stale.
    // Without a usable main file a complete .tmp comes next, then the backup, and failing all of
    // them the store is empty. So garbled with b and c loads level 8 and keeps garbled, but with
    // halfB in place of b it would be level 6.
    std::vector<DamageCase> cases = {
        {"nothing at all", {}, {}, {}, {}, {}, ""},
        {"the usual main and backup", a, {}, c, acked, {}, ""},
        {"a damaged backup is not even read", a, {}, "junk"s, acked, {}, ""},
        {"empty file", ""s, {}, {}, {}, {""}, "is damaged (empty)"},
        {"empty file with a backup", ""s, {}, c, previous, {""}, "loaded the backup"},
        {"not a preference file", "hello"s, {}, c, previous, {"hello"}, "not a preference file"},
        {"extra byte", a + "x", {}, c, previous, {a + "x"}, "longer than its header says"},
        {"garbled without a backup", garbled, {}, {}, {}, {garbled}, "no preferences"},
        {"stale complete temporary", a, b, {}, acked, {b}, "from an interrupted save"},
        {"stale incomplete temporary", a, halfB, c, acked, {halfB}, "from an interrupted save"},
        {"interrupted between renames", {}, b, c, inProgress, {}, "loaded the interrupted save"},
        {"damaged main, complete temporary", garbled, b, c, inProgress, {garbled}, "interrupted"},
        {"first save interrupted", {}, halfB, {}, {}, {halfB}, "is incomplete (truncated)"},
        {"incomplete temporary and backup", {}, halfB, c, previous, {halfB}, "loaded the backup"},
        {"backup only", {}, {}, c, previous, {}, "is missing; loaded the backup"},
        {"all three damaged", garbled, halfB, "junk"s, {}, {garbled, halfB, "junk"}, "no pref"},
    };
    // Cuts inside the header, around its end and inside the body, down to one missing byte. Length
    // 0 has its own case above, because it is logged as empty and not as truncated.
    for (size_t length : {size_t{1}, size_t{5}, headerEnd - 1, headerEnd, headerEnd + 1,
                          a.size() / 2, a.size() - 1}) {
        std::string cut = a.substr(0, length);
        cases.push_back({"truncated to " + std::to_string(length),
                         cut,
                         {},
                         c,
                         previous,
                         {cut},
                         "is damaged (truncated)"});
    }
    // Offsets 0 and headerEnd - 3 lie in the header, headerEnd + 3 and a.size() - 2 in the body.
    // The length stays right, so the flipped bit alone has to give the damage away.
    for (size_t at : {size_t{0}, size_t{15}, headerEnd - 3, headerEnd + 3, a.size() - 2}) {
        cases.push_back({"byte " + std::to_string(at) + " flipped",
                         flipped(at),
                         {},
                         c,
                         previous,
                         {flipped(at)},
                         "is damaged"});
    }
    // Bodies that are wrong in themselves: numbers one past their range, such as 2147483648 for a
    // 32-bit int, an odd count of hex digits, an unknown field, a key given twice. One bad entry
    // rejects the whole body, so the backup is loaded and not the entries that would still parse.
    for (const char* body :
         {"this is not JSON", "{}", "null", "[1]", R"([{"key":"a"}])", R"([{"key":"a","int":1.5}])",
          R"([{"key":"a","int":2147483648}])", R"([{"key":"a","int":-2147483649}])",
          R"([{"key":"a","floatBits":4294967296}])", R"([{"key":"a","floatBits":-1}])",
          R"([{"key":"a","int":1,"x":2}])", R"([{"key":"a","int":1},{"key":"a","int":2}])",
          R"([{"keyHex":"6","int":1}])", R"([{"key":"a","stringHex":"zz"}])",
          R"([{"key":1,"int":1}])", "[\"\xff\"]"}) {
        std::string sealed = sealPreferenceBody(body);
        cases.push_back(
            {"body " + std::string(body), sealed, {}, c, previous, {sealed}, "is damaged"});
    }

    for (const DamageCase& test : cases) {
        SCOPED_TRACE(test.label);
        TempDir dir;
        const std::string path = dir.file("prefs.json");
        const std::pair<const std::optional<std::string>&, std::string> inputs[] = {
            {test.main, path}, {test.tmp, path + ".tmp"}, {test.backup, path + ".bak"}};
        for (const auto& [bytes, file] : inputs) {
            if (bytes) {
                writeBytes(file, *bytes);
            }
        }
        std::vector<std::string> setAside = test.setAside;
        std::sort(setAside.begin(), setAside.end());
        {
            LogCapture log;
            PreferenceStore store(path);
            EXPECT_TRUE(samePreferences(store.entries(), test.expected));
            if (test.logged.empty()) {
                // The message is evaluated only if the check fails, and then there is a line for
                // front() to return.
                EXPECT_TRUE(log.lines().empty()) << log.lines().front();
            } else {
                ASSERT_EQ(log.lines().size(), 1u);
                EXPECT_TRUE(log.contains(test.logged)) << log.lines().front();
            }
            EXPECT_EQ(filesSetAside(dir, path), setAside);
        }
        {
            // What was loaded is now the main file, and nothing is left to complain about.
            LogCapture log;
            // Loads what the first store left on disk. No save came in between, so any repair must
            // have been written during loading.
            PreferenceStore store(path);
            EXPECT_TRUE(samePreferences(store.entries(), test.expected));
            EXPECT_TRUE(log.lines().empty()) << log.lines().front();
            store.setInt("after", 1);
            EXPECT_TRUE(store.save());
            EXPECT_EQ(filesSetAside(dir, path), setAside) << "a save touched a file set aside";
        }
    }
}

// The junk lands on the same path each time, so a single fixed name for files set aside would let
// the later ones overwrite the first. The store is constructed just for what loading does.
TEST(PreferenceStoreTest, EachDamagedFileIsKeptUnderItsOwnName) {
    TempDir dir;
    const std::string path = dir.file("prefs.json");
    for (const char* junk : {"first junk", "second junk", "third junk"}) {
        writeBytes(path, junk);
        PreferenceStore store(path);
    }
    EXPECT_EQ(filesSetAside(dir, path),
              (std::vector<std::string>{"first junk", "second junk", "third junk"}));
}

TEST(PreferenceStoreTest, SeedsAndEveryInputTheFuzzerFoundPass) {
    // Climbs from this source file through tests/runtime and tests to the root. The working
    // directory doesn't matter as long as __FILE__ is absolute.
    const fs::path root = fs::absolute(__FILE__).parent_path().parent_path().parent_path();
    int checked = 0;
    for (const char* folder : {"fuzz/seeds", "fuzz/regressions"}) {
        ASSERT_TRUE(fs::is_directory(root / folder)) << root / folder;
        for (const auto& entry : fs::directory_iterator(root / folder)) {
            const std::string name = entry.path().filename().string();
            if (!entry.is_regular_file() || name.starts_with("README") || name == ".gitkeep") {
                continue;
            }
            TempDir dir;
            // An empty result means the input passed. Each input gets its own folder, so files
            // left by one can't affect the next.
            EXPECT_EQ(fuzzing::checkPreferenceInput(readBytes(entry.path()), dir.path()), "")
                << entry.path();
            ++checked;
        }
    }
    // Without this the test would pass with both folders empty.
    EXPECT_GT(checked, 0);
}

} // namespace
} // namespace rt
