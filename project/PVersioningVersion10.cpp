// Version 11 dropped the scene events and goals, gave layers two speeds and a
// parallax, moved role graphs up, shortened depth keys, gave splines a curve and
// numbered animation frames with three digits.
#include "project/PVersioning.h"

#include "core/containers/SArray.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/text/SPath.h"
#include "core/text/SStringArray.h"
#include "project/PProjectHost.h"
#include "project/PProjectModel.h"
#include "project/ProjectFolders.h"

namespace {

constexpr const char* kLosingQuestion =
    "Your project cannot be converted without losing information.\n\nARE YOUR SURE TO CONVERT IT?";
// The four mask layers, then the four far layers of a scene.
constexpr const char* kLayerKeys[] = {"MA", "MB", "MC", "MD", "FA", "FB", "FC", "FD"};
constexpr int kFullSpeed = 100;
constexpr int kFullParallax = 100;
// Arrays that the new format has no place for.
constexpr const char* kDroppedArrays[] = {"events", "goals"};

struct KEY_CHANGE {
    const char* oldKey;
    const char* newKey;
};
constexpr KEY_CHANGE kDepthKeys[] = {
    {"scale", "a"}, {"zoom", "b"}, {"noScale", "na"}, {"noZoom", "nb"}};

// A spline of four parts gets a curve part before its last one.
constexpr int kOldSplineParts = 4;
constexpr int kCurvePart = 3;
constexpr float kCurveEnd = 1.0f;

constexpr const char* kObjectFolder = "ASSET\\OBJECT\\";
// Frame files of each direction, in the order they are listed.
constexpr const char* kFramePatterns[] = {"LEFT_*.png", "RIGHT_*.png", "FRONT_*.png", "BACK_*.png",
                                          "BR_*.png",   "BL_*.png",    "FR_*.png",    "FL_*.png"};
constexpr uint32_t kFrameListing = SDisk::kListFiles | SDisk::kListDescend | SDisk::kListSkipHidden;
constexpr char kFrameExtension[] = ".png";
constexpr int kFrameExtensionLength = int(sizeof kFrameExtension) - 1;
constexpr int kFrameDigits = 3;

bool IsDroppedArray(const char* key) {
    for (const char* dropped : kDroppedArrays)
        if (SString(key).Equals(dropped)) return true;
    return false;
}

// Removes every array stored under a dropped key at any depth; what such an array
// held goes with it.
void RemoveDroppedArrays(SJsonItem& item) {
    if (SJsonObj* object = SJsonItem::AsObj(&item)) {
        for (int i = object->GetCount() - 1; i >= 0; i--) {
            SJsonItem* member = object->GetItemAt(i);
            if (member->IsArray() && IsDroppedArray(object->GetKeyAt(i)))
                object->RemoveAt(i);
            else
                RemoveDroppedArrays(*member);
        }
    } else if (SJsonArray* array = SJsonItem::AsArray(&item)) {
        for (int i = 0; i < array->GetCount(); i++)
            RemoveDroppedArrays(*array->GetItemAt(i));
    }
}

void ChangeSceneLayers(SJsonObj& scene) {
    SJsonObj* layers = scene.GetObj("scene")->GetObj("layers");
    for (const char* key : kLayerKeys) {
        SJsonObj* layer = layers->GetObj(key);
        layer->RenameKey("speed", "speedX");
        layer->SetInt("speedY", kFullSpeed);
    }
    for (const char* key : kLayerKeys)
        layers->GetObj(key)->SetInt("parallax", kFullParallax);
    SJsonArray* objects = scene.GetArray("objects");
    for (int i = 0; i < objects->GetCount(); i++)
        objects->GetObjAt(i)->SetInt("parallax", kFullParallax);
}

void MoveRoleGraphs(SJsonObj& document) {
    SJsonArray* roles = document.GetArray("roles");
    for (int i = 0; i < roles->GetCount(); i++) {
        SJsonObj* element = roles->GetObjAt(i);
        SJsonObj* role = SJsonItem::AsObj(element->Get("role"));
        if (!role || element->Get("graph")) continue;
        int graph = role->FindKey("graph");
        if (graph >= 0) element->Add("graph", role->DetachAt(graph));
    }
}

void RenameDepthKeys(SJsonObj& document) {
    SArray<SJsonItem*> depths;
    document.CollectArrays(depths, "depths");
    for (int i = 0; i < depths.GetCount(); i++)
        for (const KEY_CHANGE& change : kDepthKeys)
            depths[i]->RenameKeyAll(change.oldKey, change.newKey, /*recursive=*/true);
}

void AddSplineCurve(SJsonArray& spline) {
    if (spline.GetCount() == kOldSplineParts) spline.AddObj(kCurvePart);
    bool hasContent = false;
    for (int i = 0; i < spline.GetCount() && !hasContent; i++)
        hasContent = spline.GetObjAt(i)->GetCount() > 0;
    if (!hasContent) return;
    SJsonArray* points = spline.GetObjAt(kCurvePart)->GetArray("pts");
    points->AddObj(-1);
    SJsonObj* end = points->AddObj(-1);
    end->SetFloat("x", kCurveEnd);
    end->SetFloat("y", kCurveEnd);
}

void AddSplineCurves(SJsonObj& document) {
    SArray<SJsonItem*> splines;
    document.CollectArrays(splines, "splines");
    for (int i = 0; i < splines.GetCount(); i++)
        AddSplineCurve(*SJsonItem::AsArray(splines[i]));
}

// The frame file's path with its number in at least three digits: the digits
// after its last '_', leading zeros dropped, or 0 when none begin there.
SString GetRenumberedFramePath(const SString& path) {
    SString stem = path.Left(path.GetLength() - kFrameExtensionLength);
    int underscore = stem.ReverseFindChars(-1, {'_'});
    const char* text = stem.GetText() + underscore + 1;
    int digits = 0;
    while (text[digits] >= '0' && text[digits] <= '9')
        digits++;
    int zeros = 0;
    while (zeros < digits - 1 && text[zeros] == '0')
        zeros++;
    SString number;
    number.SetN(text + zeros, digits - zeros);
    if (number.IsEmpty()) number = "0";
    while (number.GetLength() < kFrameDigits)
        number.Insert("0", 0);
    return stem.Left(underscore + 1) + number + kFrameExtension;
}

} // namespace

