/*
 * Answers lookups and listings on one scene's JSON object, and moves or copies its items. The
 * queries check the asset kind, reach a placed object through FindPlacedObject and read its nested
 * arrays. The name, spot and cell listings share small helpers that insert into the caller's list.
 * Two functions write to the document: MoveSceneObject changes a placement's coordinates, and
 * CopySceneItems overwrites or appends an item, advancing the scene's id counter for an appended
 * one and copying the picture of a still.
 */
#include "project/SceneQueries.h"

#include <algorithm>
#include <climits>
#include <iterator>

#include "core/base/Numbers.h"
#include "core/disk/SDisk.h"
#include "core/text/SStringArray.h"
#include "project/AssetNames.h"
#include "project/DocumentReads.h"
#include "project/PProjectModel.h"

namespace {

// Placed objects carry at most this many paths and grids.
constexpr int kPathsPerObject = 8;
constexpr int kGridsPerObject = 8;
constexpr float kPercent = 100.0f;
constexpr int kFullScale = 100;
// Spot listings leave this name out, just as they do an empty one.
constexpr const char* kUnnamedSpot = "SPOT";
// Stands in for an empty cell name; cells called this are listed only when event cells alone are
// asked for.
constexpr const char* kUnnamedCell = "CELL";

// Target array and matching member of each item kind; stills never match.
struct ITEM_KIND {
    const char* array;
    const char* matchKey;
};
// Indexed by the kSceneItem constants, so the rows must keep that order: kSceneItemStill is 5 and
// row 5 is "stills".
constexpr ITEM_KIND kItemKinds[] = {
    {"objects", "uid"}, {"labels", "name"},  {"doors", "name"},     {"shots", "name"},
    {"walls", "name"},  {"stills", nullptr}, {"timelines", "name"},
};

bool IsScene(const SJsonObj* asset) {
    return GetAssetKind(asset) == kAssetScene;
}

// The sum is formed in 64 bits, so a coordinate near the int limits cannot overflow before
// SaturateToInt brings it back into range.
int AddClamped(int value, int delta) {
    return SaturateToInt(int64_t(value) + delta);
}

// Interpolates linearly between depth points, which must be ordered by rising "y". With 50 at y
// 100 and 100 at y 300, y 200 gives 0.5 + 0.5 * (100 / 200) = 0.75. Outside the points the nearest
// end's scale holds, and fewer than two points give 1.0.
float ScaleAtHeight(const SJsonArray* depths, int y) {
    int count = CountOf(depths);
    if (count < 2) return 1.0f;
    auto pointY = [&](int i) { return ReadInt(ReadObjAt(depths, i), "y"); };
    auto pointScale = [&](int i) { return float(ReadInt(ReadObjAt(depths, i), "a")) / kPercent; };
    if (y <= pointY(0)) return pointScale(0);
    if (y >= pointY(count - 1)) return pointScale(count - 1);
    float scale = 1.0f;
    // The last pair that holds y decides; a pair of one height has no slope and
    // leaves the answer to the pair that follows it.
    for (int i = 0; i + 1 < count; i++) {
        int top = pointY(i);
        int bottom = pointY(i + 1);
        if (top > y || y > bottom || top == bottom) continue;
        float from = pointScale(i);
        float to = pointScale(i + 1);
        // The differences are taken in 64 bits because two int heights can lie further apart than
        // an int holds.
        scale = from + (to - from) * (float(int64_t(y) - top) / float(int64_t(bottom) - top));
    }
    return scale;
}

// Adds the non-empty "name" of every element, each once.
bool ListNames(const SJsonObj* scene, const char* arrayKey, SStringArray& list) {
    if (!IsScene(scene)) return false;
    const SJsonArray* items = ReadArray(scene, arrayKey);
    for (int i = 0; i < CountOf(items); i++) {
        SString name = ReadString(ReadObjAt(items, i), "name");
        if (!name.IsEmpty()) list.AddSortedUnique(name.GetText());
    }
    return true;
}

void AddGridCells(const SJsonObj* grid, SStringArray& list, bool eventsOnly) {
    const SJsonArray* cells = ReadArray(grid, "cells");
    for (int i = 0; i < CountOf(cells); i++) {
        const SJsonObj* cell = ReadObjAt(cells, i);
        if (eventsOnly && !ReadBool(cell, "event")) continue;
        SString name = ReadString(cell, "name");
        if (name.IsEmpty()) name = kUnnamedCell;
        if (!eventsOnly && name.Equals(kUnnamedCell)) continue;
        list.AddSortedUnique(name.GetText());
    }
}

void AddPathSpots(const SJsonObj* path, SStringArray& list) {
    const SJsonArray* spots = ReadArray(path, "spots");
    for (int i = 0; i < CountOf(spots); i++) {
        SString name = ReadString(ReadObjAt(spots, i), "name");
        if (!name.IsEmpty() && !name.Equals(kUnnamedSpot)) list.AddSortedUnique(name.GetText());
    }
}

// Calls add on elements 0 to 7 of the placed object's array; false at the first
// one that is missing or no object.
template <class F>
bool WalkEight(const SJsonObj* placed, const char* arrayKey, int count, F&& add) {
    const SJsonArray* elements = ReadArray(placed, arrayKey);
    for (int i = 0; i < count; i++) {
        const SJsonObj* element = ReadObjAt(elements, i);
        if (!element) return false;
        add(element);
    }
    return true;
}

// An empty result means there is no folder, and callers must test for it. The folder text has to
// end in its separator, since the file name is joined on directly.
SString GetStillFile(const PProjectModel& project, const char* scene, int64_t id) {
    SString folder = project.GetAssetStillFolder(scene, /*create=*/false);
    if (folder.IsEmpty()) return folder;
    SString file;
    file.Format("%lld.png", static_cast<long long>(id));
    return folder + file;
}

void CopyStillPicture(const PProjectModel& project, const char* sourceScene, int64_t sourceId,
                      const char* targetScene, int64_t targetId) {
    if (!project.IsProjectOpen()) return;
    SString source = GetStillFile(project, sourceScene, sourceId);
    SString target = GetStillFile(project, targetScene, targetId);
    if (!source.IsEmpty() && !target.IsEmpty())
        SDisk().CopyFile(source.GetText(), target.GetText(), /*makeFolder=*/true);
}

} // namespace

