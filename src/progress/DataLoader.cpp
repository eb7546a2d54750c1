/*
 * Creates the default level records at start-up when level 1 has none.
 */
#include "progress/DataLoader.h"

#include "progress/MapManager.h"

void DataLoader::onFirstFrame() {
    MapManager::defaultMap();
}
