#pragma once

#include "core/formats/Forward.h"

// The asset pipeline's work on the project's assets, registered with the project
// model by the library that does it. The defaults do nothing, as the model does
// while none is registered.
class PAssetProvider {
public:
    virtual ~PAssetProvider() = default;

    // Packs the scene's stills again.
    virtual void PackStills(SJsonObj*, bool) {}
    // Rebuilds the object from its frames (force, silent); true when rebuilt.
    virtual bool UpdateObject(SJsonObj*, bool, bool) { return false; }
    // Makes the asset's preview picture in the folder.
    virtual void MakeThumbnail(const char*, const char*) {}
};
