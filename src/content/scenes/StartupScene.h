// The start-up scene, the game's first: the splash under a fade that uncovers it, and after
// 3.6 s covers it again and opens "HomeScene". Being first, it makes what lives for the whole run:
// the level records' defaults, the ads object, the sound and music players and the button
// dispatcher with the switch pictures.
#pragma once

#include "runtime/World.h"

#include <string>
#include <vector>

namespace scenes {

inline constexpr const char* kStartupScene = "Startup";
// Opacity per second: the splash is uncovered in 1 s and covered again completely in the
// second the start-up waits for its fade.
inline constexpr float kStartupFadeSpeed = 1.0f;

void registerStartupScene(rt::World& world);
// The pictures its first frame shows, so that a window can decode them while it opens.
std::vector<std::string> startupFirstPictures();

// A development shortcut past the splash: the run's survivors, then the title at once (tests that
// reload the page many times open it).
inline constexpr const char* kTitleStartScene = "TitleStart";
void registerTitleStartScene(rt::World& world);

// What the first scene of a run makes to live for the whole run: the level records' defaults
// (written before anything reads them), the ads object, the sound and music players and the
// button dispatcher. The development shortcut into a level builds the same.
void addRunSurvivors(rt::World& w);

} // namespace scenes
