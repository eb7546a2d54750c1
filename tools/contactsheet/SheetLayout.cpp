/*
 * Places cells in one pass from top to bottom, after a first pass has widened the sheet until the
 * widest cell fits a row alone. Each cell gets its x when added, but its y only when its row
 * closes, since that depends on the tallest picture in the row.
 */
#include "SheetLayout.h"

#include <algorithm>
#include <cmath>

namespace contactsheet {

namespace {

rt::Vec2 pictureSize(const Entry& e, const Style& style) {
    return e.present ? e.size : rt::Vec2{style.missingSize, style.missingSize};
}

// A long name can make the cell wider than its picture, which is then centred in it.
float cellWidth(const Entry& e, const TextWidth& labelWidth, const Style& style) {
    return std::max(pictureSize(e, style).x, labelWidth(e.name) + 2.0f * style.labelPadding);
}

} // namespace

Sheet layOut(const std::vector<Group>& groups, const TextWidth& labelWidth, const Style& style) {
    float width = static_cast<float>(style.width);
    for (const Group& g : groups) {
        for (const Entry& e : g.entries) {
            width = std::max(width, cellWidth(e, labelWidth, style) + 2.0f * style.margin);
        }
    }

    Sheet sheet;
    sheet.width = static_cast<int>(std::ceil(width));
    const float inner = width - 2.0f * style.margin;
    sheet.title = {style.margin, style.margin, inner, style.titleHeight};
    float y = style.margin + style.titleHeight + style.gap;

    for (const Group& g : groups) {
        sheet.headers.push_back({g.title, {style.margin, y, inner, style.headerHeight}});
        y += style.headerHeight + style.gap;

        // Shelves: a row's labels share one line under its tallest picture.
        std::size_t rowStart = sheet.cells.size();
        float x = style.margin;
        float rowHeight = 0.0f;
        // Pictures stand on a common bottom line: in a 200 px row, a 120 px picture starts 80 px
        // down. Closing an empty row adds no height.
        auto closeRow = [&] {
            for (std::size_t i = rowStart; i < sheet.cells.size(); ++i) {
                Cell& c = sheet.cells[i];
                c.picture.y = y + rowHeight - c.picture.h;
                c.label.y = y + rowHeight;
            }
            if (sheet.cells.size() > rowStart) {
                y += rowHeight + style.labelHeight + style.gap;
            }
            rowStart = sheet.cells.size();
            x = style.margin;
            rowHeight = 0.0f;
        };
        for (const Entry& e : g.entries) {
            const float w = cellWidth(e, labelWidth, style);
            // The first cell of a row never wraps, or rounding could close an empty row. At the
            // default width cells may reach 24 + 1392 = 1416.
            if (x > style.margin && x + w > style.margin + inner) {
                closeRow();
            }
            const rt::Vec2 p = pictureSize(e, style);
            Cell c{e, {x + 0.5f * (w - p.x), 0.0f, p.x, p.y}, {x, 0.0f, w, style.labelHeight}};
            sheet.cells.push_back(c);
            rowHeight = std::max(rowHeight, p.y);
            x += w + style.gap;
        }
        // The last row has no successor to close it.
        closeRow();
    }
    // The last row or header left a gap below itself, which the bottom margin replaces.
    sheet.height = static_cast<int>(std::ceil(y - style.gap + style.margin));
    return sheet;
}

} // namespace contactsheet
