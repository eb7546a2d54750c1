// Scales its sprite to the camera's view: to exactly the view, or, keeping the aspect, by the
// larger of the two fitting factors. Fitted when created, and on every fixed step if asked.
#pragma once

#include "runtime/Component.h"

class AutoStretchSprite : public rt::Component {
public:
    bool KeepAspectRatio = true;
    bool ExecuteOnUpdate = false;

protected:
    void onCreate() override;
    void onFixedStep() override;

private:
    void Resize(bool keepAspect);
};
