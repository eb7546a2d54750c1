// The atlas packer's logic, apart from file input and output so that it can be tested:
// placing pictures on pages, composing the page images, and writing the manifest.
//
// Layout rules:
//  - every picture on a shared page sits in a cell `padding` pixels larger on each side; the
//    border is filled by extruding the picture's edge pixels, so linear filtering at a sprite's
//    edge only ever samples the sprite itself. Cells never overlap, so two pictures are at least
//    2 * padding pixels apart and every picture is at least `padding` from its page's edge;
//  - a shared page is at most maxPageSize x maxPageSize and is cropped to what it holds;
//  - a picture whose cell does not fit on such a page gets a page of its own, exactly its size
//    (there is nothing to bleed from, and the sampler clamps at a texture's edge);
//  - shared pages come first, then the pages of their own, each in name order.
// The result depends only on the set of inputs, not on their order: same inputs, same atlas.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace atlas {

struct PackInput {
    std::string name;
    int width = 0;
    int height = 0;
    bool ownPage = false; // a page of its own whatever its size (backdrops)
};

struct PackOptions {
    int maxPageSize = 2048;
    int padding = 2;
};

// Where one picture went: its page and the top-left corner of the picture itself (not its cell).
struct Placement {
    int page = -1;
    int x = 0;
    int y = 0;
};

struct PageSize {
    int width = 0;
    int height = 0;
    bool ownPage = false; // holds one oversize picture
};

struct PackResult {
    std::vector<Placement> placements; // one per input, in input order
    std::vector<PageSize> pages;
};

// Throws std::invalid_argument for a picture without area, a duplicate name or bad options.
PackResult pack(const std::vector<PackInput>& inputs, const PackOptions& options = {});

// 8-bit RGBA, rows top to bottom, not premultiplied.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}
    std::uint8_t* at(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
    const std::uint8_t* at(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    }
};

// Gives fully transparent pixels next to visible ones the average colour of those neighbours,
// `passes` pixels deep (alpha stays 0), so that filtering a straight-alpha texture does not pull
// dark fringes in from the transparent black around a shape.
void bleedColourIntoTransparency(Image& image, int passes);

// Copies `picture` onto `page` with its top-left at (x, y) and repeats its edge pixels `extrude`
// pixels outwards on every side (corners take the corner pixel). The caller keeps it on the page.
void blitExtruded(Image& page, const Image& picture, int x, int y, int extrude);

struct ManifestPage {
    std::string file; // relative to the manifest's folder
    int width = 0;
    int height = 0;
};

struct ManifestSprite {
    std::string name;
    int page = 0;
    int x = 0, y = 0, w = 0, h = 0; // pixels within the page
    double density = 1.0;           // pixels per unit relative to pixelsPerUnit (backdrops: 0.75)
};

// The manifest text: one line per page and per sprite, sprites in name order. Sizes in world
// units are pixels / (pixelsPerUnit x density); pivots are the centre.
std::string manifestJson(const std::vector<ManifestPage>& pages,
                         std::vector<ManifestSprite> sprites, int pixelsPerUnit, int padding);

} // namespace atlas