bool PVersioning::UpgradeFromVersion10(const char* projectFile, SJsonObj* document, bool askFirst) {
    if (!BeginStep(10, projectFile, document, askFirst)) return false;
    if (!m_model.GetHost().AskYesNo(kLosingQuestion)) return false;
    SetVersion(*document, 11);
    SJsonArray* scenes = document->GetArray("scenes");
    for (int i = 0; i < scenes->GetCount(); i++)
        ChangeSceneLayers(*scenes->GetObjAt(i));
    document->RenameKeyAll("linkFrame", "action", /*recursive=*/true);
    RemoveDroppedArrays(*document);
    MoveRoleGraphs(*document);
    RenameDepthKeys(*document);
    AddSplineCurves(*document);
    RenumberFrameFiles(GetPathFolder(SPath(projectFile)));
    return WriteDocument(projectFile, *document);
}

// Renames each frame file to its number in three digits unless a file has that
// name already. The listing does not enter linked folders, and a linked file is
// renamed itself.
void PVersioning::RenumberFrameFiles(const SString& folder) {
    SString objects = folder + kObjectFolder;
    SStringArray frames;
    for (const char* pattern : kFramePatterns)
        m_disk.ListFiles(&frames, (objects + pattern).GetText(), kFrameListing);
    for (int i = 0; i < frames.GetCount(); i++) {
        const SString& path = frames.GetAt(i);
        m_disk.RenameFile(path.GetText(), GetRenumberedFramePath(path).GetText());
    }
}
