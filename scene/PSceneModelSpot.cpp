/*
 * Carries one spot between its fields and its JSON object: Load reads the keys, Save writes them
 * back. A spot with the default name is saved with an empty one, which Load turns back into the
 * default.
 */
#include "scene/PSceneModelSpot.h"

#include "core/formats/SJsonObj.h"
#include "scene/SceneReads.h"

namespace {
constexpr const char* kDefaultName = "SPOT";
} // namespace

PSceneModel::_PSpot::_PSpot(_PItem* item, SJsonObj* json, int x, int y)
    : item(item), json(json), x(x), y(y), name(kDefaultName) {}

void PSceneModel::_PSpot::Load() {
    if (!json) return;
    ReadSceneText(json, "name", name);
    if (name.IsEmpty()) name = kDefaultName;
    x = json->GetInt("x");
    y = json->GetInt("y");
    // The selected flag is neither read here nor written by Save, so it lasts only as long as the
    // record.
    speed = json->GetInt("speed");
    pause = json->GetInt("pause");
    zoom = json->GetInt("zoom");
}

void PSceneModel::_PSpot::Save(SJsonObj* target) const {
    SJsonObj* object = target ? target : json;
    if (!object) return;
    object->SetString("name", name.Equals(kDefaultName) ? "" : name.GetText());
    object->SetInt("x", x);
    object->SetInt("y", y);
    object->SetInt("speed", speed);
    object->SetInt("pause", pause);
    object->SetInt("zoom", zoom);
}
