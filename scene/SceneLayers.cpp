/*
 * Builds layer picture names from a title, or from a group letter and a layer index.
 */
#include "scene/SceneLayers.h"

namespace {
constexpr const char* kPictureExtension = ".png";

SString GetGroupFileName(char group, unsigned layer) {
    // A negative index converted to unsigned is huge, so it gets the empty name too.
    if (layer >= unsigned(kSceneLayersPerGroup)) return SString();
    SString title(group);
    title += SString(char('A' + layer));
    return GetSceneLayerFileName(title.GetText());
}
} // namespace

SString GetSceneLayerFileName(const char* title) {
    SString name(title);
    name += kPictureExtension;
    return name;
}

SString GetFarLayerFileName(unsigned layer) {
    return GetGroupFileName('F', layer);
}

SString GetMaskLayerFileName(unsigned layer) {
    return GetGroupFileName('M', layer);
}
