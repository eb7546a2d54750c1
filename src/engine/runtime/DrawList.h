// The draw list: everything a frame shows, in drawing order, for a backend to put on screen.
// World sprites come first (sorted by their SortKey), then widgets in canvas and hierarchy
// order, then the overlay. The list is rebuilt every frame into the same storage.
//
// The list points at nothing a scene owns: the frame that builds it may also change scene and
// free every object in it before the backend draws. Texts are copied into the list's own
// storage; sprites point into the engine's sprite library, which lives as long as the engine.
// Clip rectangles are copied too: a sprite names one by its number in the list's small table.
#pragma once

#include "runtime/Math.h"
#include "runtime/Renderers.h"
#include "runtime/Sprite.h"
#include "runtime/Widgets.h"

#include <array>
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
    std::uint8_t clip = 0; // Sprite: 0 unclipped, else drawn only inside DrawList::clip(clip)
    // Widgets and overlay: screen pixels, origin top-left.
    Rect rect{};
    float fill = 1.0f;
    FillMethod fillMethod = FillMethod::None;
    float textPixels = 0.0f; // Text: font size in pixels
};

class DrawList {
public:
    static constexpr std::size_t kMaxClips = 8;

    DrawList() {
        items_.reserve(1024);
        chars_.reserve(16 * 1024);
    }
    void clear() {
        items_.clear();
        chars_.clear();
        clipCount_ = 0;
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
    // A clip rectangle in world units; answers its number for DrawItem::clip, or 0 (unclipped)
    // when the table is full.
    std::uint8_t addClip(Rect world) {
        if (clipCount_ == kMaxClips) {
            return 0;
        }
        clips_[clipCount_++] = world;
        return static_cast<std::uint8_t>(clipCount_);
    }
    // Clip `id` (from 1); valid until the next clear().
    Rect clip(std::uint8_t id) const { return clips_[id - 1u]; }
    std::size_t clipCount() const { return clipCount_; }
    std::vector<DrawItem>& items() { return items_; }
    const std::vector<DrawItem>& items() const { return items_; }
    // The same for two lists that put the same pixels on screen (for the same textures): a
    // backend draws a frame only when this changes, so a still screen costs nothing to show.
    std::uint64_t fingerprint() const;

private:
    std::vector<DrawItem> items_;
    std::string chars_;
    std::array<Rect, kMaxClips> clips_{};
    std::size_t clipCount_ = 0;
};

} // namespace rt
