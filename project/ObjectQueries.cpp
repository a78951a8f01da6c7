/*
 * Answers small questions about an object asset by reading its JSON entries. The position and
 * turning queries check the asset's kind first, while the clone query relies on the reads alone.
 */
#include "project/ObjectQueries.h"

#include "project/AssetNames.h"
#include "project/DocumentReads.h"

bool GetObjectPosition(const SJsonObj* object, int out[2]) {
    if (!out) return false;
    out[0] = 0;
    out[1] = 0;
    if (GetAssetKind(object) != kAssetObject) return false;
    const SJsonObj* settings = ReadObj(object, "object");
    out[0] = ReadInt(settings, "x");
    out[1] = ReadInt(settings, "y");
    return true;
}

bool HasTurningAnim(const SJsonObj* object) {
    if (GetAssetKind(object) != kAssetObject) return false;
    const SJsonArray* anims = ReadArray(object, "anims");
    // One animation with a non-empty "turning" text is enough, so the search stops there.
    for (int i = 0; i < CountOf(anims); i++)
        if (!ReadString(ReadObjAt(anims, i), "turning").IsEmpty()) return true;
    return false;
}

SString GetObjectClone(const SJsonObj* object) {
    return ReadString(ReadObj(object, "object"), "clone");
}
