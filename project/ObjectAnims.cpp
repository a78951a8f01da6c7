/*
 * Adds animation and direction entries to an object asset and derives the paths of their frame
 * files. AddObjectAnim finds or appends the animation, then runs AddObjectAnimDir for the eight
 * directions. That call may give an empty direction a placeholder frame, whose path
 * GetAnimDirFolder works out by walking from the entry up through the asset. The entries must
 * therefore already hang in the asset's tree before a path is asked for.
 */
#include "project/ObjectAnims.h"

#include "core/base/Characters.h"
#include "core/disk/SDisk.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "project/AssetNames.h"
#include "project/NameConverters.h"

namespace {

constexpr int kPlaceholderFrameResource = 301;
// The placeholder picture's size and the anchor at its feet.
constexpr int kPlaceholderWidth = 120;
constexpr int kPlaceholderHeight = 100;
// Half of the width, and 5 pixels above the bottom edge of the 100-pixel height.
constexpr int kPlaceholderX = 60;
constexpr int kPlaceholderY = 95;
constexpr int kDefaultFps = 6;
constexpr int kRightDirection = 1;

bool IsObjectAsset(const SJsonObj* asset) {
    return GetAssetKind(asset) == kAssetObject;
}

} // namespace

SString MakeAnimDirFolder(const char* uid, const char* anim, const char* direction) {
    // The prefix ends in "_" rather than a backslash, so the direction is part of the file name:
    // ANIM\walk\LEFT_ and frame 7 give ANIM\walk\LEFT_007.png.
    return SString("ASSET\\OBJECT\\") + uid + "\\ANIM\\" + anim + "\\" + direction + "_";
}

SString MakeFrameFile(const SString& prefix, int frame) {
    // Appends to a copy, so the caller's prefix can serve for further frames. Three digits are a
    // minimum width: frame 1000 gets four.
    return SString(prefix).Append(SString().Format("%03d.png", frame));
}

SString GetAnimDirFolder(SJsonObj* asset, SJsonObj* direction) {
    if (!IsObjectAsset(asset) || !direction) return SString();
    SString directionName = direction->GetString("name");
    if (GetDirectionOfName(directionName.GetText()) == kDirectionNone) return SString();
    // The entry's parent is the array of directions, and that array's parent is the animation.
    // Both steps search from the asset, so an entry outside its tree yields an empty prefix.
    SJsonItem* dirs = asset->FindParent(direction, nullptr);
    const SJsonObj* anim = SJsonItem::AsObj(dirs ? asset->FindParent(dirs, nullptr) : nullptr);
    if (!SJsonItem::AsArray(dirs) || !anim) return SString();
    SString animName = anim->GetString("name");
    // The name becomes a folder name in the path, so one with separators or dots is refused here.
    if (!IsIdentifier(animName.GetText(), 0)) return SString();
    return MakeAnimDirFolder(GetAssetUid(asset).GetText(), animName.GetText(),
                             directionName.GetText());
}

SJsonObj* AddObjectAnim(const SString& projectFolder, SJsonObj* asset, SJsonArray* anims,
                        const char* name, bool noPlaceholder) {
    // The array should be part of this asset; otherwise the placeholder's path can't be found
    // through the asset's tree.
    if (!IsObjectAsset(asset) || !anims || !IsIdentifier(name, 0)) return nullptr;
    SJsonObj* anim = anims->FindObj("name", name);
    // Defaults go only into a new entry; an animation already present keeps its settings and
    // merely gains the directions it lacks.
    if (!anim) {
        anim = anims->AddObj(-1);
        anim->SetString("name", name);
        anim->SetInt("fps", kDefaultFps);
        anim->SetInt("action", -1);
        anim->SetInt("loopRangeMax", -1);
    }
    for (int direction = 0; direction < kDirectionCount; direction++)
        AddObjectAnimDir(projectFolder, asset, anim, direction,
                         noPlaceholder || direction != kRightDirection);
    return anim;
}

SJsonObj* AddObjectAnimDir(const SString& projectFolder, SJsonObj* asset, SJsonObj* anim,
                           int direction, bool noPlaceholder) {
    // Unmirrored, so that LEFT gets an entry under its own name. An out-of-range direction gives
    // an empty name and is refused below.
    SString name = GetDirectionName(direction, /*mirrored=*/false);
    if (!IsObjectAsset(asset) || !anim || name.IsEmpty()) return nullptr;
    SJsonArray* dirs = anim->GetArray("dirs");
    SJsonObj* entry = dirs->FindObj("name", name.GetText());
    if (!entry) {
        entry = dirs->AddObj(-1);
        entry->SetString("name", name);
    }
    // An entry with frames is returned untouched, so calling this again does not reset its count
    // or the object's size and anchor.
    if (noPlaceholder || entry->GetInt("count") != 0) return entry;
    entry->SetInt("count", 1);
    // Size and anchor belong to the object as a whole, not to this direction, so the placeholder's
    // values replace those set before.
    SJsonObj* object = asset->GetObj("object");
    object->SetInt("width", kPlaceholderWidth);
    object->SetInt("height", kPlaceholderHeight);
    object->SetInt("x", kPlaceholderX);
    object->SetInt("y", kPlaceholderY);
    // Needs the entry's name and its place in the tree, both set above.
    SString prefix = GetAnimDirFolder(asset, entry);
    if (!prefix.IsEmpty())
        SDisk::ExtractResource((projectFolder + MakeFrameFile(prefix, 0)).GetText(),
                               /*overwrite=*/false, /*makeFolder=*/true, kPlaceholderFrameResource,
                               "PNG");
    return entry;
}
