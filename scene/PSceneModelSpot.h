#pragma once
#include <cstdint>

#include "core/formats/Forward.h"
#include "core/text/SString.h"
#include "scene/PSceneModel.h"

// A spot of an object's path, bound to its object in the path's "spots".
class PSceneModel::_PSpot {
public:
    _PSpot(_PItem* item, SJsonObj* json, int x, int y);

    // Nothing without an object to read or write.
    void Load();
    // Into the target, or into the spot's own object when the target is null.
    void Save(SJsonObj* target) const;

    _PItem* item = nullptr;
    SJsonObj* json = nullptr; // not owned
    int32_t x = 0;
    int32_t y = 0;
    int32_t speed = 0;
    SString name;
    int32_t pause = 0;
    int32_t zoom = 0;
    bool selected = false;
};
