/*
 * Has the default level records written on the component's first frame, if there are none yet.
 */
#include "progress/DataLoader.h"

#include "progress/LevelRecords.h"

void DataLoader::onFirstFrame() {
    LevelRecords::defaultMap();
}
