// One level tile of the map: it keeps the level's record, draws the number, the lock and the
// stars, and starts the level when an unlocked tile is pressed and released on.
//
// The record is read once, when the map builds the tile; a tile never reads the store again, so
// it shows the records as they were when the map was entered.
#pragma once

#include "progress/Player.h"
#include "runtime/Component.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

namespace rt {
class SpriteRenderer;
struct Sprite;
} // namespace rt

class Map : public rt::Component {
public:
    // The record as read when the tile was built; the very object a play of this tile gets.
    std::shared_ptr<Player> player;
    // The digit slots, leftmost first.
    std::array<rt::SpriteRenderer*, 3> Number{};
    // Index = digit value.
    std::array<const rt::Sprite*, 10> NumberSprite{};
    // 0: locked, 1: unlocked.
    std::array<const rt::Sprite*, 2> backgroundSprite{};
    // The stars picture; its object shows only on unlocked tiles.
    rt::SpriteRenderer* Stars = nullptr;
    // Shown when the stars drawn were won at ease (a relaxed or untimed clock).
    rt::SceneObject* EaseMark = nullptr;
    // Index = stars earned, 0..3.
    std::array<const rt::Sprite*, 4> StartsSprite{};
    // The pulsing glow behind the tile of the level to play next; inactive on every other tile.
    rt::SceneObject* Current = nullptr;

    static constexpr std::string_view PRESS_CLIP = "ButtonPress";
    static constexpr std::string_view CANCEL_CLIP = "ButtonCancel";
    // Slot x offsets for three and for two digits, in the digit holder's space: neighbouring
    // digits 32 px apart on the tile, as close as their 36 px pictures let them read as one number.
    static constexpr float THREE_DIGITS_X = 0.56f;
    static constexpr float TWO_DIGITS_X = 0.28f;
    // Three slots draw up to this number; larger (and negative) numbers draw no digits.
    static constexpr std::int32_t MAX_DRAWN_LEVEL = 999;

    // Reads level `index`'s record from the store into a new `player`.
    void SetPlayer(std::int32_t index);
    // Background, stars, then the number, from `player`.
    void SetMap();
    // Starts the tile's level with its own record. Does not look at the lock: only an unlocked
    // tile's release calls it.
    void Play();
    // Marks this tile as the level to play next, or takes the mark away.
    void SetCurrent(bool current);
    bool isCurrent() const;

protected:
    void onPress() override;
    // Plays "ButtonCancel"; a release that lands back on this tile also starts the level.
    void onRelease() override;

private:
    void SetSpriteRender();
    void setStars();
    void SetlevelNumber();
    void SetNumber(std::array<rt::SpriteRenderer*, 3>& number);
    void playClip(std::string_view name);
    bool releasedOnThisTile() const;

    std::int32_t d = 0;
    std::int32_t c = 0;
    std::int32_t t = 0;
};
