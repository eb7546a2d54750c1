// The win panel's scripts, added to the panel the play scene builds: `WinUI` on the panel; on its
// card the entrance animation "WinEnter", whose end event reaches `WinUI` through
// `CompleteWinAnimation` and then switches the animation off through `AnimationDisable`. The
// stars' animations are switched off until `WinUI` enables each in its turn.
#pragma once

class WinUI;

namespace rt {
class SceneObject;
}

namespace scenes {

// `winPanel` is the panel's holder (inactive until the level timer shows it) with the children
// "Card" and "HappyBear"; the card holds "Celebration", three "Star" and three "Value" texts
// (score, target, best, top to bottom), and may hold the row "Buttons" (with "next") and the
// last level's line "GameComplete" (with the text "TotalStars"). Call it once the panel is
// complete.
WinUI& addWinScripts(rt::SceneObject& winPanel);

} // namespace scenes
