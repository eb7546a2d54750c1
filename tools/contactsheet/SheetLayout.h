// Where each picture goes on the contact sheet: groups one under another, each under a header,
// pictures on shelves left to right at their own size with their label under them.
// Everything is in sheet pixels, y downwards.
#pragma once

#include "runtime/Math.h"

#include <functional>
#include <string>
#include <vector>

namespace contactsheet {

struct Entry {
    std::string name;
    bool present = false;
    rt::Vec2 size{}; // design pixels; ignored when missing
};

struct Group {
    std::string title;
    std::vector<Entry> entries;
};

struct Cell {
    Entry entry;
    rt::Rect picture; // the picture at its size, or the empty "missing" square
    rt::Rect label;   // the strip under it with the name and size
};

struct Header {
    std::string title;
    rt::Rect bounds;
};

struct Sheet {
    int width = 0;
    int height = 0;
    rt::Rect title;
    std::vector<Header> headers;
    std::vector<Cell> cells;
};

struct Style {
    int width = 1440;
    float margin = 24.0f;
    float gap = 16.0f;
    float titleHeight = 56.0f;
    float headerHeight = 44.0f;
    float labelHeight = 40.0f;
    float labelPadding = 12.0f;
    float missingSize = 120.0f;
};

// Width in pixels of a cell's label text.
using TextWidth = std::function<float(const std::string&)>;

// The sheet grows wider than style.width only for a picture that would not fit otherwise.
Sheet layOut(const std::vector<Group>& groups, const TextWidth& labelWidth, const Style& style);

} // namespace contactsheet
