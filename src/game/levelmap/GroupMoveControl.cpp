/*
 * Builds the pages and tiles on the first frame, then moves between pages through the page index
 * and slide flag in the game context, plus leavingPage_ here. GroupCreate adds to pages_ and
 * groupPosition together, so one index serves both. A page button changes the index, shows the
 * target beside the page being left and hands the strip to GroupMap; once the flag drops, onFrame
 * hides the page left behind. Tiles must come first, since they yield the currentTile_ and
 * currentLevel_ that the later first-frame steps read.
 */
#include "levelmap/GroupMoveControl.h"

#include "audio/Sound.h"
#include "levelmap/ChapterLook.h"
#include "levelmap/GroupMap.h"
#include "levelmap/Map.h"
#include "levelmap/MapTrail.h"
#include "levelmap/PageDots.h"
#include "navigation/ButtonActionController.h"
#include "play/PlayStart.h"
#include "progress/LevelRecords.h"
#include "runtime/GameServices.h"
#include "runtime/Input.h"
#include "runtime/Log.h"
#include "runtime/Renderers.h"
#include "runtime/Time.h"
#include "runtime/Widgets.h"
#include "runtime/World.h"
#include "session/Context.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// GroupMap moves a fixed distance per frame, so this rate also sets how long a slide lasts: 15 *
// 0.01 = 0.15 units a frame takes about 38 frames for 5.7 units, some 0.63 s at 60 frames a
// second.
constexpr int kTargetFrameRate = 60;

std::string text(rt::Vec2 v) {
    char out[64];
    std::snprintf(out, sizeof out, "(%.2f, %.2f)", static_cast<double>(v.x),
                  static_cast<double>(v.y));
    return out;
}

std::string text(rt::Vec3 v) {
    char out[96];
    std::snprintf(out, sizeof out, "(%.2f, %.2f, %.2f)", static_cast<double>(v.x),
                  static_cast<double>(v.y), static_cast<double>(v.z));
    return out;
}

// Replaces the colour of the object and its whole subtree, alpha included; an object without a
// sprite still passes the tint on to its children.
void tintAll(rt::SceneObject& o, rt::Color tint) {
    if (auto* sprite = o.get<rt::SpriteRenderer>()) {
        sprite->setColor(tint);
    }
    for (int i = 0; i < o.childCount(); ++i) {
        tintAll(*o.child(i), tint);
    }
}

} // namespace

void GroupMoveControl::onFirstFrame() {
    // A slide cut short by leaving the map never cleared the flag.
    game::context().mapMoving = false;
    rt::services::time().setTargetFrameRate(kTargetFrameRate);
    GroupCreate();
    // The trail reads the open levels before the mark, which forgets them once the game is won.
    layTrails();
    layGameEnd();
    markCurrentLevel();
    if (m_tranform != nullptr) {
        _GroupMap = m_tranform->object().get<GroupMap>();
    }
    // Has to follow markCurrentLevel: in a finished game currentLevel_ is 0 by now, so with no
    // level played the map opens on page 0.
    showLastPlayedPage();
}

void GroupMoveControl::GroupCreate() {
    const std::int32_t N = LevelRecords::LevelCount();
    // Rounds up and never goes below 1: 20 levels give 1 page, 21 give 2, 45 give 3.
    numberOfGroup = N <= TILES_PER_PAGE ? 1 : N / TILES_PER_PAGE + (N % TILES_PER_PAGE != 0);
    setShown(ButtonPreview, numberOfGroup > 1);
    setShown(ButtonNext, numberOfGroup > 1);
    if (Group == nullptr || m_tranform == nullptr) {
        rt::log("map has no page template or strip");
        return;
    }
    rt::World& w = world();
    for (std::int32_t p = 0; p < numberOfGroup; ++p) {
        const rt::Vec3 own = Group->position;
        tmpGroup = &w.instantiate(*Group, {rightPos * static_cast<float>(p), own.y, own.z}, {});
        tmpGroup->transform().setParent(m_tranform, true);
        pages_.push_back(tmpGroup);
        // Read after parenting because slides need the page's place inside the strip; its negated
        // x is the strip x that brings the page into view.
        const rt::Vec3 local = tmpGroup->transform().localPosition();
        rt::log("tmp group " + text(local) + " i " + std::to_string(p));
        groupPosition.push_back(local.xy());
        if (MapObj == nullptr) {
            continue;
        }
        for (std::int32_t r = 0; r < ROWS; ++r) {
            for (std::int32_t k = 0; k < COLUMNS; ++k) {
                // Levels count from 1 across all pages: page 1, row 2, column 3 gives 20 + 8 + 3 +
                // 1 = 32.
                const std::int32_t L = TILES_PER_PAGE * p + COLUMNS * r + k + 1;
                if (L > N) {
                    // Leaves only this row, but each later row starts at a higher level and stops
                    // at its first column too.
                    break;
                }
                vttmp = tileAt(COLUMNS * r + k);
                tmp = &w.instantiate(*MapObj);
                tmp->setParent(tmpGroup, true);
                tmp->transform().setLocalPosition({vttmp.x, vttmp.y, 0.0f});
                tmp->setName(ITEM_NAME);
                if (auto* map = tmp->get<Map>()) {
                    map->SetPlayer(L);
                    map->SetMap();
                    // Tiles come in level order: the last unlocked one is the highest.
                    if (!map->player->Locked) {
                        currentTile_ = map;
                        currentLevel_ = map->player->Level;
                    }
                }
            }
        }
    }
}

