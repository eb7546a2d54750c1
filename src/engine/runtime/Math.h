// Small value types shared by the runtime and the game: vectors, colours, rectangles.
#pragma once

#include <cmath>

namespace rt {

// Being an aggregate, it can be built from a braced pair such as {x, y}, which the operators rely
// on.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr bool operator==(Vec2 a, Vec2 b) = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    // With z left out the point lies at depth 0, so {3, 4} becomes (3, 4, 0).
    constexpr Vec3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    constexpr Vec2 xy() const { return {x, y}; }

    friend constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr bool operator==(Vec3 a, Vec3 b) = default;
};

// The defaults make Color{} opaque white, which is what Overlay::beginFrame() resets to.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    friend constexpr bool operator==(Color, Color) = default;
};

// A rectangle in pixels or canvas units: x, y is the top-left corner, y grows downwards.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    // All four edges count as inside: with x = 10 and w = 5, both 10 and 15 are contained, so two
    // rectangles that touch both contain a point on their shared edge.
    constexpr bool contains(Vec2 p) const {
        return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h;
    }
    friend constexpr bool operator==(Rect, Rect) = default;
};

// Multiply degrees by this: 90 gives about 1.5708.
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

} // namespace rt
