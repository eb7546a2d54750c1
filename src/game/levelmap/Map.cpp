#include "levelmap/Map.h"

#include "audio/Sound.h"
#include "navigation/ButtonActionController.h"
#include "progress/LevelRecords.h"
#include "runtime/Animation.h"
#include "runtime/GameServices.h"
#include "runtime/Input.h"
#include "runtime/Log.h"
#include "runtime/Renderers.h"
#include "session/Context.h"

#include <algorithm>
#include <string>

namespace {

void show(rt::SpriteRenderer* slot, const rt::Sprite* sprite) {
    if (slot != nullptr) {
        slot->setSprite(sprite);
    }
}

void placeX(rt::SpriteRenderer* slot, float x) {
    if (slot != nullptr) {
        slot->transform().setLocalPosition({x, 0.0f, 0.0f});
    }
}

} // namespace

void Map::SetPlayer(std::int32_t index) {
    player = std::make_shared<Player>(LevelRecords::ReadPlayer(index));
}

void Map::SetMap() {
    if (!player) {
        player = std::make_shared<Player>();
    }
    SetSpriteRender();
    setStars();
    SetlevelNumber();
}

void Map::SetSpriteRender() {
    auto* background = object().get<rt::SpriteRenderer>();
    if (background != nullptr) {
        background->setSprite(backgroundSprite[player->Locked ? 0 : 1]);
    }
    if (Stars != nullptr) {
        Stars->object().setActive(!player->Locked);
    }
}

void Map::setStars() {
    if (Stars == nullptr) {
        return;
    }
    // A store edited by hand can hold any count; the pictures go from none to three.
    const std::int32_t last = static_cast<std::int32_t>(StartsSprite.size()) - 1;
    // More stars at ease than timed: those show, with the mark that says how they were earned.
    const bool atEase = player->EaseStars > player->Stars && !player->Locked;
    const std::int32_t stars = atEase ? player->EaseStars : player->Stars;
    Stars->setSprite(StartsSprite[static_cast<std::size_t>(std::clamp(stars, 0, last))]);
    if (EaseMark != nullptr) {
        EaseMark->setActive(atEase);
    }
}

void Map::SetlevelNumber() {
    if (player->Locked) {
        for (rt::SpriteRenderer* slot : Number) {
            show(slot, nullptr);
        }
        return;
    }
    SetNumber(Number);
}

void Map::SetNumber(std::array<rt::SpriteRenderer*, 3>& number) {
    const std::int32_t L = player->Level;
    // Three slots cannot hold a thousand, and a negative number has no digit pictures: rather
    // than a wrong number the tile shows none (it still plays its level).
    if (L < 0 || L > MAX_DRAWN_LEVEL) {
        rt::log("tile cannot draw level number " + std::to_string(L));
        for (rt::SpriteRenderer* slot : number) {
            show(slot, nullptr);
        }
        return;
    }
    d = (L % 100) % 10;
    c = (L % 100) / 10;
    t = L / 100;
    // The three-digit test comes first, so 100..109 keep their tens 0.
    if (L >= 100) {
        show(number[0], NumberSprite[static_cast<std::size_t>(t)]);
        show(number[1], NumberSprite[static_cast<std::size_t>(c)]);
        show(number[2], NumberSprite[static_cast<std::size_t>(d)]);
        placeX(number[0], -THREE_DIGITS_X);
        placeX(number[1], 0.0f);
        placeX(number[2], THREE_DIGITS_X);
    } else if (c >= 1) {
        show(number[0], NumberSprite[static_cast<std::size_t>(c)]);
        show(number[1], NumberSprite[static_cast<std::size_t>(d)]);
        show(number[2], nullptr);
        placeX(number[0], -TWO_DIGITS_X);
        placeX(number[1], TWO_DIGITS_X);
    } else {
        show(number[0], NumberSprite[static_cast<std::size_t>(d)]);
        show(number[1], nullptr);
        show(number[2], nullptr);
        placeX(number[0], 0.0f);
    }
}

void Map::Play() {
    ButtonActionController::playRecord(player);
}

void Map::SetCurrent(bool current) {
    if (Current != nullptr) {
        Current->setActive(current);
    }
}

bool Map::isCurrent() const {
    return Current != nullptr && Current->activeSelf();
}

void Map::onPress() {
    if (!player || player->Locked) {
        return;
    }
    if (game::context().parts.sound != nullptr) {
        game::context().parts.sound->click();
    }
    playClip(PRESS_CLIP);
}

void Map::onRelease() {
    if (!player || player->Locked) {
        return;
    }
    playClip(CANCEL_CLIP);
    // Only a press and a release both on this tile choose its level; sliding off cancels.
    if (releasedOnThisTile()) {
        Play();
    }
}

void Map::playClip(std::string_view name) {
    if (auto* animation = object().get<rt::Animation>()) {
        animation->setEnabled(true);
        animation->play(name);
    }
}

bool Map::releasedOnThisTile() const {
    return rt::services::objectAtScreen(rt::services::input().pointerPosition3()) == &object();
}
