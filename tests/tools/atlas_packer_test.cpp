// The atlas packer (tools/atlas): placement rules, page composition, the manifest it writes, the
// tool's outputs, and the atlas this build made.
#include "AtlasPacker.h"
#include "TempDir.h"
#include "runtime/AtlasManifest.h"
#include "runtime/Log.h"
#include "runtime/Sprite.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <stb_image.h>
#include <stb_image_write.h>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Tests the atlas packer from layout rules through to finished files. The layout tests feed
// picture sizes to atlas::pack and hand the result to expectValidLayout, which relies on placement
// i belonging to input i. The later tests check pixels written into pages, read manifest text back
// through the runtime loader, run the tool as a separate process and compare the built atlas with
// its own manifest. Random sizes and pixels come from fixed seeds, so a failure can be repeated.
// Tests that write files do so in a TempDir of their own.
struct Box {
    int page, x, y, w, h;
};

// Takes the position from the result and the size from the input, matched by index. It does not
// check that the two lists are equally long, so callers compare the counts first.
std::vector<Box> boxes(const std::vector<atlas::PackInput>& in, const atlas::PackResult& r) {
    std::vector<Box> out;
    for (std::size_t i = 0; i < in.size(); ++i) {
        out.push_back({r.placements[i].page, r.placements[i].x, r.placements[i].y, in[i].width,
                       in[i].height});
    }
    return out;
}

// Every rule of the layout, for any pack result.
void expectValidLayout(const std::vector<atlas::PackInput>& in, const atlas::PackResult& r,
                       const atlas::PackOptions& o) {
    // A failed ASSERT returns from this helper only; the calling test carries on. It has to come
    // before boxes(), which indexes placements by input number.
    ASSERT_EQ(r.placements.size(), in.size());
    const auto b = boxes(in, r);
    const int p = o.padding;
    for (std::size_t i = 0; i < b.size(); ++i) {
        SCOPED_TRACE(in[i].name);
        // The page range is fatal because the number is used as an index into r.pages just below.
        ASSERT_GE(b[i].page, 0);
        ASSERT_LT(b[i].page, static_cast<int>(r.pages.size()));
        const atlas::PageSize& page = r.pages[static_cast<std::size_t>(b[i].page)];
        // A page of its own has no padding: the picture starts at 0,0 and the page has exactly its
        // size, even beyond maxPageSize.
        if (page.ownPage) {
            EXPECT_EQ(b[i].x, 0);
            EXPECT_EQ(b[i].y, 0);
            EXPECT_EQ(page.width, b[i].w);
            EXPECT_EQ(page.height, b[i].h);
            // Such a page needs a reason: the input asked for it, or its padded cell is too large.
            // With padding 2 and a limit of 2048, a side of 2044 still shares (2048) while 2045
            // does not (2049).
            EXPECT_TRUE(in[i].ownPage || b[i].w + 2 * p > o.maxPageSize ||
                        b[i].h + 2 * p > o.maxPageSize);
        } else {
            EXPECT_LE(page.width, o.maxPageSize);
            EXPECT_LE(page.height, o.maxPageSize);
            // A placement names the picture's corner, not its cell's, so the padding has to fit
            // before x and y as well as after the far edges.
            EXPECT_GE(b[i].x, p);
            EXPECT_GE(b[i].y, p);
            EXPECT_LE(b[i].x + b[i].w + p, page.width);
            EXPECT_LE(b[i].y + b[i].h + p, page.height);
        }
        // Starting at i + 1 visits each pair once and never compares a picture with itself.
        for (std::size_t j = i + 1; j < b.size(); ++j) {
            if (b[j].page != b[i].page) {
                continue;
            }
            // Two pictures on one page prove that it is a shared one.
            EXPECT_FALSE(r.pages[static_cast<std::size_t>(b[i].page)].ownPage);
            // Padded cells are disjoint: pictures are at least 2 * padding apart.
            const bool apart =
                b[i].x + b[i].w + 2 * p <= b[j].x || b[j].x + b[j].w + 2 * p <= b[i].x ||
                b[i].y + b[i].h + 2 * p <= b[j].y || b[j].y + b[j].h + 2 * p <= b[i].y;
            // A gap along one axis is enough. With padding 2, a picture at x 2 that is 10 wide
            // lets its right-hand neighbour start at x 16 or later, since 2 + 10 + 4 = 16.
            EXPECT_TRUE(apart) << in[i].name << " and " << in[j].name << " are too close";
        }
    }
}

