// "RecordsScene", the records screen: the player's records and the achievements on a page, with
// the dispatcher's "back" to the title. And the callout of a newly earned achievement, made with
// the run's survivors.
#pragma once

#include "runtime/World.h"

namespace scenes {

inline constexpr const char* kRecordsScene = "RecordsScene";

void registerRecordsScene(rt::World& world);

// The callout's canvas and plaque, kept across scenes (once per run).
void addAchievementCallout(rt::World& world);

} // namespace scenes
