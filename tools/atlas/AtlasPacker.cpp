/*
 * Decides where pictures go in an atlas, paints them there and describes the result as JSON. pack
 * works on sizes alone and returns positions, which the caller hands to blitExtruded to compose
 * the pages and to manifestJson to record them. The padding has to agree between the steps: pack
 * reserves a border around each picture on a shared page, and blitExtruded fills it.
 * bleedColourIntoTransparency works on a single image and belongs before the blit, so that the
 * repeated edge pixels carry the corrected colour.
 */
#include "AtlasPacker.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <numeric>
#include <stb_rect_pack.h>
#include <stdexcept>

namespace atlas {

namespace {

// The space a picture takes up in packing, its padding on both sides included.
struct Cell {
    int w = 0;
    int h = 0;
};

// Packs the cells `ids` into a width x height page. On success `rects` holds one placed
// rectangle per id, in the order of `ids`.
bool packInto(const std::vector<int>& ids, const std::vector<Cell>& cells, int width, int height,
              std::vector<stbrp_rect>& rects) {
    // Starting from blank rectangles clears the positions and was_packed flags of an earlier
    // trial, since callers reuse the vector.
    rects.assign(ids.size(), stbrp_rect{});
    for (std::size_t i = 0; i < ids.size(); ++i) {
        rects[i].id = static_cast<int>(i);
        rects[i].w = cells[static_cast<std::size_t>(ids[i])].w;
        rects[i].h = cells[static_cast<std::size_t>(ids[i])].h;
    }
    // One node per pixel of width is what stb_rect_pack needs to pack without rounding widths up.
    // The nodes must outlive the pack call, because the context points into them.
    std::vector<stbrp_node> nodes(static_cast<std::size_t>(width));
    stbrp_context context;
    stbrp_init_target(&context, width, height, nodes.data(), width);
    // The result is 1 only if everything fitted. After a failure the rectangles that did fit still
    // carry was_packed and a position, and pack relies on that to fill a page. The library hands
    // the rectangles back in their original order.
    return stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size())) == 1;
}

struct Extent {
    int w = 0;
    int h = 0;
    // Widened before multiplying, so that large pages cannot overflow an int.
    long long area() const { return static_cast<long long>(w) * h; }
};

// The right and bottom edges of the placed rectangles, measured from the page's corner; 0 x 0 if
// none was placed.
Extent usedExtent(const std::vector<stbrp_rect>& rects) {
    Extent e;
    for (const auto& r : rects) {
        if (r.was_packed) {
            e.w = std::max(e.w, r.x + r.w);
            e.h = std::max(e.h, r.y + r.h);
        }
    }
    return e;
}

} // namespace

