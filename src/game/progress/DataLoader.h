// Placed in an early scene so the level records exist before the map first builds its pages.
#pragma once

#include "runtime/Component.h"

class DataLoader : public rt::Component {
protected:
    void onFirstFrame() override;
};
