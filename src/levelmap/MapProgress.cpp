/*
 * Fills the two widgets once from MapManager's totals; either pointer may be null, and progress
 * made later is not picked up here.
 */
#include "levelmap/MapProgress.h"

#include "progress/MapManager.h"
#include "runtime/SceneObject.h"
#include "runtime/Widgets.h"

#include <string>

void MapProgress::onFirstFrame() {
    if (StarsText != nullptr) {
        StarsText->setText(std::to_string(MapManager::TotalStars()) + " / " +
                           std::to_string(MapManager::MaxStars()));
    }
    if (GameComplete != nullptr) {
        GameComplete->setActive(MapManager::IsGameComplete());
    }
}
