/*
 * Turns game events into clip numbers, which all go through play. That is where the sound switch,
 * the table's bounds and a missing audio source are checked, so callers need no checks of their
 * own. The numbers must match the order in which the scene fills aclip.
 */
#include "audio/Sound.h"

#include "audio/SingleInstance.h"
#include "session/Context.h"

#include <algorithm>

void Sound::onCreate() {
    keepSingleInstance(*this, game::context().parts.sound);
}

void Sound::onDestroy() {
    releaseSingleInstance(*this, game::context().parts.sound);
}

void Sound::play(std::size_t index) {
    if (!game::context().soundOn || index >= aclip.size()) {
        return;
    }
    if (auto* source = object().get<rt::AudioSource>()) {
        source->playOneShot(aclip[index]);
    }
}

void Sound::click() {
    play(0);
}

void Sound::select(int count) {
    // A chain is never shorter than one fruit; a negative count would index before the table.
    if (count < 0) {
        return;
    }
    // A chain of 4 plays clip 4; a chain of 12 plays clip 9.
    play(static_cast<std::size_t>(std::min(count, SELECT_MAX)));
}

void Sound::fire() {
    play(10);
}

void Sound::warning() {
    play(11);
}

void Sound::win() {
    play(12);
}

void Sound::lose() {
    play(13);
}

void Sound::popstar() {
    play(14);
}

void Sound::startgame() {
    play(15);
}

void Sound::blast() {
    play(16);
}

void Sound::makePowerFruit() {
    play(17);
}

void Sound::praise(int level) {
    if (level < 1 || level > PRAISE_LEVELS) {
        return;
    }
    // Levels 1 to 3 give clips 18 to 20.
    play(17 + static_cast<std::size_t>(level));
}