void GroupMoveControl::markCurrentLevel() {
    // Once the last level is won there is nothing left to point at.
    if (currentTile_ == nullptr || LevelRecords::IsGameComplete()) {
        currentTile_ = nullptr;
        currentLevel_ = 0;
        setShown(PlayButton, false);
        return;
    }
    currentTile_->SetCurrent(true);
    setShown(PlayButton, true);
}

// Fills rows left to right, downwards: index 6 is column 2, row 1, at (-1.92 + 2.56, 3.14 - 1.45)
// = (0.64, 1.69). The index need not have a tile; layGameEnd asks for empty rows.
rt::Vec2 GroupMoveControl::tileAt(std::int32_t index) const {
    return {baseMapPos.x + COLUMN_SPACE * static_cast<float>(index % COLUMNS),
            baseMapPos.y - ROW_SPACE * static_cast<float>(index / COLUMNS)};
}

void GroupMoveControl::layTrails() {
    const std::int32_t N = LevelRecords::LevelCount();
    for (std::size_t p = 0; p < pages_.size(); ++p) {
        // The last page may be short: with 45 levels, page 2 starts at level 41 and gets min(20,
        // 5) = 5 levels.
        const std::int32_t first = static_cast<std::int32_t>(p) * TILES_PER_PAGE + 1;
        map_trail::lay({.page = pages_[p],
                        .stone = TrailStone,
                        .firstLevel = first,
                        .levels = std::min(TILES_PER_PAGE, N - first + 1),
                        .columns = COLUMNS,
                        .firstTile = baseMapPos,
                        .columnSpace = COLUMN_SPACE,
                        .rowSpace = ROW_SPACE},
                       currentLevel_);
    }
}

void GroupMoveControl::layGameEnd() {
    // In the rows the last page leaves empty, below its last tile: where the way leads.
    const std::int32_t onLast = LevelRecords::LevelCount() - (numberOfGroup - 1) * TILES_PER_PAGE;
    const std::int32_t usedRows = (onLast + COLUMNS - 1) / COLUMNS;
    // Needs at least two empty rows. With 45 levels the last page holds 5 tiles in 2 rows, so the
    // picture is centred between rows 2 and 4, at y = (0.24 - 2.66) / 2 = -1.21.
    if (GameEnd == nullptr || pages_.empty() || onLast <= 0 || usedRows > ROWS - 2) {
        return;
    }
    rt::SceneObject& end = world().instantiate(*GameEnd);
    end.setParent(pages_.back(), false);
    const float top = tileAt(usedRows * COLUMNS).y;
    const float bottom = tileAt((ROWS - 1) * COLUMNS).y;
    end.transform().setLocalPosition({0.0f, (top + bottom) * 0.5f, 0.0f});
    const rt::Color tint = LevelRecords::IsGameComplete() ? END_REACHED : END_AHEAD;
    tintAll(end, tint);
}

// Runs every frame, so namedPage_ keeps the title from being rebuilt until the page changes; its
// start value of -1 lets page 0 through the first time.
void GroupMoveControl::showChapterName(std::int32_t page) {
    if (ChapterName == nullptr || page == namedPage_) {
        return;
    }
    namedPage_ = page;
    ChapterName->setText(ChapterLook::title(page));
}

void GroupMoveControl::PlayNext() {
    if (game::context().mapMoving || currentTile_ == nullptr || game::context().buttonBusy) {
        return;
    }
    click();
    // Play does not check the lock; currentTile_ is only ever set to an unlocked tile.
    currentTile_->Play();
}

// During a slide this is already the page being slid to, as the index changes before the strip
// moves.
std::int32_t GroupMoveControl::pageInView() {
    return game::context().mapPage;
}

