#include "board/Fruit.h"

#include "runtime/Animation.h"

void Fruit::onFirstFrame() {
    if (rt::SceneObject* selected = object().findChild("Selected")) {
        SelectAnim = selected->get<rt::Animation>();
    }
}
