// The map's account of the whole game, at the top of the screen: the stars earned out of all
// there are (three per level), and once the last level is won, the line that the game is complete.
// Read from the store on the map's first frame, like the tiles.
#pragma once

#include "runtime/Component.h"

namespace rt {
class SceneObject;
class Text;
} // namespace rt

class MapProgress : public rt::Component {
public:
    // Set in the scene; the complete line is inactive until shown.
    rt::Text* StarsText = nullptr;
    rt::SceneObject* GameComplete = nullptr;

protected:
    void onFirstFrame() override;
};
