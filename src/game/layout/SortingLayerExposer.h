// Gives the mesh renderer on its object the sorting layer and order chosen in the scene.
#pragma once

#include "runtime/Component.h"

#include <cstdint>
#include <string>

class SortingLayerExposer : public rt::Component {
public:
    std::string SortingLayerName = "Default";
    std::int32_t SortingOrder = 0;

protected:
    void onEnable() override;

private:
    void apply();
};