void GroupMoveControl::showLastPlayedPage() {
    // Coming back from a play, the map opens where that level is; before any play, where the
    // level to play next is (page 0 when there is none).
    std::int32_t level = currentLevel_;
    if (const auto& played = game::play().record(); played && played->Level > 0) {
        level = played->Level;
    }
    std::int32_t page = 0;
    if (level > 0) {
        // Levels 1 to 20 give page 0 and 21 gives page 1; the clamp keeps a record beyond the last
        // level on an existing page.
        page = std::clamp((level - 1) / TILES_PER_PAGE, 0, std::max(numberOfGroup - 1, 0));
    }
    game::context().mapPage = page;
    showPages(page, -1);
    if (m_tranform != nullptr && static_cast<std::size_t>(page) < groupPosition.size()) {
        const rt::Vec3 at = m_tranform->localPosition();
        m_tranform->setLocalPosition(
            {-groupPosition[static_cast<std::size_t>(page)].x, at.y, at.z});
    }
}

void GroupMoveControl::onFrame() {
    if (leavingPage_ >= 0 && !game::context().mapMoving) {
        // The slide has ended: the page it left is out of view.
        showPages(game::context().mapPage, -1);
        leavingPage_ = -1;
    }
    if (numberOfGroup == 1) {
        setShown(ButtonPreview, false);
        setShown(ButtonNext, false);
    } else if (numberOfGroup >= 2 && game::context().mapPage == 0) {
        setShown(ButtonPreview, false);
        setShown(ButtonNext, true);
    } else {
        setShown(ButtonPreview, true);
        setShown(ButtonNext, game::context().mapPage < numberOfGroup - 1);
    }
    if (Dots != nullptr) {
        Dots->show(numberOfGroup, game::context().mapPage);
    }
    showChapterName(game::context().mapPage);
    if (rt::services::input().backKeyWentDown()) {
        ButtonActionController::backToTitleAtOnce();
    }
}

// The index changes only while no slide runs, so it always names the current slide's target. On
// the last of 3 pages it goes from 2 to 3, fails the test and is put back to 2.
void GroupMoveControl::MoveToNext() {
    click();
    if (game::context().mapMoving) {
        rt::log("is moving next ");
        return;
    }
    ++game::context().mapPage;
    if (game::context().mapPage < numberOfGroup) {
        rt::log("index right " + std::to_string(game::context().mapPage));
        slideTo(game::context().mapPage, "Right Value  ");
    } else {
        game::context().mapPage = numberOfGroup - 1;
    }
}

void GroupMoveControl::MoveToBack() {
    click();
    if (game::context().mapMoving) {
        rt::log("is moving previous ");
        return;
    }
    --game::context().mapPage;
    if (game::context().mapPage < 0) {
        game::context().mapPage = 0;
        return;
    }
    rt::log("index left " + std::to_string(game::context().mapPage));
    slideTo(game::context().mapPage, "Left Value  ");
}

void GroupMoveControl::slideTo(std::int32_t page, const char* label) {
    // Pages exist only once the map is built; a page without a position has nowhere to go.
    if (page < 0 || static_cast<std::size_t>(page) >= groupPosition.size()) {
        return;
    }
    const rt::Vec2 at = groupPosition[static_cast<std::size_t>(page)];
    rt::log(label + text(at));
    // The strip shows two pages while it slides: wherever it is now, and where it goes.
    const rt::Vec3 strip = m_tranform != nullptr ? m_tranform->localPosition() : rt::Vec3{};
    // Taken from the strip, because mapPage already holds the target by now.
    leavingPage_ = pageAt(-strip.x);
    showPages(page, leavingPage_);
    if (_GroupMap != nullptr) {
        // Raises the slide flag within this call, before onFrame can see leavingPage_ set with the
        // flag down and hide the old page too early.
        _GroupMap->Moveto(-at.x, speed);
    }
}

void GroupMoveControl::click() {
    if (game::context().parts.sound != nullptr) {
        game::context().parts.sound->click();
    }
}

// Pages at 0, 5.7 and 11.4 with an offset of 8.0 lie 8.0, 2.3 and 3.4 away, so page 1 wins; on a
// tie the lower page stays.
std::int32_t GroupMoveControl::pageAt(float stripOffset) const {
    // The page whose position is nearest the strip's offset: the one in view.
    std::int32_t nearest = -1;
    float best = 0.0f;
    for (std::size_t p = 0; p < groupPosition.size(); ++p) {
        const float distance = std::abs(groupPosition[p].x - stripOffset);
        if (nearest < 0 || distance < best) {
            nearest = static_cast<std::int32_t>(p);
            best = distance;
        }
    }
    return nearest;
}

// An alsoShown of -1 matches no index, which leaves just the one page active.
void GroupMoveControl::showPages(std::int32_t page, std::int32_t alsoShown) {
    for (std::size_t p = 0; p < pages_.size(); ++p) {
        const auto index = static_cast<std::int32_t>(p);
        pages_[p]->setActive(index == page || index == alsoShown);
    }
}

void GroupMoveControl::setShown(rt::SceneObject* button, bool shown) {
    if (button != nullptr) {
        button->setActive(shown);
    }
}
