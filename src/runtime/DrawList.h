// The draw list: everything a frame shows, in drawing order, for a backend to put on screen.
// World sprites come first (sorted by their SortKey), then widgets in canvas and hierarchy
// order, then the overlay. The list is rebuilt every frame into the same storage.
//
// The list points at nothing a scene owns: the frame that builds it may also change scene and
// free every object in it before the backend draws. Texts are copied into the list's own
// storage; sprites point into the engine's sprite library, which lives as long as the engine.
#pragma once

#include "runtime/Math.h"
#include "runtime/Renderers.h"
#include "runtime/Sprite.h"
#include "runtime/Widgets.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

enum class DrawKind { Sprite, Image, Text, Overlay };

// A run of characters in the draw list's text storage, followed there by a '\0'.
struct TextRun {
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
};

struct DrawItem {
    DrawKind kind = DrawKind::Sprite;
    const Sprite* sprite = nullptr; // Sprite, Image, Overlay (may be null: a plain rectangle)
    TextRun text{};                 // Text: its characters and its font's name, in the list
    TextRun font{};
    TextAlign align = TextAlign::Center;
    Color color{};
    // Sprites: world placement.
    Vec3 position{};
    float rotation = 0.0f; // degrees about z
    Vec2 scale{1.0f, 1.0f};
    bool flipX = false;
    SortKey key{};
    // Widgets and overlay: screen pixels, origin top-left.
    Rect rect{};
    float fill = 1.0f;
    FillMethod fillMethod = FillMethod::None;
    float textPixels = 0.0f; // Text: font size in pixels
};

class DrawList {
public:
    DrawList() {
        items_.reserve(1024);
        chars_.reserve(16 * 1024);
    }
    void clear() {
        items_.clear();
        chars_.clear();
    }
    void add(const DrawItem& item) { items_.push_back(item); }
    // Copies the characters into the list; valid until the next clear().
    TextRun keep(std::string_view s) {
        const TextRun run{static_cast<std::uint32_t>(chars_.size()),
                          static_cast<std::uint32_t>(s.size())};
        chars_.append(s);
        chars_.push_back('\0');
        return run;
    }
    std::string_view view(TextRun run) const { return {chars_.data() + run.offset, run.length}; }
    const char* cString(TextRun run) const { return chars_.c_str() + run.offset; }
    std::vector<DrawItem>& items() { return items_; }
    const std::vector<DrawItem>& items() const { return items_; }

private:
    std::vector<DrawItem> items_;
    std::string chars_;
};

} // namespace rt