// Sides run from 4 to maxSide + 3. The remainder of the raw generator output is used because the
// standard fixes the mt19937 sequence but not the results of its distributions, so a seed gives
// the same sizes with every standard library. Numbering from 1000 keeps the names unique and of
// equal length for the counts used here.
std::vector<atlas::PackInput> randomInputs(int count, int maxSide, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<atlas::PackInput> in;
    for (int i = 0; i < count; ++i) {
        const int w = 4 + static_cast<int>(rng() % static_cast<unsigned>(maxSide));
        const int h = 4 + static_cast<int>(rng() % static_cast<unsigned>(maxSide));
        in.push_back({"pic" + std::to_string(1000 + i), w, h});
    }
    return in;
}

// Reads in binary so that bytes compare exactly. A file that cannot be opened gives an empty
// string, so two missing files would compare equal; callers that compare pages also check for
// emptiness.
std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using testing_support::TempDir;

} // namespace

TEST(AtlasPack, PlacesEveryPictureApartAndInsideItsPage) {
    const atlas::PackOptions options;
    const auto in = randomInputs(300, 260, 7);
    const auto r = atlas::pack(in, options);
    expectValidLayout(in, r, options);

    // As few pages as practical: not more than one beyond what the cells' area needs.
    long long cellArea = 0;
    // The 4 is twice the default padding of 2, added to both sides to get the cell.
    for (const auto& i : in) {
        cellArea += static_cast<long long>(i.width + 4) * (i.height + 4);
    }
    const long long pageArea = 2048LL * 2048LL;
    // The division rounds up, then one page of slack is allowed: cells worth 1.4 pages round up to
    // 2, so 3 pages would still pass.
    EXPECT_LE(static_cast<long long>(r.pages.size()), (cellArea + pageArea - 1) / pageArea + 1);
    // Makes sure that this input really spills over, so the rules are exercised across pages.
    EXPECT_GE(r.pages.size(), 2u);
}

TEST(AtlasPack, FillsAnotherPageWhenOneIsFull) {
    const atlas::PackOptions options;
    std::vector<atlas::PackInput> in;
    // Three cells of 604 take 1812 of the 2048 pixels and a fourth would need 2416, so a page
    // holds 3 by 3. Twenty tiles then split into 9, 9 and 2.
    for (int i = 0; i < 20; ++i) {
        in.push_back({"tile" + std::to_string(10 + i), 600, 600}); // 604 px cells: 9 per page
    }
    const auto r = atlas::pack(in, options);
    expectValidLayout(in, r, options);
    ASSERT_EQ(r.pages.size(), 3u);
    std::map<int, int> perPage;
    for (const auto& p : r.placements) {
        ++perPage[p.page];
    }
    // The counts are tied to page numbers: the earlier pages must be full and only the last may be
    // partly empty.
    EXPECT_EQ(perPage[0], 9);
    EXPECT_EQ(perPage[1], 9);
    EXPECT_EQ(perPage[2], 2);
}

TEST(AtlasPack, OversizePicturesGetAPageOfTheirOwnSizedToThem) {
    const atlas::PackOptions options;
    const std::vector<atlas::PackInput> in = {
        {"zebra-wide", 3000, 10},  {"backdrop", 1440, 2560},
        {"apple", 168, 168},       {"just-fits", 2044, 2044}, // its cell is exactly 2048
        {"just-too-big", 2045, 8},                            // its cell is 2049 wide
    };
    const auto r = atlas::pack(in, options);
    expectValidLayout(in, r, options);
    // Three pictures cannot share: zebra-wide is 3000 wide, backdrop needs a cell 2564 high and
    // just-too-big one 2049 wide. The other two need a shared page each, because just-fits leaves
    // no room for the apple.
    ASSERT_EQ(r.pages.size(), 5u);

    // Shared pages first, then pages of their own in name order.
    EXPECT_FALSE(r.pages[0].ownPage);
    EXPECT_FALSE(r.pages[1].ownPage);
    EXPECT_EQ(r.placements[1].page, 2); // backdrop
    EXPECT_EQ(r.placements[4].page, 3); // just-too-big
    EXPECT_EQ(r.placements[0].page, 4); // zebra-wide
    EXPECT_EQ(r.pages[2].width, 1440);
    EXPECT_EQ(r.pages[2].height, 2560);
    EXPECT_TRUE(r.pages[2].ownPage);
    EXPECT_EQ(r.pages[4].width, 3000);
    EXPECT_EQ(r.pages[4].height, 10);

    // "just-fits" fills a whole shared page; the apple is on the other one.
    EXPECT_NE(r.placements[3].page, r.placements[2].page);
    const auto& full = r.pages[static_cast<std::size_t>(r.placements[3].page)];
    EXPECT_EQ(full.width, 2048);
    EXPECT_EQ(full.height, 2048);
}

