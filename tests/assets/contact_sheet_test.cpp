// The contact sheet's layout and its greyscale copy.
#include "Greyscale.h"
#include "SheetLayout.h"

#include <gtest/gtest.h>

namespace {

using contactsheet::Entry;
using contactsheet::Group;

// Strict comparisons, so boxes that only share an edge do not overlap. Labels need this: each
// begins exactly at its picture's bottom edge.
bool overlap(const rt::Rect& a, const rt::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool inside(const rt::Rect& r, const contactsheet::Sheet& s) {
    return r.x >= 0 && r.y >= 0 && r.x + r.w <= static_cast<float>(s.width) &&
           r.y + r.h <= static_cast<float>(s.height);
}

} // namespace

TEST(ContactSheetLayout, EveryPictureGetsItsOwnCellAtItsSize) {
    // fruit_lemon is absent and has no size, which exercises the placeholder. The backdrop and the
    // banner are far larger than their neighbours.
    const std::vector<Group> groups = {
        {"Board",
         {{"fruit_apple", true, {96, 96}},
          {"play_backdrop", true, {720, 1280}},
          {"fruit_lemon", false, {}},
          {"chain_line", true, {600, 24}},
          {"fruit_grape", true, {96, 96}}}},
        {"Ads", {{"ad_test_banner", true, {1600, 100}}, {"a_very_long_label", true, {10, 10}}}},
    };
    // Replaces font measurement with 10 px a character, so a_very_long_label needs 170 px under a
    // picture only 10 px wide.
    const auto width = [](const std::string& s) { return 10.0f * static_cast<float>(s.size()); };
    const contactsheet::Style style;
    const contactsheet::Sheet sheet = contactsheet::layOut(groups, width, style);

    ASSERT_EQ(sheet.cells.size(), 7u);
    ASSERT_EQ(sheet.headers.size(), 2u);
    EXPECT_GE(sheet.width, 1600 + 2 * static_cast<int>(style.margin)); // widened for the banner
    // Cells lie in one flat list in group order, so `i` runs on from the first group into the
    // second.
    std::size_t i = 0;
    for (const Group& g : groups) {
        for (const Entry& e : g.entries) {
            const contactsheet::Cell& c = sheet.cells[i++];
            SCOPED_TRACE(e.name);
            EXPECT_EQ(c.entry.name, e.name);
            // Present pictures must keep their exact size, unscaled; an absent one gets a square
            // of missingSize.
            const rt::Vec2 want =
                e.present ? e.size : rt::Vec2{style.missingSize, style.missingSize};
            EXPECT_EQ(c.picture.w, want.x);
            EXPECT_EQ(c.picture.h, want.y);
            EXPECT_GE(c.label.w, width(e.name)); // the name fits under the picture
            EXPECT_EQ(c.label.y, c.picture.y + c.picture.h);
            EXPECT_TRUE(inside(c.picture, sheet) && inside(c.label, sheet));
        }
    }
    // Nothing covers anything else: cells, their labels, the headers, the title.
    std::vector<rt::Rect> boxes = {sheet.title};
    for (const auto& h : sheet.headers) {
        boxes.push_back(h.bounds);
    }
    for (const auto& c : sheet.cells) {
        boxes.push_back(c.picture);
        boxes.push_back(c.label);
    }
    // Each pair is tested once: the title, 2 headers and 7 cells with two boxes each make 17 boxes
    // and 136 pairs.
    for (std::size_t a = 0; a < boxes.size(); ++a) {
        for (std::size_t b = a + 1; b < boxes.size(); ++b) {
            EXPECT_FALSE(overlap(boxes[a], boxes[b])) << "boxes " << a << " and " << b;
        }
    }
    // The second group starts below all of the first.
    EXPECT_GT(sheet.headers[1].bounds.y, sheet.cells[4].label.y);
}

TEST(ContactSheetGrey, KeepsLumaAndAlpha) {
    struct Case {
        Uint8 rgba[4];
        Uint8 grey;
    };
    // The greys are the Rec. 601 weights, rounded: 0.299 x 255 = 76.2 gives 76, 0.587 x 255 =
    // 149.7 gives 150, 0.114 x 255 = 29.1 gives 29. The half-transparent white stays 255, so alpha
    // must not be multiplied into the colour.
    const Case cases[] = {{{255, 0, 0, 255}, 76},
                          {{0, 255, 0, 255}, 150},
                          {{0, 0, 255, 255}, 29},
                          {{255, 255, 255, 128}, 255},
                          {{0, 0, 0, 0}, 0}};
    const int n = static_cast<int>(std::size(cases));
    // RGBA32 means bytes R, G, B, A in memory on either byte order, which the byte-wise copy
    // relies on. With a single row the pitch plays no part.
    SDL_Surface* colour = SDL_CreateRGBSurfaceWithFormat(0, n, 1, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(colour, nullptr);
    for (int i = 0; i < n; ++i) {
        std::copy_n(cases[i].rgba, 4, static_cast<Uint8*>(colour->pixels) + 4 * i);
    }
    SDL_Surface* grey = contactsheet::greyCopy(colour);
    ASSERT_NE(grey, nullptr);
    for (int i = 0; i < n; ++i) {
        // Read with the same layout as the source, so greyCopy must also return four bytes a pixel
        // with alpha last.
        const Uint8* p = static_cast<const Uint8*>(grey->pixels) + 4 * i;
        EXPECT_EQ(p[0], cases[i].grey) << i;
        EXPECT_EQ(p[1], cases[i].grey) << i;
        EXPECT_EQ(p[2], cases[i].grey) << i;
        EXPECT_EQ(p[3], cases[i].rgba[3]) << i;
    }
    SDL_FreeSurface(grey);
    SDL_FreeSurface(colour);
}
