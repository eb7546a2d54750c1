/*
 * Decides each frame whether the pointer and back key belong to an ad, and draws the ads that are
 * up. Both takeInput and draw ask the network what is shown and use the same rectangle functions,
 * so the area that reacts is the area drawn. Two flags remember across frames where a press began.
 * Rectangles count y from the top, while the pointer comes in counting from the bottom.
 */
#include "runtime/AdOverlay.h"

#include "runtime/AdNetwork.h"
#include "runtime/DrawList.h"
#include "runtime/Sprite.h"
#include "runtime/Widgets.h"

#include <algorithm>
#include <string_view>

namespace rt::ads {

namespace {

// The smaller ratio, so the whole layout fits: a 1080 x 2400 screen gives min(1.5, 1.875) = 1.5.
float layoutScale(int screenWidth, int screenHeight) {
    return std::min(static_cast<float>(screenWidth) / Canvas::kReferenceWidth,
                    static_cast<float>(screenHeight) / Canvas::kReferenceHeight);
}

} // namespace

// Full width, but with a height that follows the layout scale: at 1080 x 2400 it is 150 pixels
// tall and starts at y = 2250.
Rect AdOverlay::bannerRect(int screenWidth, int screenHeight) {
    const float h = kBannerHeight * layoutScale(screenWidth, screenHeight);
    return {0.0f, static_cast<float>(screenHeight) - h, static_cast<float>(screenWidth), h};
}

Rect AdOverlay::creativeRect(int screenWidth, int screenHeight) {
    const float k = layoutScale(screenWidth, screenHeight);
    const float w = Canvas::kReferenceWidth * k;
    const float h = Canvas::kReferenceHeight * k;
    return {(static_cast<float>(screenWidth) - w) * 0.5f,
            (static_cast<float>(screenHeight) - h) * 0.5f, w, h};
}

// On a 1080 x 2400 screen with 3 pixels per point, the side is max(120, 132) = 132 and the margin
// 36. The creative starts at y = 240, so the control sits at x = 912, y = 276.
Rect AdOverlay::closeRect(int screenWidth, int screenHeight, float pixelsPerPoint) {
    // Laid out with the creative, so it stays on it when the screen is taller or wider than
    // the layout; a small phone's layout units would make it too small for a finger.
    const Rect creative = creativeRect(screenWidth, screenHeight);
    const float k = layoutScale(screenWidth, screenHeight);
    const float side = std::min(std::max(kCloseSize * k, kCloseMinPoints * pixelsPerPoint),
                                std::min(creative.w, creative.h));
    // Shrinks to 0 as the control grows to the creative's width, which keeps it from sticking out
    // on the left.
    const float margin = std::min(kCloseMargin * k, (creative.w - side) * 0.5f);
    return {creative.x + creative.w - margin - side, creative.y + margin, side, side};
}

bool AdOverlay::takeInput(const FrameInput& input, int screenWidth, int screenHeight,
                          float pixelsPerPoint) {
    if (network_.interstitialsShown() != interstitialsSeen_) {
        interstitialsSeen_ = network_.interstitialsShown();
        // A press begun on the previous interstitial's control must not close the new one.
        pressOnClose_ = false;
    }
    const Vec2 p{input.pointerPosition.x,
                 static_cast<float>(screenHeight) - input.pointerPosition.y};
    if (network_.interstitialShown()) {
        const Rect close = closeRect(screenWidth, screenHeight, pixelsPerPoint);
        if (input.pointerWentDown) {
            pressOnClose_ = close.contains(p);
        }
        // Both ends of the press must lie on the control; sliding off before the release cancels
        // it. A press and release within one frame also counts.
        const bool tappedClose = input.pointerWentUp && pressOnClose_ && close.contains(p);
        if (input.pointerWentUp) {
            pressOnClose_ = false;
        }
        if (tappedClose || input.backKeyWentDown) {
            pressOnClose_ = false;
            network_.closeInterstitial();
        }
        // A press that began on the ad ends on it too, even when the release closed it.
        pressOnBanner_ = false;
        return true;
    }
    if (input.pointerWentDown && network_.bannersShown() > 0 &&
        bannerRect(screenWidth, screenHeight).contains(p)) {
        pressOnBanner_ = true;
    }
    // Once begun on the banner, the press stays the banner's wherever the pointer moves, and its
    // last frame is taken as well. The test for a pointer no longer held ends a press whose
    // release was never reported.
    if (pressOnBanner_) {
        if (input.pointerWentUp || !input.pointerHeld) {
            pressOnBanner_ = false;
        }
        return true;
    }
    return false;
}

void AdOverlay::draw(DrawList& list, const SpriteLibrary& sprites, int w, int h,
                     float pixelsPerPoint) const {
    auto rect = [&](Rect r, const Sprite* sprite, Color colour) {
        DrawItem item;
        item.kind = DrawKind::Overlay;
        item.sprite = sprite;
        item.color = colour;
        item.rect = r;
        list.add(item);
    };
    // The creative keeps its shape inside its area, centred.
    auto creative = [&](Rect area, std::string_view name) {
        // Without a usable sprite only the plain background shows. The size check also guards the
        // divisions below.
        const Sprite* s = sprites.find(name);
        if (!s || s->size.x <= 0.0f || s->size.y <= 0.0f) {
            return;
        }
        // A 640 x 100 sprite in a 720 x 100 band gets k = min(1.125, 1) = 1 and is set in by 40 on
        // each side.
        const float k = std::min(area.w / s->size.x, area.h / s->size.y);
        const Vec2 size{s->size.x * k, s->size.y * k};
        rect({area.x + (area.w - size.x) * 0.5f, area.y + (area.h - size.y) * 0.5f, size.x, size.y},
             s, {});
    };
    if (network_.bannersShown() > 0) {
        const Rect band = bannerRect(w, h);
        rect(band, nullptr, {0.89f, 0.92f, 0.95f, 1.0f});
        creative(band, "ad_test_banner");
    }
    // Added after the banner, so the interstitial covers it.
    if (network_.interstitialShown()) {
        const Rect whole{0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)};
        rect(whole, nullptr, {0.84f, 0.87f, 0.91f, 1.0f});
        creative(creativeRect(w, h), "ad_test_interstitial");
        const Sprite* close = sprites.find("ad_close");
        // A missing sprite leaves a dark square, so the control can still be found.
        rect(closeRect(w, h, pixelsPerPoint), close,
             close ? Color{} : Color{0.2f, 0.27f, 0.35f, 1.0f});
    }
}

} // namespace rt::ads
