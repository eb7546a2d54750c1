/*
 * Copies the chosen layer name and order to the object's mesh renderer when enabled; without such
 * a renderer it does nothing.
 */
#include "layout/SortingLayerExposer.h"

#include "runtime/Renderers.h"

void SortingLayerExposer::onEnable() {
    apply();
}

void SortingLayerExposer::apply() {
    if (rt::MeshRenderer* renderer = object().get<rt::MeshRenderer>()) {
        renderer->setSortingLayerName(SortingLayerName);
        renderer->setSortingOrder(SortingOrder);
    }
}
