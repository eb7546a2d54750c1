// The atlas manifest loader: a good manifest fills the sprite library; anything else logs one
// line, adds nothing and leaves the game on placeholders.
#include "TempDir.h"
#include "runtime/AtlasManifest.h"
#include "runtime/Log.h"
#include "runtime/Sprite.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

class AtlasManifestTest : public ::testing::Test {
protected:
    // Writes a manifest into the test's own folder and returns its path. The default name is the
    // same each time, and opening the stream truncates the file, so a later call replaces the
    // earlier text completely.
    std::string write(const std::string& text, const std::string& name = "atlas.json") {
        const fs::path file = dir_ / name;
        // Binary mode keeps the bytes as given, which the line-break and invalid UTF-8 cases rely
        // on. The temporary stream closes at the end of this statement, so the file is complete
        // before the path is returned.
        std::ofstream(file, std::ios::binary) << text;
        return file.string();
    }

    // Must stay declared before dir_, which is initialised from its path.
    testing_support::TempDir folder_{"orchard-atlas-manifest"};
    fs::path dir_{folder_.path()};
};

// Sizes are the rect divided by pixelsPerUnit: 168 / 256 = 0.65625 for the apple, 1440 / 256 =
// 5.625 and 2560 / 256 = 10 for the backdrop. The bad cases are made by exact text replacement, so
// spacing matters here: the top-level keys have a space after the colon, the entries inside the
// lists have none.
const char* kGood = R"({
  "format": "orchard-atlas",
  "version": 1,
  "pixelsPerUnit": 256,
  "padding": 2,
  "pages": [
    {"file":"atlas-0.png","width":512,"height":256},
    {"file":"atlas-1.png","width":1440,"height":2560}
  ],
  "sprites": [
    {"name":"apple","page":0,"rect":[2,2,168,168],"size":[0.65625,0.65625],"pivot":[0.5,0.5]},
    {"name":"backdrop","page":1,"rect":[0,0,1440,2560],"size":[5.625,10],"pivot":[0.5,0.5]},
    {"name":"star","page":0,"rect":[174,2,128,128],"size":[0.5,0.5],"pivot":[0.5,0.25]}
  ]
})";

// kGood with one piece of text replaced.
std::string goodWith(const std::string& from, const std::string& to) {
    std::string text = kGood;
    // Only the first match is replaced. To reach the star rather than the apple, the search text
    // must include something only the star has, such as its rect starting at 174.
    const auto at = text.find(from);
    // A search text that no longer matches is reported here by name; the replace below then throws
    // std::out_of_range, so a bad case cannot pass on an unchanged manifest.
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

} // namespace

TEST_F(AtlasManifestTest, FillsTheLibraryAndNamesThePagesBesideTheManifest) {
    rt::SpriteLibrary sprites;
    std::vector<std::string> pages;
    rt::LogCapture log;
    ASSERT_TRUE(rt::loadAtlasManifest(write(kGood), sprites, pages));
    EXPECT_TRUE(log.lines().empty());

    // Page paths are joined to the manifest's folder and keep the manifest's order, because a
    // sprite's page number is an index into this list.
    EXPECT_EQ(pages, (std::vector<std::string>{(dir_ / "atlas-0.png").string(),
                                               (dir_ / "atlas-1.png").string()}));
    EXPECT_EQ(sprites.size(), 3u);

    // find answers null for a name the library does not hold, whereas get hands out a placeholder,
    // so find is what proves the manifest added the sprite.
    const rt::Sprite* apple = sprites.find("apple");
    ASSERT_NE(apple, nullptr);
    EXPECT_EQ(apple->name, "apple");
    EXPECT_EQ(apple->page, 0);
    EXPECT_EQ(apple->region, (rt::Rect{2, 2, 168, 168}));
    EXPECT_EQ(apple->size, (rt::Vec2{0.65625f, 0.65625f}));
    EXPECT_EQ(apple->pivot, (rt::Vec2{0.5f, 0.5f}));

    const rt::Sprite* backdrop = sprites.find("backdrop");
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->page, 1);
    EXPECT_EQ(backdrop->region, (rt::Rect{0, 0, 1440, 2560}));
    EXPECT_EQ(backdrop->size, (rt::Vec2{5.625f, 10.0f}));

    const rt::Sprite* star = sprites.find("star");
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->pivot, (rt::Vec2{0.5f, 0.25f}));

    // Names the manifest does not hold still answer placeholders.
    const rt::Sprite* pear = sprites.get("pear");
    ASSERT_NE(pear, nullptr);
    // Page -1 marks a placeholder, which belongs to no atlas page.
    EXPECT_EQ(pear->page, -1);
}

