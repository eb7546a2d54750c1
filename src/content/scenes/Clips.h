// The game's animation clips, as keyframes in code. Each function makes one clip by the name
// the scenes play it by; templates add them to their animation components.
//
// Effect clips last exactly the lifetime their effect is given, so an effect is deleted on its
// last frame, never mid-motion. Clips that move an effect animate its child "body", because the
// effect's own position is set where it is spawned.
#pragma once

#include "runtime/Animation.h"
#include "runtime/Callback.h"

#include <string>

namespace clips {

// Fruit: the highlight pulses while selected; a landed fruit squashes and settles.
rt::AnimClip fruitSelected(); // "FruitSelected", looping, on the highlight child
rt::AnimClip fruitLanded();   // "fruit", on the fruit, moving its child "render"

// The low-time warning badge pulses.
rt::AnimClip warning(); // "Warning", looping

// Buttons: pressed down, let go (cancel or up), and the one-shot tap of dispatched buttons.
rt::AnimClip buttonPress();  // "ButtonPress"
rt::AnimClip buttonCancel(); // "ButtonCancel"
rt::AnimClip buttonUp();     // "ButtonUp"
rt::AnimClip buttonTap();    // "Tap", the default clip of a dispatched button
rt::AnimClip currentPulse(); // "CurrentPulse", looping: the glow of the level to play next

// Win panel: the entrance ends with `done` (the panel's end event); a star pops in.
rt::AnimClip winEntrance(rt::Callback done); // "WinEnter"
rt::AnimClip starPop();                      // "StarPop"

// Effects, lasting their effect's lifetime.
inline constexpr float kExplosionSeconds = 0.5f;
inline constexpr float kPowerBurstSeconds = 0.567f;
inline constexpr float kSparkSeconds = 0.371f;
inline constexpr float kStarStreakSeconds = 1.0f;
inline constexpr float kScorePopSeconds = 0.667f;
rt::AnimClip explosion();  // "Explosion"
rt::AnimClip powerBurst(); // "PowerBurst"
rt::AnimClip spark();      // "Spark"
rt::AnimClip starStreak(); // "StarStreak"
rt::AnimClip scorePop();   // "ScorePop": rises and fades, on the child "body"
rt::AnimClip powerGlow();  // "Glow", looping

// The tutorial's hand drags across three fruits and lifts.
rt::AnimClip tutorialDrag(); // "TutorialDrag", looping

} // namespace clips
