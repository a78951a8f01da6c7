#pragma once

#include "core/formats/Forward.h"
#include "project/Forward.h"

// The items of the asset library, registered with the project model by the
// library that reads them. Without one an item gives no JSON and unpacks nothing.
class PLibraryItems {
public:
    virtual ~PLibraryItems() = default;

    // The item's JSON members the target lacks; false when unreadable.
    virtual bool LoadLibraryItemJson(const LIBRARY*, SJsonObj&) { return false; }
    // The item's packed files into the folder; false when one cannot be written.
    virtual bool ExtractLibraryItem(const LIBRARY*, const char*) { return true; }
};
