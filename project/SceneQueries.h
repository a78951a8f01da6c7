#pragma once
#include "core/formats/Forward.h"
#include "core/text/Forward.h"
#include "project/Forward.h"

// Questions the pages, the build and the script aids ask of one scene asset,
// answered from its object in the document. None keeps state; the queries make
// and change nothing, so the build's workers may ask them of their own assets.
// A null asset, another kind of asset or an absent item gives the neutral
// result: false, 1.0, -1, or nothing added. Placed objects are found by the exact
// text of their "uid".

// Items that CopySceneItems copies, by kind.
constexpr int kSceneItemObject = 0;
constexpr int kSceneItemLabel = 1;
constexpr int kSceneItemDoor = 2;
constexpr int kSceneItemShot = 3;
constexpr int kSceneItemWall = 4;
constexpr int kSceneItemStill = 5;
constexpr int kSceneItemTimeline = 6;

// Placed objects: the scene's placement of the object's uid, or null.
SJsonObj* FindPlacedObject(const SJsonObj* scene, const char* object);
// The position is left alone when the answer is false.
bool GetSceneObjectPosition(const SJsonObj* scene, const char* object, int out[2]);
// Moves the placed object by the offset scaled by its depth scale at its old
// place; false, writing nothing, when both offsets are 0.
bool MoveSceneObject(SJsonObj* scene, const char* object, int dx, int dy);
// The depth scale at the object's own "y", 1.0 for 100 %.
float GetSceneObjectScale(const SJsonObj* scene, const char* object);
// The largest scale in percent, at most 100, among the depth points; 100 without
// points; -1 when none qualifies.
int GetSceneObjectMaxScale(const SJsonObj* scene, const char* object);

// Listings add at the sorted place without emptying the list first; each answers
// false for anything but a scene.
bool ListSceneObjects(const SJsonObj* scene, SStringArray& list);
bool ListSceneLabels(const SJsonObj* scene, SStringArray& list);
bool ListSceneDoors(const SJsonObj* scene, SStringArray& list);
// With ids every shot adds "name : id", duplicates kept; without, each name once.
bool ListSceneShots(const SJsonObj* scene, SStringArray& list, bool withIds);
bool ListSceneBokehs(const SJsonObj* scene, SStringArray& list);
bool ListSceneStills(const SJsonObj* scene, SStringArray& list);
bool ListSceneTimelines(const SJsonObj* scene, SStringArray& list);
// The named spots of the placed object's eight paths; false when a path is
// missing, after listing those before it.
bool ListPathSpots(const SJsonObj* scene, const char* object, SStringArray& list);
// The cells of the placed object's eight grids, as ListPathSpots walks paths.
// With events only, the event cells ("CELL" for an unnamed one); otherwise the
// cells named other than "CELL".
bool ListGridCells(const SJsonObj* scene, const char* object, SStringArray& list, bool eventsOnly);
// The cells of every placed object's first eight grids, filtered as above.
bool ListAllGridCells(const SJsonObj* scene, SStringArray& list, bool eventsOnly);

// Copies one item of the kind into the target scene: over the item of the same
// "uid" or "name", keeping its "id", or appended with the scene's next "id"
// (stills always, with their picture, between the project's asset folders).
// False, changing nothing, for a bad kind, a target that is no scene, a null
// item, an item copied onto itself, or a scene whose counter is spent.
bool CopySceneItems(const PProjectModel& project, SJsonObj* target, int kind,
                    const char* sourceScene, const SJsonObj* item);
