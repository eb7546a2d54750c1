/*
 * Destroys the current banner along with this object, if an ads script is registered.
 */
#include "ads/HideBannerOnLeave.h"

#include "ads/AdPlacement.h"
#include "session/Context.h"

void HideBannerOnLeave::onDestroy() {
    if (game::context().parts.ads != nullptr) {
        game::context().parts.ads->hideBanner();
    }
}
