// A chapter's look over the orchard: every 20 levels (one map page) are a chapter, and the five
// chapters run from morning through midday, sunset and evening to night; past the fifth the looks
// begin again. A look is a light over the one backdrop (its tint), a sun or a moon in the sky and,
// after sunset, a few stars.
//
// The component sits on a scene's backdrop. Every frame it asks which chapter is on screen — the
// map's page in view, or the level being played — and eases the backdrop and the sky towards that
// chapter's look, so that paging the map turns the light over a third of a second. It owns nothing:
// the sky pictures belong to the scene, and are made inactive when a look has no use for them.
#pragma once

#include "levelmap/GroupMoveControl.h"
#include "runtime/Component.h"
#include "runtime/Math.h"

#include <array>
#include <cstdint>
#include <string>

namespace rt {
class SpriteRenderer;
}

class ChapterLook : public rt::Component {
public:
    // A chapter is a map page.
    static constexpr std::int32_t LEVELS_PER_CHAPTER = GroupMoveControl::TILES_PER_PAGE;
    static constexpr std::int32_t CHAPTERS = 5;
    static constexpr std::size_t MAX_STARS = 7;
    // How fast the light turns: the share of the way left it covers per second (most of the
    // way in a second, two thirds of it in a third).
    static constexpr float EASE_PER_SECOND = 3.0f;

    struct Look {
        const char* name;
        rt::Color light;   // multiplies the backdrop
        rt::Color body;    // the sun or the moon
        float bodyScale;   // of the disc picture
        rt::Vec2 bodyLift; // moves the body from its spot, world units (a low sun sets lower)
        std::int32_t stars;
    };
    static const std::array<Look, CHAPTERS>& looks();

    // The title a map page shows: "Chapter 1: Morning Orchard", for page (chapter) 0; past the
    // fifth the names come round again with the looks.
    static std::string title(std::int32_t page);

    // 0-based: levels 1..20 are chapter 0, 21..40 chapter 1, ...; level 101 is chapter 0 again.
    static std::int32_t chapterOfLevel(std::int32_t level);

    enum class Source { MapPage, PlayedLevel };
    Source source = Source::PlayedLevel;

    // Set in the scene: the backdrop's renderer, the sky disc with its spot (world x, y), and
    // the stars with theirs.
    rt::SpriteRenderer* Backdrop = nullptr;
    rt::SpriteRenderer* Body = nullptr;
    rt::Vec2 BodyAt{};
    std::array<rt::SpriteRenderer*, MAX_STARS> Stars{};

    // The chapter on screen (the one the look eases towards).
    std::int32_t chapter() const { return chapter_; }

protected:
    void onFirstFrame() override;
    void onFrame() override;

private:
    std::int32_t chapterOnScreen() const;
    // Moves the light a step of `amount` (0..1, 1 = all the way) towards the chapter's look.
    void ease(float amount);

    std::int32_t chapter_ = 0;
    rt::Color light_{};
    rt::Color body_{};
    float bodyScale_ = 1.0f;
    rt::Vec2 bodyLift_{};
};
