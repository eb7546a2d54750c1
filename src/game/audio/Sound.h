// One-shot sound effects by game event, played on the audio source of this script's object.
#pragma once

#include "runtime/Audio.h"
#include "runtime/Component.h"

#include <array>
#include <cstddef>

class Sound : public rt::Component {
public:
    static constexpr std::size_t CLIP_COUNT = 21;
    // The highest selection clip; longer chains keep playing it.
    static constexpr int SELECT_MAX = 9;
    // Praise levels, from the shortest praised chain up.
    static constexpr int PRAISE_LEVELS = 3;

    // Filled by the scene: click, select_1..select_9, fire, warning, win, lose, popstar,
    // startgame, blast, power created, praise_1..praise_3.
    std::array<const rt::AudioClip*, CLIP_COUNT> aclip{};

    void click();
    // `count` is the chain length after it grew or shrank.
    void select(int count);
    void fire();
    void warning();
    void win();
    void lose();
    void popstar();
    void startgame();
    void blast();
    void makePowerFruit();
    // `level` 1..PRAISE_LEVELS; each rises above the one before.
    void praise(int level);

protected:
    void onCreate() override;
    void onDestroy() override;

private:
    void play(std::size_t index);
};
