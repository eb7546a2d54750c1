// The dots under the map's pages: one per page, the page in view bright and the others pale.
// The scene makes MAX_DOTS dot widgets side by side at the bottom middle; the map control tells
// the dots every frame how many pages there are and which is in view, and they change only when
// that does.
//
// With one page, or more pages than there are dots, no dot shows: a lone dot says nothing, and a
// row wider than the room between the page buttons would run under them.
#pragma once

#include "runtime/Component.h"
#include "runtime/Math.h"

#include <array>
#include <cstdint>

namespace rt {
class Image;
}

class PageDots : public rt::Component {
public:
    static constexpr std::size_t MAX_DOTS = 8;
    // Distance between dot centres, in canvas units.
    static constexpr float SPACING = 36.0f;
    static constexpr rt::Color IN_VIEW{1.0f, 0.62f, 0.16f, 1.0f};
    static constexpr rt::Color OTHER{1.0f, 0.97f, 0.86f, 0.8f};

    // Set in the scene, each on its own widget under one holder centred where the row goes.
    std::array<rt::Image*, MAX_DOTS> Dots{};

    void show(std::int32_t pages, std::int32_t inView);

    // What the dots show: the number shown and the one bright (-1 when none is).
    std::int32_t shownCount() const { return shown_; }
    std::int32_t brightDot() const;

private:
    std::int32_t shown_ = -1;
    std::int32_t inView_ = -1;
};
