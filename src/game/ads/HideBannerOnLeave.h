// Put on the play's chain controller object: when the play scene closes (the object is freed),
// the banner shown over the play goes with it.
#pragma once

#include "runtime/Component.h"

class HideBannerOnLeave : public rt::Component {
protected:
    void onDestroy() override;
};
