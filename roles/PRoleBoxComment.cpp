/*
 * Saves the base fields, then the frame's name, and stops if the base save fails.
 */
#include "roles/PRoleBoxComment.h"

#include "core/formats/SJsonObj.h"

bool PRoleBoxComment::Save(SJsonObj& object, const SArray<SGraphBox*>& scope,
                           bool withSources) const {
    if (!SaveBase(object, scope, withSources)) return false;
    object.SetString("name", name);
    return true;
}
