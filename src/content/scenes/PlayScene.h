// "PlayScene": one play of one level — the board, its effects and HUD, the play state, the level
// timer with its bar, warning and the pause, lose, win and tutorial panels, and the audio objects.
//
// And the level start-up scene, the development shortcut into one level (`--level N`): it makes
// what the start-up scene makes for the whole run, writes the default records, reads the chosen
// level's record, makes it the play's record with a score of 0 and opens "PlayScene" — the same
// steps a level tile takes.
#pragma once

#include "runtime/World.h"

#include <cstdint>

namespace scenes {

inline constexpr const char* kPlayScene = "PlayScene";
inline constexpr const char* kLevelStartScene = "LevelStart";
inline constexpr const char* kDailyStartScene = "DailyStart";

void registerPlayScene(rt::World& world);
// Registers the level start-up scene for `level`; open it with kLevelStartScene.
void registerLevelStartScene(rt::World& world, std::int32_t level);
// The same shortcut into today's board (`--daily`); open it with kDailyStartScene.
void registerDailyStartScene(rt::World& world);

} // namespace scenes