// Does not check the asset kind, so the callers test IsScene themselves. A null name is searched
// as an empty one. The result is writable even from a const scene, which MoveSceneObject relies
// on.
SJsonObj* FindPlacedObject(const SJsonObj* scene, const char* object) {
    const SJsonArray* objects = ReadArray(scene, "objects");
    return objects ? objects->FindObj("uid", object ? object : "") : nullptr;
}

bool GetSceneObjectPosition(const SJsonObj* scene, const char* object, int out[2]) {
    const SJsonObj* placed = IsScene(scene) ? FindPlacedObject(scene, object) : nullptr;
    if (!placed || !out) return false;
    out[0] = placed->GetInt("x");
    out[1] = placed->GetInt("y");
    return true;
}

bool MoveSceneObject(SJsonObj* scene, const char* object, int dx, int dy) {
    if (!IsScene(scene) || (dx == 0 && dy == 0)) return false;
    SJsonObj* placed = FindPlacedObject(scene, object);
    if (!placed) return false;
    // Taken before "y" is written, so both offsets use the scale of the old place. At a scale of
    // 0.75 an offset of 20 moves the object by 15.
    float scale = GetSceneObjectScale(scene, object);
    int x = placed->GetInt("x");
    int y = placed->GetInt("y");
    placed->SetInt("x", AddClamped(x, TruncateToInt(float(dx) * scale)));
    placed->SetInt("y", AddClamped(y, TruncateToInt(float(dy) * scale)));
    return true;
}

float GetSceneObjectScale(const SJsonObj* scene, const char* object) {
    const SJsonObj* placed = IsScene(scene) ? FindPlacedObject(scene, object) : nullptr;
    if (!placed) return 1.0f;
    return ScaleAtHeight(ReadArray(placed, "depths"), placed->GetInt("y"));
}

// Unlike GetSceneObjectScale, this ignores where the object stands and counts a single depth point
// too. Points of 60, 120 and 80 answer 80; a lone point of 120 answers -1.
int GetSceneObjectMaxScale(const SJsonObj* scene, const char* object) {
    const SJsonObj* placed = IsScene(scene) ? FindPlacedObject(scene, object) : nullptr;
    if (!placed) return -1;
    const SJsonArray* depths = ReadArray(placed, "depths");
    int count = CountOf(depths);
    if (count == 0) return kFullScale;
    int largest = -1;
    for (int i = 0; i < count; i++) {
        const SJsonObj* point = ReadObjAt(depths, i);
        // The "na" flag excludes inner points only; the first and last count even when they carry
        // it.
        bool inner = i > 0 && i < count - 1;
        if (inner && ReadBool(point, "na")) continue;
        const SJsonValue* scale = point ? SJsonItem::AsValue(point->Get("a")) : nullptr;
        // A point without an "a" value counts as 0, which still qualifies and lifts the answer
        // above -1.
        int percent = scale ? point->GetInt("a") : 0;
        // A scale above 100 is passed over, not taken as 100.
        if (percent <= kFullScale) largest = std::max(largest, percent);
    }
    return largest;
}

bool ListSceneObjects(const SJsonObj* scene, SStringArray& list) {
    if (!IsScene(scene)) return false;
    const SJsonArray* objects = ReadArray(scene, "objects");
    for (int i = 0; i < CountOf(objects); i++)
        list.AddSortedUnique(ReadString(ReadObjAt(objects, i), "uid").GetText());
    return true;
}

