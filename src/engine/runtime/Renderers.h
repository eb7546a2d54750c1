// Renderer components: what the draw list is made of.
//
// Drawing order of world renderers: sorting layer, then order in layer, then depth (a smaller
// world z is nearer the viewer and drawn later), then creation order. Widgets draw over the world
// and the overlay over widgets (see DrawList.h).
#pragma once

#include "runtime/Component.h"
#include "runtime/Math.h"
#include "runtime/Registry.h"
#include "runtime/Sprite.h"

#include <string>
#include <string_view>

namespace rt {

// The key that decides what is drawn in front: larger keys are drawn later.
struct SortKey {
    int layer = 0; // the layer's place in SortingLayers
    int order = 0;
    float z = 0.0f;
    std::uint64_t sequence = 0;

    // True when `a` is drawn before (behind) `b`.
    static bool behind(const SortKey& a, const SortKey& b) {
        if (a.layer != b.layer) {
            return a.layer < b.layer;
        }
        if (a.order != b.order) {
            return a.order < b.order;
        }
        if (a.z != b.z) {
            return a.z > b.z;
        }
        return a.sequence < b.sequence;
    }
};

class SpriteRenderer : public Component {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(const Sprite* sprite) : sprite_(sprite) {}

    const Sprite* sprite() const { return sprite_; }
    void setSprite(const Sprite* sprite) { sprite_ = sprite; }
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    int sortingLayer() const { return layer_; }
    void setSortingLayer(int layerId) { layer_ = layerId; }
    void setSortingLayerName(std::string_view name);
    int sortingOrder() const { return order_; }
    void setSortingOrder(int order) { order_ = order; }
    bool flipX() const { return flipX_; }
    void setFlipX(bool flip) { flipX_ = flip; }

    // Size of the sprite in world units at scale 1; zero without a sprite.
    Vec2 bounds() const { return sprite_ ? sprite_->size : Vec2{}; }
    SortKey sortKey() const;

    std::size_t registryIndex_ = Registry<SpriteRenderer>::kNone;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    const Sprite* sprite_ = nullptr;
    Color color_{};
    int layer_ = 0;
    int order_ = 0;
    bool flipX_ = false;
};

// A renderer whose geometry the game does not draw itself; it carries a sorting layer and order
// for scene data that sets them (and for future mesh content).
class MeshRenderer : public Component {
public:
    const std::string& sortingLayerName() const { return layerName_; }
    void setSortingLayerName(std::string name) { layerName_ = std::move(name); }
    int sortingOrder() const { return order_; }
    void setSortingOrder(int order) { order_ = order; }

private:
    std::string layerName_ = "Default";
    int order_ = 0;
};

} // namespace rt
