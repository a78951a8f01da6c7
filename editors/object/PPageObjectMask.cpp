#include <cstdint>

#include "assets/AtlasPages.h"
#include "assets/FrameFiles.h"
#include "core/disk/SDisk.h"
#include "core/io/SMem.h"
#include "core/text/SStringArray.h"
#include "editors/object/OcclusionMask.h"
#include "editors/object/PPageObject.h"
#include "graphics/SImage.h"
#include "platform/FileSystem.h"
#include "project/AssetNames.h"
#include "project/ObjectQueries.h"
#include "project/PProjectHost.h"
#include "project/PProjectModel.h"
#include "project/SceneQueries.h"
#include "shell/PShell.h"

namespace {

// A file about to be replaced is made writable for its owner first.
void MakeWritable(const SString& path) {
    const int attributes = GetPathAttributes(path.GetText());
    if (attributes >= 0 && (attributes & platform::kAttributeReadOnly))
        platform::SetReadOnly(path.GetText(), /*readOnly=*/false);
}

bool HasSameBytes(const SString& path, const SString& other) {
    SMem a, b;
    return a.LoadFile(path.GetText()) && b.LoadFile(other.GetText()) &&
           a.GetSize() == b.GetSize() &&
           std::equal(a.GetBuffer(), a.GetBuffer() + a.GetSize(), b.GetBuffer());
}

// The frame copied to its backup, which is read back before anything relies on it.
bool MakeBackup(const SString& framePath, const SString& backupPath) {
    SDisk disk;
    if (disk.Exists(backupPath.GetText()) && !DeleteFileForce(backupPath.GetText())) return false;
    return disk.CopyFile(framePath.GetText(), backupPath.GetText(), /*makeFolder=*/false) &&
           HasSameBytes(framePath, backupPath);
}

bool WritePicture(const SImage& picture, const SString& path) {
    SMem png;
    if (!picture.SavePng(&png, nullptr, /*grey=*/false)) return false;
    MakeWritable(path);
    return png.SaveFile(path.GetText());
}

bool Contains(const SStringArray& names, const SString& name) {
    for (int i = 0; i < names.GetCount(); i++)
        if (names.GetAt(i).Compare(name, /*caseSensitive=*/false) == 0) return true;
    return false;
}

} // namespace

bool PPageObject::ChooseMaskSource(bool repeat) {
    if (repeat && !maskScene.IsEmpty() && !maskObject.IsEmpty()) return true;
    PProjectModel& project = GetApp().GetProject();
    PProjectHost& host = project.GetHost();
    SStringArray scenes;
    project.ListAssets(scenes, "S", /*unique=*/true);
    SString scene;
    if (!host.ShowListBox("Scene", scenes, scene) || scene.IsEmpty()) return false;
    SStringArray placed;
    ListSceneObjects(project.FindAsset(scene.GetText()), placed);
    // The open object must itself stand in the scene.
    if (!Contains(placed, openName)) return false;
    SString occluder;
    if (!host.ShowListBox("Object", placed, occluder) || occluder.IsEmpty()) return false;
    maskScene = scene;
    maskObject = occluder;
    return true;
}

bool PPageObject::MaskFrame(bool repeat) {
    if (!IsOpen() || !HasApp()) return false;
    const SString name = GetSelectedAnimName();
    if (name.IsEmpty() || IsStandardAnim(name.GetText()) || !ChooseMaskSource(repeat)) return false;
    PProjectModel& project = GetApp().GetProject();
    const SJsonObj* scene = project.FindAsset(maskScene.GetText());
    SJsonObj* occluderAsset = project.FindAsset(maskObject.GetText());
    int anchor[2], placed[2], occluderPlaced[2], occluderAnchor[2];
    if (!GetObjectPosition(openJson, anchor) ||
        !GetSceneObjectPosition(scene, openName.GetText(), placed) ||
        !GetSceneObjectPosition(scene, maskObject.GetText(), occluderPlaced) ||
        !GetObjectPosition(occluderAsset, occluderAnchor))
        return false;
    SImage occluder;
    if (!LoadObjectIconFrame(project, occluderAsset, occluder, /*apply=*/true, nullptr))
        return false;
    const SString framePath = GetFramePath(-1);
    const SString backupPath = GetBackupPath(framePath);
    if (framePath.IsEmpty() || backupPath.IsEmpty()) return false;
    // Every mask starts from the unmasked picture, so masks never pile up.
    const bool hasBackup = disk.FileExists(backupPath.GetText());
    SImage picture;
    if (!LoadPictureFile((hasBackup ? backupPath : framePath).GetText(), picture) ||
        picture.height == 0)
        return false;
    // The frame's top-left corner stands at the scene point placed - anchor, the
    // occluder's at occluderPlaced - occluderAnchor.
    const int64_t shiftX =
        (int64_t(placed[0]) - anchor[0]) - (int64_t(occluderPlaced[0]) - occluderAnchor[0]);
    const int64_t shiftY =
        (int64_t(placed[1]) - anchor[1]) - (int64_t(occluderPlaced[1]) - occluderAnchor[1]);
    if (!MaskByOccluder(picture, occluder, shiftX, shiftY)) return false;
    if (!hasBackup && !MakeBackup(framePath, backupPath)) return false;
    if (!WritePicture(picture, framePath)) return false;
    OnAnimationSelected(name.GetText());
    ShowAnimation(/*refreshProperties=*/true);
    GetApp().SetModified(true);
    FinishMaskChange();
    return true;
}

bool PPageObject::RevertMask() {
    if (!IsOpen() || !HasApp()) return false;
    const SString name = GetSelectedAnimName();
    if (name.IsEmpty() || IsStandardAnim(name.GetText())) return false;
    const SString framePath = GetFramePath(-1);
    const SString backupPath = GetBackupPath(framePath);
    SMem saved;
    if (backupPath.IsEmpty() || !disk.FileExists(backupPath.GetText()) ||
        !saved.LoadFile(backupPath.GetText()))
        return false;
    // The frame is replaced whole; the backup goes only once the frame is back.
    MakeWritable(framePath);
    if (!saved.SaveFile(framePath.GetText()) || !SDisk::MoveToRecycleBin(backupPath.GetText()))
        return false;
    ShowAnimation(/*refreshProperties=*/true);
    FinishMaskChange();
    return true;
}

void PPageObject::FinishMaskChange() {
    // The rewritten frame goes into the object's packed textures at once.
    framesChanged = true;
    Save();
}

void PPageObject::EnableMaskCommands(bool on) {
    for (uint32_t id : {kMaskId, kRepeatId, kRevertId})
        if (SGuiBase* button = FindControl(id)) button->Enable(on);
}

void PPageObject::OnMaskCommand(uint32_t id) {
    if (!HasApp()) return;
    if (id == kRevertId) {
        if (!RevertMask()) GetApp().ShowMessage("Cannot remove the mask");
    } else if (!MaskFrame(/*repeat=*/id == kRepeatId)) {
        GetApp().ShowMessage("Cannot create the mask");
    }
}