TEST(AtlasPack, PicturesAskingForAPageOfTheirOwnGetOneWhateverTheirSize) {
    const atlas::PackOptions options;
    // The backdrop's cell of 1084 by 1924 would fit on a shared page, so only the flag, the fourth
    // value, can give it its own.
    const std::vector<atlas::PackInput> in = {{"apple", 168, 168}, {"backdrop", 1080, 1920, true}};
    const auto r = atlas::pack(in, options);
    expectValidLayout(in, r, options);
    ASSERT_EQ(r.pages.size(), 2u);
    EXPECT_EQ(r.placements[1].page, 1);
    EXPECT_TRUE(r.pages[1].ownPage);
    EXPECT_EQ(r.pages[1].width, 1080);
    EXPECT_EQ(r.pages[1].height, 1920);
}

TEST(AtlasPack, ASmallSetGetsASmallPage) {
    const atlas::PackOptions options;
    const std::vector<atlas::PackInput> in = {
        {"apple", 168, 168},     {"grapes", 168, 168},   {"star", 128, 128}, {"button", 480, 180},
        {"bar-frame", 1200, 80}, {"bar-fill", 1200, 80}, {"fade", 32, 32},
    };
    const auto r = atlas::pack(in, options);
    expectValidLayout(in, r, options);
    ASSERT_EQ(r.pages.size(), 1u);
    long long cellArea = 0;
    for (const auto& i : in) {
        cellArea += static_cast<long long>(i.width + 4) * (i.height + 4);
    }
    const long long pageArea = static_cast<long long>(r.pages[0].width) * r.pages[0].height;
    // The cells add up to 369216 pixels, so the page may have at most 553824. A full 2048 by 2048
    // page, with over four million, would fail.
    EXPECT_LE(pageArea, cellArea * 3 / 2) << r.pages[0].width << "x" << r.pages[0].height;
}

TEST(AtlasPack, TheSameInputsGiveTheSameAtlasWhateverTheirOrder) {
    const atlas::PackOptions options;
    auto in = randomInputs(150, 300, 11);
    const auto first = atlas::pack(in, options);
    // A second run on the same list catches results that vary between calls, separately from the
    // effect of input order tested below.
    const auto again = atlas::pack(in, options);

    // After the shuffle an index no longer means the same picture, so the first result is
    // remembered by name.
    std::map<std::string, std::tuple<int, int, int>> byName;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const auto& p = first.placements[i];
        byName[in[i].name] = {p.page, p.x, p.y};
        EXPECT_EQ(p.page, again.placements[i].page);
        EXPECT_EQ(p.x, again.placements[i].x);
        EXPECT_EQ(p.y, again.placements[i].y);
    }

    std::mt19937 rng(3);
    // The permutation may differ between standard libraries; the test holds for any of them.
    std::shuffle(in.begin(), in.end(), rng);
    const auto shuffled = atlas::pack(in, options);
    ASSERT_EQ(shuffled.pages.size(), first.pages.size());
    for (std::size_t i = 0; i < first.pages.size(); ++i) {
        EXPECT_EQ(shuffled.pages[i].width, first.pages[i].width);
        EXPECT_EQ(shuffled.pages[i].height, first.pages[i].height);
    }
    for (std::size_t i = 0; i < in.size(); ++i) {
        const auto& p = shuffled.placements[i];
        EXPECT_EQ(byName[in[i].name], std::make_tuple(p.page, p.x, p.y)) << in[i].name;
    }
}

TEST(AtlasPack, HonoursOtherPaddingsAndPageSizes) {
    // With padding 0 the layout check lets pictures touch each other and the page edge; with 4
    // they must be 8 pixels apart.
    for (int padding : {0, 1, 4}) {
        SCOPED_TRACE(padding);
        const atlas::PackOptions options{512, padding};
        const auto in = randomInputs(80, 120, 5);
        expectValidLayout(in, atlas::pack(in, options), options);
    }
}

