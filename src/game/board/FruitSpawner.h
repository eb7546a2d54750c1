// The board: the 7 x 7 grid of fruit objects, its geometry, the kinds in play for the level,
// the first fill, the per-column lists through which destroyed fruits come back, the refill
// that empties them, and the making of power fruits.
#pragma once

#include "runtime/Component.h"
#include "runtime/Math.h"
#include "runtime/World.h"

#include <array>
#include <cstdint>
#include <vector>

namespace rt {
struct Sprite;
} // namespace rt

class Fruit;

class FruitSpawner : public rt::Component {
public:
    static constexpr int SIZE = 7;
    static constexpr int KINDS = 9;
    // The wild fruit's kind and picture index.
    static constexpr int WILD = 8;

    // The kinds in play, distinct values of 0..7 in the order they were drawn.
    std::vector<std::int32_t> kindsInPlay;
    // Indexed [column][row]; row 0 is the bottom.
    std::array<std::array<rt::SceneObject*, SIZE>, SIZE> cells{};
    // Per column: destroyed fruits waiting above it, in the order they arrived.
    std::array<std::vector<rt::SceneObject*>, SIZE> returning;

    // Supplied by the scene.
    const rt::Template* fruitTemplate = nullptr;
    // Kinds 0..7, then the wild fruit.
    std::array<const rt::Sprite*, KINDS> pictures{};
    std::array<const rt::Sprite*, KINDS> highlightPictures{};
    // Every fruit position is local to it.
    rt::SceneObject* fruitParent = nullptr;

    // Base height of the waiting area above the board.
    static constexpr float kWaitingHeight = 5.0f;
    static constexpr float kColumnSpacing = 0.658f;
    static constexpr float kRowSpacing = 0.65f;
    // Centre of the bottom-left cell.
    static constexpr rt::Vec2 kFirstCell{-1.98f, -1.92f};

    std::vector<std::int32_t> drawKindsInPlay();
    void clearReturning();
    void deal();
    void dealCell(std::int32_t x, std::int32_t y);
    rt::SceneObject* makeFruit(rt::Vec3 position, std::int32_t type, std::int32_t power,
                               rt::Vec2 cell);

    // Closes the board's gaps as the rules plan them, then refills.
    void settle();
    // Turns every staged fruit into a new fruit that falls into a free cell of its column; one
    // of them carries the flag whose landing unlocks the board.
    void AddFruit();
    // One staged fruit becomes a new fruit of a random kind in play, falling into `row` of
    // column x; null (and a log line) when the rules found the column had no free cell for it.
    rt::SceneObject* remake(rt::SceneObject* obj, std::int32_t x, std::int32_t row);
    // Brings a chain's first fruit back onto its cell as a power fruit.
    void placePowerFruit(rt::SceneObject* obj, std::int32_t power);

protected:
    void onCreate() override;
    void onFirstFrame() override;
    void onDestroy() override;
};
