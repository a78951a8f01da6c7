/*
 * Copies a run's settings field by field; a field left out here would not reach the workers'
 * copies.
 */
#include "builder/BUILD_PARAMS.h"

void BUILD_PARAMS::Assign(const BUILD_PARAMS& other) {
    flags = other.flags;
    startItem = other.startItem;
    gameDataFile = other.gameDataFile;
    graphicsDataFile = other.graphicsDataFile;
    soundsDataFile = other.soundsDataFile;
    configFiles.Assign(other.configFiles);
}
