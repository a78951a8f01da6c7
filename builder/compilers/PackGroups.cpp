/*
 * Reads the load group of a pack page, decides which pages may share a texture and writes the
 * group out. Shares and Write both depend on which types carry a name, so a new type has to be
 * added to each.
 */
#include "builder/compilers/PackGroups.h"

#include "core/formats/SJsonObj.h"
#include "core/io/SStream.h"

PACK_GROUP PACK_GROUP::Read(const SJsonObj* pack) {
    PACK_GROUP group;
    if (!pack) return group;
    group.type = pack->GetInt("groupType");
    group.scene = pack->GetString("groupScene");
    group.anim = pack->GetString("groupAnim");
    return group;
}

bool PACK_GROUP::Shares(const PACK_GROUP& other) const {
    if (type != other.type) return false;
    switch (type) {
    case kPackWithObject:
    case kPackStreaming:
    case kPackStreamingLow:
        return true;
    case kPackForScene:
        return scene.Compare(other.scene, /*caseSensitive=*/false) == 0;
    case kPackOnTheFly:
    case kPackOnTheFlyLow:
        return anim.Compare(other.anim, /*caseSensitive=*/false) == 0;
    // A type outside the enum shares with nothing, not even an equal one.
    default:
        return false;
    }
}

void PACK_GROUP::Write(SStream& stream) const {
    stream.WriteU8(uint8_t(type));
    // No flag announces the string; a reader has to know from the type whether one follows.
    if (type == kPackForScene) stream.WriteStringZ(scene.GetText());
    if (type == kPackOnTheFly || type == kPackOnTheFlyLow) stream.WriteStringZ(anim.GetText());
}

SString GetPackPagePath(const SString& packFolder, int page) {
    // Joined without a separator, so packFolder has to end in one; page 7 gives 0007.png.
    return packFolder + SString().Format("%04d.png", page);
}
