/*
 * Writes the star total and shows or hides the completion line, once, from LevelRecords; either
 * target may be left unset and is then skipped.
 */
#include "levelmap/MapProgress.h"

#include "progress/LevelRecords.h"
#include "runtime/SceneObject.h"
#include "runtime/Widgets.h"

#include <string>

void MapProgress::onFirstFrame() {
    if (StarsText != nullptr) {
        StarsText->setText(std::to_string(LevelRecords::TotalStars()) + " / " +
                           std::to_string(LevelRecords::MaxStars()));
    }
    if (GameComplete != nullptr) {
        GameComplete->setActive(LevelRecords::IsGameComplete());
    }
}