TEST_F(AtlasManifestTest, ReplacesAPlaceholderInPlace) {
    rt::SpriteLibrary sprites;
    std::vector<std::string> pages;
    rt::LogCapture log;
    const rt::Sprite* before = sprites.get("apple"); // asked for before the atlas was loaded
    ASSERT_EQ(before->page, -1);
    ASSERT_TRUE(rt::loadAtlasManifest(write(kGood), sprites, pages));
    // The address must not change: whoever kept the pointer from the earlier get sees the real
    // region and page without asking again.
    EXPECT_EQ(sprites.find("apple"), before);
    EXPECT_EQ(before->page, 0);
    EXPECT_EQ(before->region, (rt::Rect{2, 2, 168, 168}));
}

TEST_F(AtlasManifestTest, AnEmptyAtlasIsFine) {
    rt::SpriteLibrary sprites;
    // The leftover entry shows that loading replaces the page list instead of appending to it.
    // This manifest also has no padding, so that key is optional.
    std::vector<std::string> pages{"stale"};
    EXPECT_TRUE(rt::loadAtlasManifest(
        write(
            R"({"format":"orchard-atlas","version":1,"pixelsPerUnit":256,"pages":[],"sprites":[]})"),
        sprites, pages));
    EXPECT_TRUE(pages.empty());
    EXPECT_EQ(sprites.size(), 0u);
}

TEST_F(AtlasManifestTest, AMissingManifestLogsOneLineAndLeavesPlaceholders) {
    rt::SpriteLibrary sprites;
    std::vector<std::string> pages{"stale"};
    rt::LogCapture log;
    const std::string file = (dir_ / "nowhere.json").string();
    EXPECT_FALSE(rt::loadAtlasManifest(file, sprites, pages));
    ASSERT_EQ(log.lines().size(), 1u);
    // The one line has to name the file that was looked for, with its full path.
    EXPECT_NE(log.lines()[0].find(file), std::string::npos) << log.lines()[0];
    EXPECT_TRUE(pages.empty());
    // Checked before the get below, which puts a placeholder into the library.
    EXPECT_EQ(sprites.size(), 0u);
    EXPECT_EQ(sprites.get("apple")->page, -1);
}

