// The level map ("MapsScene"): one tile per level on pages of 20 (5 rows of 4), all pages side by
// side on one horizontal strip, one page in view; the page buttons slide the strip a page at a
// time and hide at the ends; the back key leaves for the title screen.
//
// What runs when: on its first frame this control builds every page and tile at once (each tile
// reads its record then, once), marks the tile of the level to play next, and puts the page of
// the level last played in view (before any play, the page of the level to play next); every frame
// it shows or hides the page buttons and sets the page dots by the page index, and watches the
// back key; a slide
// (`GroupMap`) moves the strip one step per frame. Only the page in view is active, and during a
// slide the page it slides to as well, so a frame's cost does not grow with the level count. The
// pages, tiles and positions belong to the map scene and go with it; only the slide flag and the
// page index are static.
//
// Not to do: start a slide other than through MoveToNext / MoveToBack, which keep the index and
// the slide flag in step.
#pragma once

#include "runtime/Component.h"
#include "runtime/Math.h"

#include <cstdint>
#include <vector>

namespace rt {
class SceneObject;
class Transform;
struct Template;
} // namespace rt

namespace rt {
class Text;
}

class GroupMap;
class Map;
class PageDots;

class GroupMoveControl : public rt::Component {
public:
    // Distance between neighbouring pages along x, and the speed of every slide.
    static constexpr float rightPos = 5.7f;
    static constexpr float speed = 15.0f;
    static constexpr std::int32_t TILES_PER_PAGE = 20;
    static constexpr std::int32_t ROWS = 5;
    static constexpr std::int32_t COLUMNS = 4;
    // Tile spacing on a page.
    static constexpr float COLUMN_SPACE = 1.28f;
    static constexpr float ROW_SPACE = 1.45f;
    static constexpr const char* ITEM_NAME = "Item";

    // Set in the scene: the strip (its object carries the GroupMap), the page and tile templates
    // and the two page buttons.
    rt::Transform* m_tranform = nullptr;
    const rt::Template* Group = nullptr;
    const rt::Template* MapObj = nullptr;
    rt::SceneObject* ButtonNext = nullptr;
    rt::SceneObject* ButtonPreview = nullptr;
    // The dots under the pages; optional.
    PageDots* Dots = nullptr;
    // Optional, set in the scene: the stone of the trail through the tiles, the picture of the
    // game's end (laid on the last page's empty rows), the button that plays the level to play
    // next (hidden once the game is complete) and the line that names the chapter in view.
    const rt::Template* TrailStone = nullptr;
    const rt::Template* GameEnd = nullptr;
    rt::SceneObject* PlayButton = nullptr;
    rt::Text* ChapterName = nullptr;
    // Tints of the game's end: before it is reached, and once it is.
    static constexpr rt::Color END_AHEAD{1.0f, 1.0f, 1.0f, 0.45f};
    static constexpr rt::Color END_REACHED{1.0f, 1.0f, 1.0f, 1.0f};
    // Local (x, y) of each page inside the strip, by page index.
    std::vector<rt::Vec2> groupPosition;

    // Bound to the page buttons; each clicks, even when a slide is under way and it waits.
    void MoveToNext();
    void MoveToBack();
    // Bound to the play button: opens the level to play next (nothing while a slide is under
    // way or when there is none).
    void PlayNext();

    // The page in view (0-based) and the number of pages, for whoever draws or checks the map.
    static std::int32_t pageInView();
    std::int32_t pageCount() const { return numberOfGroup; }
    // The level to play next, marked on its tile: the highest unlocked level, 0 when there is
    // none or the game is complete.
    std::int32_t currentLevel() const { return currentLevel_; }

protected:
    void onFirstFrame() override;
    void onFrame() override;

private:
    void click();
    void GroupCreate();
    void markCurrentLevel();
    // Where tile `index` (0-based on its page) sits in the page's space.
    rt::Vec2 tileAt(std::int32_t index) const;
    void layTrails();
    void layGameEnd();
    void showChapterName(std::int32_t page);
    void showLastPlayedPage();
    // Logs the page's position after `label` and slides the strip to bring it into view.
    void slideTo(std::int32_t page, const char* label);
    // Activates `page` and deactivates every other page but `alsoShown` (-1 for none).
    void showPages(std::int32_t page, std::int32_t alsoShown);
    // The page nearest the strip's offset `stripOffset` (the negated strip x), -1 without pages.
    std::int32_t pageAt(float stripOffset) const;
    static void setShown(rt::SceneObject* button, bool shown);

    GroupMap* _GroupMap = nullptr;
    rt::SceneObject* tmp = nullptr;
    rt::SceneObject* tmpGroup = nullptr;
    rt::Vec2 vttmp{};
    // Where the tile of row 0, column 0 sits on its page.
    rt::Vec2 baseMapPos{-1.92f, 3.14f};
    std::int32_t numberOfGroup = 0;
    // The page objects by index, and the page a slide is leaving (-1 when none is).
    std::vector<rt::SceneObject*> pages_;
    std::int32_t leavingPage_ = -1;
    // The tile of the highest unlocked level seen while building, and its level.
    Map* currentTile_ = nullptr;
    std::int32_t currentLevel_ = 0;
    // The page whose chapter the name line shows (-1 before the first).
    std::int32_t namedPage_ = -1;
};