TEST(AtlasPack, RejectsPicturesWithoutAreaAndDuplicateNames) {
    EXPECT_THROW(atlas::pack({{"a", 0, 10}}), std::invalid_argument);
    EXPECT_THROW(atlas::pack({{"a", 10, -1}}), std::invalid_argument);
    // The repeated name is not next to its twin, so comparing neighbours in the given order would
    // miss it.
    EXPECT_THROW(atlas::pack({{"a", 10, 10}, {"b", 5, 5}, {"a", 3, 3}}), std::invalid_argument);
    // Padding of 2 on both sides uses up a page of 4 completely, leaving no pixel for a picture.
    EXPECT_THROW(atlas::pack({{"a", 10, 10}}, {4, 2}), std::invalid_argument);
    // No pictures is valid input and gives no pages, not an error.
    EXPECT_TRUE(atlas::pack({}).pages.empty());
}

TEST(AtlasCompose, ExtrudesEdgePixelsIntoThePadding) {
    atlas::Image picture(3, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            // Red encodes the column and green the row, so a pixel on the page tells which source
            // pixel it was copied from.
            std::uint8_t* p = picture.at(x, y);
            p[0] = static_cast<std::uint8_t>(10 + x);
            p[1] = static_cast<std::uint8_t>(20 + y);
            p[2] = 30;
            p[3] = 255;
        }
    }
    atlas::Image page(12, 10);
    // The picture goes to 4,3 with padding 2, so its cell covers x 2 to 8 and y 1 to 6.
    atlas::blitExtruded(page, picture, 4, 3, 2);
    for (int y = 0; y < page.height; ++y) {
        for (int x = 0; x < page.width; ++x) {
            const std::uint8_t* p = page.at(x, y);
            const bool inCell = x >= 2 && x < 4 + 3 + 2 && y >= 1 && y < 3 + 2 + 2;
            if (!inCell) {
                EXPECT_EQ(p[3], 0) << x << "," << y; // the rest of the page is untouched
                continue;
            }
            // Clamping finds the nearest source pixel. Page pixel 2,1 maps to -2,-2 and so to the
            // corner 0,0; page pixel 8,6 maps to 4,3 and so to 2,1. Corners of the padding
            // therefore repeat the picture's corner pixel.
            const int sx = std::clamp(x - 4, 0, 2);
            const int sy = std::clamp(y - 3, 0, 1);
            EXPECT_EQ(p[0], 10 + sx) << x << "," << y;
            EXPECT_EQ(p[1], 20 + sy) << x << "," << y;
            EXPECT_EQ(p[3], 255) << x << "," << y;
        }
    }
    // The whole cell has to lie on the page, not just the picture: x 1 would start the cell at -1.
    EXPECT_THROW(atlas::blitExtruded(page, picture, 1, 3, 2), std::out_of_range);
    // Here the right side overflows: 8 + 3 + 2 is 13 on a page 12 wide.
    EXPECT_THROW(atlas::blitExtruded(page, picture, 8, 3, 2), std::out_of_range);
}

TEST(AtlasCompose, BleedsColourIntoTransparentNeighboursOnly) {
    atlas::Image image(7, 7);
    std::uint8_t* centre = image.at(3, 3);
    centre[0] = 200;
    centre[1] = 40;
    centre[2] = 20;
    centre[3] = 128;
    atlas::bleedColourIntoTransparency(image, 2);
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 7; ++x) {
            const std::uint8_t* p = image.at(x, y);
            // Distance counts in square rings, a diagonal step being one. With a reach of 2, pixel
            // 5,5 takes the colour and pixel 6,3 stays black.
            const int distance = std::max(std::abs(x - 3), std::abs(y - 3));
            // Alpha must not spread with the colour, or the picture would visibly grow.
            EXPECT_EQ(p[3], distance == 0 ? 128 : 0) << x << "," << y;
            EXPECT_EQ(p[0], distance <= 2 ? 200 : 0) << x << "," << y;
            EXPECT_EQ(p[1], distance <= 2 ? 40 : 0) << x << "," << y;
        }
    }
}

