// What the test ad network puts on the screen, and the input it takes while it is there:
//
// - A loaded banner is drawn across the bottom of the screen: the full width, `kBannerHeight`
//   canvas units of the 720 x 1280 layout tall (the band the scenes keep clear), in front of
//   everything. A press that begins on it belongs to the banner.
// - A shown interstitial covers the whole screen; its creative is the 720 x 1280 layout fitted
//   and centred, with the close control inside the creative's top-right corner, whatever the
//   screen's shape, and never smaller than a finger (44 points). It takes every press and the
//   back key until it is closed.
//
// The network (AdNetwork.h) knows which ads are loaded and shown; this overlay only reads that and
// closes the interstitial when its control is tapped. Main thread only.
#pragma once

#include "runtime/Input.h"
#include "runtime/Math.h"

#include <cstdint>

namespace rt {
class DrawList;
class SpriteLibrary;
} // namespace rt

namespace rt::ads {

class AdNetwork;

class AdOverlay {
public:
    // The band a banner covers, in canvas units of the 720 x 1280 layout.
    static constexpr float kBannerHeight = 100.0f;
    static constexpr float kCloseSize = 80.0f;
    static constexpr float kCloseMargin = 24.0f;
    // The smallest control a finger hits, in points (CSS pixels in a browser).
    static constexpr float kCloseMinPoints = 44.0f;

    explicit AdOverlay(AdNetwork& network) : network_(network) {}

    // Once per frame, before the network's update: true when this frame's pointer and back key
    // belong to an ad (a shown interstitial, or a press that began on the banner); the game must
    // not see them.
    bool takeInput(const FrameInput& input, int screenWidth, int screenHeight,
                   float pixelsPerPoint = 1.0f);
    // Adds the shown ads to the end of the draw list, in front of everything.
    void draw(DrawList& list, const SpriteLibrary& sprites, int screenWidth, int screenHeight,
              float pixelsPerPoint) const;

    // In screen pixels, origin top-left.
    static Rect bannerRect(int screenWidth, int screenHeight);
    // Where the interstitial's creative is drawn, and its close control inside it.
    static Rect creativeRect(int screenWidth, int screenHeight);
    static Rect closeRect(int screenWidth, int screenHeight, float pixelsPerPoint = 1.0f);

private:
    AdNetwork& network_;
    bool pressOnBanner_ = false;
    bool pressOnClose_ = false;
    // The network's count of interstitials shown when the overlay last looked: a new one starts
    // with no press on its control.
    std::uint64_t interstitialsSeen_ = 0;
};

} // namespace rt::ads
