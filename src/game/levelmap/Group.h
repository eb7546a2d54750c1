// The component of a map page. The map neither fills nor reads its list; it marks the object as a
// page for whoever looks at the scene.
#pragma once

#include "runtime/Component.h"

#include <vector>

namespace rt {
class SceneObject;
}

class Group : public rt::Component {
public:
    std::vector<rt::SceneObject*> Chils;
};