TEST(AtlasManifestText, IsReadByTheRuntimeLoader) {
    // The sprites are passed out of name order on purpose, so the ordering checks below test
    // sorting by the writer.
    const std::string text =
        atlas::manifestJson({{"atlas-0.png", 400, 300}, {"atlas-1.png", 1440, 2560}},
                            {{"star", 0, 180, 2, 128, 128},
                             {"backdrop", 1, 0, 0, 1440, 2560},
                             {"apple", 0, 2, 2, 168, 168}},
                            256, 2);
    // One line per sprite, in name order: easy to read and to diff.
    const auto apple = text.find("\"apple\"");
    const auto backdrop = text.find("\"backdrop\"");
    const auto star = text.find("\"star\"");
    EXPECT_LT(apple, backdrop);
    EXPECT_LT(backdrop, star);
    // The size is in units: 168 pixels at 256 per unit is 0.65625.
    EXPECT_NE(
        text.find(
            R"({"name":"apple","page":0,"rect":[2,2,168,168],"size":[0.65625,0.65625],"pivot":[0.5,0.5]})"),
        std::string::npos)
        << text;

    const TempDir scratch("orchard-atlas-manifest");
    const fs::path dir = scratch.path();
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // loader opens it.
    std::ofstream(dir / "atlas.json", std::ios::binary) << text;
    rt::SpriteLibrary sprites;
    std::vector<std::string> pages;
    rt::LogCapture log;
    ASSERT_TRUE(rt::loadAtlasManifest((dir / "atlas.json").string(), sprites, pages));
    // Loading must succeed without logging anything, not merely return true.
    EXPECT_TRUE(log.lines().empty());
    // The manifest holds bare file names; the loader returns them joined to the manifest's folder.
    EXPECT_EQ(pages, (std::vector<std::string>{(dir / "atlas-0.png").string(),
                                               (dir / "atlas-1.png").string()}));
    ASSERT_NE(sprites.find("backdrop"), nullptr);
    // 1440 / 256 is 5.625 and 2560 / 256 is 10.
    EXPECT_EQ(sprites.find("backdrop")->size, (rt::Vec2{5.625f, 10.0f}));
    EXPECT_EQ(sprites.find("star")->region, (rt::Rect{180, 2, 128, 128}));
    fs::remove_all(dir);
}

TEST(AtlasTool, WritesByteIdenticalAtlasesAndRemovesStalePages) {
    const TempDir scratch("orchard-atlas-tool");
    const fs::path dir = scratch.path();
    std::vector<std::string> files;
    std::mt19937 rng(1);
    // Widths run from 20 to 163 and heights from 30 to 79, so every picture fits a 256 pixel page
    // with its padding.
    for (int i = 0; i < 12; ++i) {
        const int w = 20 + i * 13;
        const int h = 30 + (i * 7) % 50;
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
        for (auto& c : rgba) {
            c = static_cast<std::uint8_t>(rng());
        }
        const std::string file = (dir / ("sprite" + std::to_string(i) + ".png")).string();
        ASSERT_TRUE(stbi_write_png(file.c_str(), w, h, 4, rgba.data(), w * 4));
        files.push_back(file);
    }
    // A page left over from an earlier, larger atlas.
    fs::create_directories(dir / "b");
    std::ofstream(dir / "b" / "atlas-7.png") << "old";

    // Returns 0 only if the tool succeeds. The arguments are joined with spaces and not quoted, so
    // the paths must not contain spaces or shell characters. Only standard output is discarded;
    // error messages still reach the test log.
    auto run = [&](const fs::path& out, std::vector<std::string> inputs) {
        std::string command =
            std::string(ORCHARD_ATLAS_TOOL) + " --out-dir " + out.string() + " --max-page 256";
        for (const auto& f : inputs) {
            command += " " + f;
        }
        return std::system((command + " > /dev/null").c_str());
    };
    ASSERT_EQ(run(dir / "a", files), 0);
    // The second run gets the files in reverse, so identical output also shows that argument order
    // does not matter.
    std::reverse(files.begin(), files.end());
    ASSERT_EQ(run(dir / "b", files), 0);

    const std::string manifest = readAll(dir / "a" / "atlas.json");
    EXPECT_EQ(manifest, readAll(dir / "b" / "atlas.json"));
    const auto json = nlohmann::json::parse(manifest);
    ASSERT_GE(json["pages"].size(), 2u); // 256 px pages: the pictures need several
    // The two manifests are equal, so the page names from the first serve for both folders.
    for (const auto& page : json["pages"]) {
        const std::string name = page["file"].get<std::string>();
        const std::string a = readAll(dir / "a" / name);
        EXPECT_FALSE(a.empty()) << name;
        EXPECT_EQ(a, readAll(dir / "b" / name)) << name;
    }
    EXPECT_FALSE(fs::exists(dir / "b" / "atlas-7.png"));

    // A bad picture fails the tool.
    std::ofstream(dir / "broken.png") << "not a png";
    EXPECT_NE(run(dir / "c", {(dir / "broken.png").string()}), 0);
    fs::remove_all(dir);
}