PackResult pack(const std::vector<PackInput>& inputs, const PackOptions& options) {
    // The border alone must not use up the page: with a page of 4 and a padding of 2, even a
    // single pixel would need a cell of 5.
    if (options.maxPageSize <= 0 || options.padding < 0 ||
        2 * options.padding >= options.maxPageSize) {
        throw std::invalid_argument("atlas: bad page size or padding");
    }
    const int pad = options.padding;
    const int maxSize = options.maxPageSize;

    // Name order makes the result independent of the order the inputs came in.
    std::vector<int> order(inputs.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return inputs[static_cast<std::size_t>(a)].name < inputs[static_cast<std::size_t>(b)].name;
    });
    // After sorting, equal names are neighbours, so comparing each with the one before finds every
    // duplicate.
    for (std::size_t i = 0; i < order.size(); ++i) {
        const PackInput& in = inputs[static_cast<std::size_t>(order[i])];
        if (in.width <= 0 || in.height <= 0) {
            throw std::invalid_argument("atlas: picture '" + in.name + "' has no area");
        }
        if (i > 0 && inputs[static_cast<std::size_t>(order[i - 1])].name == in.name) {
            throw std::invalid_argument("atlas: two pictures are named '" + in.name + "'");
        }
    }

    std::vector<Cell> cells(inputs.size());
    std::vector<int> shared;
    std::vector<int> own;
    // Going through the ids in name order leaves both lists in name order. With a padding of 2, a
    // 60 x 30 picture becomes a 64 x 34 cell; it is the cell, not the picture, that must fit the
    // page.
    for (int id : order) {
        const PackInput& in = inputs[static_cast<std::size_t>(id)];
        Cell c{in.width + 2 * pad, in.height + 2 * pad};
        cells[static_cast<std::size_t>(id)] = c;
        (!in.ownPage && c.w <= maxSize && c.h <= maxSize ? shared : own).push_back(id);
    }

    PackResult result;
    result.placements.resize(inputs.size());

    std::vector<int> remaining = shared;
    std::vector<stbrp_rect> rects;
    while (!remaining.empty()) {
        // A false result is expected here and means the page is full. The flags show which
        // pictures got in, and the rest wait for the next page.
        packInto(remaining, cells, maxSize, maxSize, rects);
        std::vector<int> onPage;
        std::vector<int> left;
        for (std::size_t i = 0; i < remaining.size(); ++i) {
            (rects[i].was_packed ? onPage : left).push_back(remaining[i]);
        }
        // Each shared cell fits an empty page, so this should not happen; without the check the
        // loop would never end.
        if (onPage.empty()) {
            throw std::logic_error("atlas: a picture that fits a page was not placed");
        }

        // The pictures of this page, packed again into the narrowest-area page that holds them
        // all: a handful of small sprites should not cost a 2048-wide texture.
        std::vector<stbrp_rect> best;
        // This full-size packing is the candidate that the narrower trials have to beat.
        packInto(onPage, cells, maxSize, maxSize, best);
        Extent bestExtent = usedExtent(best);
        int widest = 0;
        for (int id : onPage) {
            widest = std::max(widest, cells[static_cast<std::size_t>(id)].w);
        }
        std::vector<stbrp_rect> trial;
        for (int width = 64; width < maxSize; width += 64) {
            // Widths below the widest cell cannot work and are skipped: with a widest cell of 130,
            // the first width tried is 192.
            if (width < widest || !packInto(onPage, cells, width, maxSize, trial)) {
                continue;
            }
            Extent e = usedExtent(trial);
            // The smaller area wins, and on a tie the shorter longest side: 256 x 256 replaces 128
            // x 512, though both cover 65536 pixels.
            if (e.area() < bestExtent.area() ||
                (e.area() == bestExtent.area() &&
                 std::max(e.w, e.h) < std::max(bestExtent.w, bestExtent.h))) {
                bestExtent = e;
                best = trial;
            }
        }

        const int page = static_cast<int>(result.pages.size());
        result.pages.push_back({bestExtent.w, bestExtent.h, false});
        for (std::size_t i = 0; i < onPage.size(); ++i) {
            // The rectangle is the cell's, so adding the padding gives the corner of the picture
            // itself.
            result.placements[static_cast<std::size_t>(onPage[i])] = {page, best[i].x + pad,
                                                                      best[i].y + pad};
        }
        remaining = std::move(left);
    }

    for (int id : own) {
        const PackInput& in = inputs[static_cast<std::size_t>(id)];
        const int page = static_cast<int>(result.pages.size());
        // No border is reserved here, so such a picture has to be blitted with an extrusion of 0.
        result.pages.push_back({in.width, in.height, true});
        result.placements[static_cast<std::size_t>(id)] = {page, 0, 0};
    }
    return result;
}

