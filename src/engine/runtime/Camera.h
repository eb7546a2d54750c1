// The screen and the main camera.
//
// The camera is orthographic and looks down +z from z = -10; its size is half the height of its
// view in world units (5: the view is 10 units tall, whatever the screen), and the width follows
// the screen's shape. Design screen: 720 x 1280 pixels. Screen points are pixels from the
// bottom-left corner; viewport points run 0..1 across the screen; the z of a screen or viewport
// point is its distance in front of the camera.
#pragma once

#include "runtime/Math.h"

namespace rt {

class Screen {
public:
    static constexpr int kDesignWidth = 720;
    static constexpr int kDesignHeight = 1280;

    int width() const { return width_; }
    int height() const { return height_; }
    void setSize(int width, int height);
    // Pixels per point of the platform's own measure (a browser's CSS pixel, a desktop's window
    // coordinate): 3 on a phone that draws three pixels per CSS pixel. Touch targets use it.
    float pixelsPerPoint() const { return pixelsPerPoint_; }
    void setPixelsPerPoint(float k);

private:
    int width_ = kDesignWidth;
    int height_ = kDesignHeight;
    float pixelsPerPoint_ = 1.0f;
};

class Camera {
public:
    explicit Camera(const Screen& screen) : screen_(screen) {}

    float orthographicSize() const { return size_; }
    void setOrthographicSize(float size) { size_ = size; }
    Vec3 position() const { return position_; }
    void setPosition(Vec3 p) { position_ = p; }

    // Width and height of the view in world units.
    Vec2 viewSize() const;
    float pixelsPerUnit() const;

    Vec3 screenToWorld(Vec3 screen) const;
    Vec3 viewportToWorld(Vec3 viewport) const;
    Vec3 worldToScreen(Vec3 world) const;

private:
    const Screen& screen_;
    float size_ = 5.0f;
    Vec3 position_{0.0f, 0.0f, -10.0f};
};

} // namespace rt