// The atlas this build made from assets/art: the manifest loads, the pages are what it says, and
// every sprite on a shared page is ringed by its own extruded edge.
TEST(BuiltAtlas, IsConsistentWithItsPages) {
    const fs::path manifestFile = ORCHARD_ATLAS_MANIFEST;
    ASSERT_TRUE(fs::exists(manifestFile)) << manifestFile;
    rt::SpriteLibrary sprites;
    std::vector<std::string> pageFiles;
    ASSERT_TRUE(rt::loadAtlasManifest(manifestFile.string(), sprites, pageFiles));

    // The manifest is also parsed directly, because the loader does not hand back the padding, the
    // density or the page sizes.
    const auto json = nlohmann::json::parse(readAll(manifestFile));
    const int ppu = json["pixelsPerUnit"].get<int>();
    const int padding = json["padding"].get<int>();
    ASSERT_EQ(pageFiles.size(), json["pages"].size());

    std::vector<atlas::Image> pages;
    for (std::size_t i = 0; i < pageFiles.size(); ++i) {
        int w = 0, h = 0, n = 0;
        // Asking for 4 channels gives RGBA whatever the file stores; n receives the file's own
        // channel count.
        unsigned char* pixels = stbi_load(pageFiles[i].c_str(), &w, &h, &n, 4);
        ASSERT_NE(pixels, nullptr) << pageFiles[i];
        EXPECT_EQ(w, json["pages"][i]["width"].get<int>());
        EXPECT_EQ(h, json["pages"][i]["height"].get<int>());
        atlas::Image image;
        image.width = w;
        image.height = h;
        // The pixels are copied before stb's buffer is freed on the next line.
        image.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
        stbi_image_free(pixels);
        pages.push_back(std::move(image));
    }

    for (const auto& entry : json["sprites"]) {
        const std::string name = entry["name"].get<std::string>();
        SCOPED_TRACE(name);
        const rt::Sprite* s = sprites.find(name);
        ASSERT_NE(s, nullptr);
        // Sprites are at the atlas's density; backdrops at three quarters of it.
        const float density = s->region.w / (s->size.x * static_cast<float>(ppu));
        // Density is region pixels over the pixels the size would take at full density. At 256 per
        // unit, a region 1080 wide with a size of 5.625 gives 1080 / 1440 = 0.75.
        EXPECT_TRUE(std::abs(density - 1.0f) < 1e-4f || std::abs(density - 0.75f) < 1e-4f)
            << density;
        // Height must have the same density as width, or the sprite would be stretched.
        EXPECT_FLOAT_EQ(s->size.y * static_cast<float>(ppu) * density, s->region.h);
        EXPECT_EQ(s->pivot, (rt::Vec2{0.5f, 0.5f}));
        const atlas::Image& page = pages[static_cast<std::size_t>(s->page)];
        const int x0 = static_cast<int>(s->region.x);
        const int y0 = static_cast<int>(s->region.y);
        const int w = static_cast<int>(s->region.w);
        const int h = static_cast<int>(s->region.h);
        // Such a page has no padding, so the ring read below would fall outside the image.
        if (w == page.width && h == page.height) {
            continue; // a page of its own
        }
        // Mismatches are counted so that a bad sprite gives one failure, not one for each pixel.
        int mismatches = 0;
        for (int y = y0 - padding; y < y0 + h + padding; ++y) {
            for (int x = x0 - padding; x < x0 + w + padding; ++x) {
                if (x >= x0 && x < x0 + w && y >= y0 && y < y0 + h) {
                    continue;
                }
                // Clamping to the region finds the nearest edge pixel, so the ring's corners are
                // compared with the picture's corners.
                const int sx = std::clamp(x, x0, x0 + w - 1);
                const int sy = std::clamp(y, y0, y0 + h - 1);
                mismatches += !std::equal(page.at(x, y), page.at(x, y) + 4, page.at(sx, sy));
            }
        }
        EXPECT_EQ(mismatches, 0);
    }
}