bool ListSceneLabels(const SJsonObj* scene, SStringArray& list) {
    return ListNames(scene, "labels", list);
}

bool ListSceneDoors(const SJsonObj* scene, SStringArray& list) {
    return ListNames(scene, "doors", list);
}

bool ListSceneShots(const SJsonObj* scene, SStringArray& list, bool withIds) {
    if (!withIds) return ListNames(scene, "shots", list);
    if (!IsScene(scene)) return false;
    const SJsonArray* shots = ReadArray(scene, "shots");
    for (int i = 0; i < CountOf(shots); i++) {
        const SJsonObj* shot = ReadObjAt(shots, i);
        SString entry;
        entry.Format("%s : %d", ReadString(shot, "name").GetText(), ReadInt(shot, "id"));
        // AddSorted rather than AddSortedUnique, so two shots of the same name and id give two
        // rows.
        list.AddSorted(entry.GetText());
    }
    return true;
}

bool ListSceneBokehs(const SJsonObj* scene, SStringArray& list) {
    return ListNames(scene, "bokehs", list);
}

bool ListSceneStills(const SJsonObj* scene, SStringArray& list) {
    return ListNames(scene, "stills", list);
}

bool ListSceneTimelines(const SJsonObj* scene, SStringArray& list) {
    return ListNames(scene, "timelines", list);
}

bool ListPathSpots(const SJsonObj* scene, const char* object, SStringArray& list) {
    const SJsonObj* placed = IsScene(scene) ? FindPlacedObject(scene, object) : nullptr;
    if (!placed) return false;
    return WalkEight(placed, "paths", kPathsPerObject,
                     [&](const SJsonObj* path) { AddPathSpots(path, list); });
}

bool ListGridCells(const SJsonObj* scene, const char* object, SStringArray& list, bool eventsOnly) {
    // An empty name is refused here, while ListPathSpots passes it on to the uid search.
    if (!IsScene(scene) || !object || !*object) return false;
    const SJsonObj* placed = FindPlacedObject(scene, object);
    if (!placed) return false;
    return WalkEight(placed, "grids", kGridsPerObject,
                     [&](const SJsonObj* grid) { AddGridCells(grid, list, eventsOnly); });
}

bool ListAllGridCells(const SJsonObj* scene, SStringArray& list, bool eventsOnly) {
    if (!IsScene(scene)) return false;
    const SJsonArray* objects = ReadArray(scene, "objects");
    for (int i = 0; i < CountOf(objects); i++) {
        const SJsonArray* grids = ReadArray(ReadObjAt(objects, i), "grids");
        // The count is capped instead of walked with WalkEight, so an object with fewer than eight
        // grids is no failure and the remaining objects are still listed.
        int count = std::min(CountOf(grids), kGridsPerObject);
        for (int g = 0; g < count; g++)
            AddGridCells(ReadObjAt(grids, g), list, eventsOnly);
    }
    return true;
}

// Looks for an item to overwrite first and appends only when there is none. Every refusal comes
// before the first write, which keeps a false answer free of changes.
bool CopySceneItems(const PProjectModel& project, SJsonObj* target, int kind,
                    const char* sourceScene, const SJsonObj* item) {
    if (!IsScene(target) || !item || kind < 0 || kind >= int(std::size(kItemKinds))) return false;
    // Ids start at 1, so a missing, zero or negative counter is raised to 1.
    int next = std::max(ReadInt(ReadObj(target, "scene"), "nextID"), 1);
    const ITEM_KIND& items = kItemKinds[kind];
    const SJsonArray* existing = ReadArray(target, items.array);
    SJsonObj* match =
        existing && items.matchKey
            ? existing->FindObj(items.matchKey, item->GetString(items.matchKey).GetText())
            : nullptr;
    if (match == item) return false;
    if (match) {
        // CopyFrom brings the source's "id" along, so the target's own is saved before and put
        // back after.
        int id = match->GetInt("id");
        match->CopyFrom(*item);
        match->SetInt("id", id);
        return true;
    }
    // Tested only after the overwrite branch, which needs no new id and so still works when the
    // counter is spent. Past this point next + 1 cannot overflow.
    if (next == INT_MAX) return false;
    SJsonArray* array = target->GetArray(items.array);
    std::unique_ptr<SJsonObj> added = SJsonObj::New(array->GetHook());
    added->CopyFrom(*item);
    // Replaces the id copied from the source. With "nextID" at 12 the new item gets 12 and the
    // counter moves to 13.
    added->SetInt("id", next);
    array->Add(std::move(added));
    target->GetObj("scene")->SetInt("nextID", next + 1);
    // The picture is named by id, so it must change names with the copy: a still with id 3 that
    // receives 12 has 3.png copied to 12.png in the target's folder.
    if (kind == kSceneItemStill)
        CopyStillPicture(project, sourceScene, item->GetInt("id"), GetAssetUid(target).GetText(),
                         next);
    return true;
}