void bleedColourIntoTransparency(Image& image, int passes) {
    const int w = image.width;
    const int h = image.height;
    std::vector<std::uint8_t> coloured(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            coloured[static_cast<std::size_t>(y) * w + x] = image.at(x, y)[3] > 0;
        }
    }
    // Each pass reads the flags in coloured and records new pixels in next, so a pixel filled in
    // this pass does not feed its neighbours until the following one. That limits the spread to
    // one pixel per pass and keeps it independent of scan direction.
    std::vector<std::uint8_t> next = coloured;
    for (int pass = 0; pass < passes; ++pass) {
        bool changed = false;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (coloured[static_cast<std::size_t>(y) * w + x]) {
                    continue;
                }
                int sum[3] = {0, 0, 0};
                int n = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx;
                        const int ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h ||
                            !coloured[static_cast<std::size_t>(ny) * w + nx]) {
                            continue;
                        }
                        const std::uint8_t* p = image.at(nx, ny);
                        sum[0] += p[0];
                        sum[1] += p[1];
                        sum[2] += p[2];
                        ++n;
                    }
                }
                if (n > 0) {
                    std::uint8_t* p = image.at(x, y);
                    for (int c = 0; c < 3; ++c) {
                        // Adding half the divisor rounds to the nearest value: a sum of 301 over 2
                        // neighbours gives 151. Alpha is not written.
                        p[c] = static_cast<std::uint8_t>((sum[c] + n / 2) / n);
                    }
                    next[static_cast<std::size_t>(y) * w + x] = 1;
                    changed = true;
                }
            }
        }
        // Nothing left to fill, or no colour to fill from, so further passes would do no work.
        if (!changed) {
            break;
        }
        coloured = next;
    }
}

void blitExtruded(Image& page, const Image& picture, int x, int y, int extrude) {
    // Checked before any pixel is written, so a bad position leaves the page as it was. Empty
    // pictures are refused because the clamps below would have an upper bound under their lower
    // one.
    if (x - extrude < 0 || y - extrude < 0 || x + picture.width + extrude > page.width ||
        y + picture.height + extrude > page.height || picture.width <= 0 || picture.height <= 0) {
        throw std::out_of_range("atlas: picture does not fit where it was placed");
    }
    for (int dy = -extrude; dy < picture.height + extrude; ++dy) {
        const int sy = std::clamp(dy, 0, picture.height - 1);
        for (int dx = -extrude; dx < picture.width + extrude; ++dx) {
            // For a picture 10 wide and an extrusion of 2, dx runs from -2 to 11 and is read from
            // columns 0, 0, 0, 1 up to 9, 9, 9.
            const int sx = std::clamp(dx, 0, picture.width - 1);
            std::copy_n(picture.at(sx, sy), 4, page.at(x + dx, y + dy));
        }
    }
}

std::string manifestJson(const std::vector<ManifestPage>& pages,
                         std::vector<ManifestSprite> sprites, int pixelsPerUnit, int padding) {
    using Json = nlohmann::ordered_json;
    std::sort(sprites.begin(), sprites.end(),
              [](const ManifestSprite& a, const ManifestSprite& b) { return a.name < b.name; });
    const double ppu = pixelsPerUnit;

    // The outer frame is written by hand to get one line per entry. The entries go through the
    // JSON library, which escapes names, and ordered_json keeps their keys in the order they are
    // set.
    std::string out = "{\n";
    out += "  \"format\": \"orchard-atlas\",\n";
    out += "  \"version\": 1,\n";
    out += "  \"pixelsPerUnit\": " + std::to_string(pixelsPerUnit) + ",\n";
    out += "  \"padding\": " + std::to_string(padding) + ",\n";
    out += "  \"pages\": [";
    for (std::size_t i = 0; i < pages.size(); ++i) {
        Json page;
        page["file"] = pages[i].file;
        page["width"] = pages[i].width;
        page["height"] = pages[i].height;
        out += (i == 0 ? "\n    " : ",\n    ") + page.dump();
    }
    out += pages.empty() ? "],\n" : "\n  ],\n";
    out += "  \"sprites\": [";
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        const ManifestSprite& s = sprites[i];
        Json sprite;
        sprite["name"] = s.name;
        sprite["page"] = s.page;
        sprite["rect"] = Json::array({s.x, s.y, s.w, s.h});
        // A sprite 384 pixels wide at 256 pixels per unit and density 0.75 is 384 / 192 = 2 units
        // wide.
        sprite["size"] = Json::array({s.w / (ppu * s.density), s.h / (ppu * s.density)});
        sprite["pivot"] = Json::array({0.5, 0.5});
        out += (i == 0 ? "\n    " : ",\n    ") + sprite.dump();
    }
    out += sprites.empty() ? "]\n" : "\n  ]\n";
    out += "}\n";
    return out;
}

} // namespace atlas
