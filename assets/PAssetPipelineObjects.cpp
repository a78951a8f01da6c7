#include "assets/PAssetPipeline.h"

bool PAssetPipeline::UpdateObject(SJsonObj*, bool, bool) {
    return false;
}

bool PAssetPipeline::PackStills(SJsonObj*) {
    return false;
}