TEST_F(AtlasManifestTest, AFolderIsNotAManifest) {
    rt::SpriteLibrary sprites;
    std::vector<std::string> pages;
    rt::LogCapture log;
    // On POSIX systems a folder can be opened for reading and fails only when it is read, so this
    // takes a different route from a missing file.
    EXPECT_FALSE(rt::loadAtlasManifest(dir_.string(), sprites, pages));
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(AtlasManifestTest, EveryKindOfBadManifestLogsOneLineAndAddsNothing) {
    // Most sprite cases damage the star, the last entry, so the apple and backdrop before it are
    // good and a loader that added sprites as it read would leave them behind. Some limits: the
    // 200-character cut falls inside the second page entry; pages 0 and 1 exist, so 2 is out of
    // range; 400 + 128 = 528 passes the page width of 512; 1e300 is a valid double but too large
    // for a float. The huge width is the largest unsigned 64-bit value, where adding 174 would
    // wrap round to 173 and seem to fit.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"empty file", ""},
        {"not JSON", "atlas please"},
        {"truncated", std::string(kGood).substr(0, 200)},
        {"not an object", "[1, 2, 3]"},
        {"wrong format", goodWith(R"("orchard-atlas")", R"("texture-packer")")},
        {"no format", goodWith(R"("format": "orchard-atlas",)", "")},
        {"wrong version", goodWith(R"("version": 1)", R"("version": 2)")},
        {"version as text", goodWith(R"("version": 1)", R"("version": "1")")},
        {"pages not a list",
         R"({"format":"orchard-atlas","version":1,"pages":{"file":"atlas-0.png"},"sprites":[]})"},
        {"page without file", goodWith(R"("file":"atlas-0.png",)", "")},
        {"page file not text", goodWith(R"("atlas-0.png")", "7")},
        {"page of no width", goodWith(R"("width":512)", R"("width":0)")},
        {"sprites missing", goodWith(R"("sprites")", R"("sprite")")},
        {"sprite not an object", goodWith(R"({"name":"star")", R"(17, {"name":"star")")},
        {"sprite without name", goodWith(R"("name":"star",)", "")},
        {"sprite named nothing", goodWith(R"("name":"star")", R"("name":"")")},
        {"duplicate name", goodWith(R"("name":"star")", R"("name":"apple")")},
        {"name with a line break, then bad", goodWith(R"("name":"star","page":0)", R"("name":"st
ar","page":9)")},
        {"page out of range", goodWith(R"("page":0,"rect":[174)", R"("page":2,"rect":[174)")},
        {"negative page", goodWith(R"("page":0,"rect":[174)", R"("page":-1,"rect":[174)")},
        {"page as float", goodWith(R"("page":0,"rect":[174)", R"("page":0.5,"rect":[174)")},
        {"rect outside the page", goodWith("[174,2,128,128]", "[400,2,128,128]")},
        {"rect of three", goodWith("[174,2,128,128]", "[174,2,128]")},
        {"rect negative", goodWith("[174,2,128,128]", "[-4,2,128,128]")},
        {"rect of no width", goodWith("[174,2,128,128]", "[174,2,0,128]")},
        {"rect huge", goodWith("[174,2,128,128]", "[174,2,18446744073709551615,128]")},
        {"size negative",
         goodWith("[0.5,0.5],\"pivot\":[0.5,0.25]", "[-0.5,0.5],\"pivot\":[0.5,0.25]")},
        {"size as text",
         goodWith("[0.5,0.5],\"pivot\":[0.5,0.25]", "\"big\",\"pivot\":[0.5,0.25]")},
        {"size huge",
         goodWith("[0.5,0.5],\"pivot\":[0.5,0.25]", "[1e300,0.5],\"pivot\":[0.5,0.25]")},
        {"pivot missing", goodWith(",\"pivot\":[0.5,0.25]", "")},
        {"pivot of one", goodWith("[0.5,0.25]", "[0.5]")},
        {"invalid UTF-8", goodWith(R"("name":"star")", "\"name\":\"st\xff\xfe\"")},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        rt::SpriteLibrary sprites;
        // A failed load must also clear the list, so no page of an earlier atlas stays behind.
        std::vector<std::string> pages{"stale"};
        rt::LogCapture log;
        EXPECT_FALSE(rt::loadAtlasManifest(write(text), sprites, pages));
        EXPECT_EQ(log.lines().size(), 1u);
        // The count above does not stop the test when it fails, so the first line is read only if
        // there is one.
        if (!log.lines().empty()) {
            EXPECT_NE(log.lines()[0].find("atlas.json"), std::string::npos) << log.lines()[0];
            // Text taken from the manifest, such as the name with a line break in it, must not
            // split the message in two.
            EXPECT_EQ(log.lines()[0].find('\n'), std::string::npos) << log.lines()[0];
        }
        EXPECT_TRUE(pages.empty());
        EXPECT_EQ(sprites.size(), 0u); // all or nothing: no half-loaded atlas
    }
}
