/*
 * Resolves a layer name to its id once, when set, builds sort keys from the current transform, and
 * keeps enabled renderers in the engine's registry.
 */
#include "runtime/Renderers.h"

#include "runtime/Engine.h"

namespace rt {

void SpriteRenderer::setSortingLayerName(std::string_view name) {
    layer_ = engine().sortingLayers().id(name);
}

SortKey SpriteRenderer::sortKey() const {
    return {layer_, order_, transform().position().z, object().sequenceNumber()};
}

void SpriteRenderer::onEnable() {
    engine().spriteRenderers().add(this, registryIndex_);
}

void SpriteRenderer::onDisable() {
    engine().spriteRenderers().remove(registryIndex_);
}

} // namespace rt
