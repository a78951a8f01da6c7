#pragma once
#include "core/base/VEC2.h"
#include "core/formats/Forward.h"
#include "core/text/SString.h"
#include "graphics/Forward.h"
#include "project/Forward.h"
#include "scene/PSceneModel.h"

// What a scene model asks of the page that opened the scene and of the view that
// shows it. Every method has a quiet default: a plain host has no project, no
// scene, no window and no drawing context.
class PSceneHost {
public:
    virtual ~PSceneHost() = default;

    // The document: the project, the open scene asset, the scene's array of an
    // item kind (made when missing; null for another kind), and the next item id
    // of the scene, which TakeNextId uses up.
    virtual PProjectModel* GetProject() { return nullptr; }
    virtual SJsonObj* GetSceneAsset() { return nullptr; }
    virtual SJsonArray* GetItemArray(int kind);
    virtual int TakeNextId() { return 0; }
    virtual int GetNextId() { return 0; }

    // The page: a new row at the end of the list of the item's kind, the
    // Properties sheet filled again, the text of the mode title.
    virtual void AddItemRow(int, const SString&, PSceneModel::_PItem*) {}
    virtual void FillPropertySheet() {}
    virtual void SetModeTitle(const char*) {}
    // The item lists: the item's row added to or taken from its list's marked
    // rows; no current row in any list; the index-th top-level row of the kind
    // removed (an object's row is the one showing its name); the rows of two
    // items of a kind exchanging texts and items, the first item's row current.
    virtual void MarkItemRow(int, PSceneModel::_PItem*, bool) {}
    virtual void UnmarkItemRows() {}
    virtual void RemoveItemRow(int, int, const SString&) {}
    virtual void SwapItemRows(int, PSceneModel::_PItem*, PSceneModel::_PItem*) {}
    // The mode controls: caption and icon of the mode, its title and number;
    // the item lists enabled in scene editing only, and the strip of objects
    // with grids or paths refreshed. SetModeNumber writes the number alone.
    virtual void ShowMode(int, const char*, const char*) {}
    virtual void SetModeNumber(const char*) {}
    // An object gone from the scene leaves the strip of grid and path objects.
    virtual void RemoveGridObject(const SString&) {}
    // The timeline's shot pictures rendered again; the project marked modified;
    // the display zoom fitted to the camera frame.
    virtual void RefreshShotPreviews() {}
    virtual void SetModified() {}
    virtual void ZoomToFit() {}
    // The grid pen's side in cells; 0 draws no pen.
    virtual int GetPenSize() { return 0; }
    // A whole number asked of the author; false when the question was
    // cancelled.
    virtual bool AskInput(const char*, SString&) { return false; }
    // The application's real-time switch, which runs the animation clock.
    virtual bool IsRealTime() { return false; }
    virtual void StartRealTime() {}

    // The view: a repaint, the drawing context its surfaces are made on, and its
    // scrolling state: the visible view size (the cell less the bars shown), the
    // scrollable content size and the scroll position. Setting the content size
    // lowers the scroll position to fit.
    virtual void Invalidate() {}
    virtual SGpu* GetGpu() { return nullptr; }
    virtual VEC2 GetViewSize() { return VEC2(); }
    virtual VEC2 GetContentSize() { return VEC2(); }
    virtual void SetContentSize(int, int) {}
    virtual VEC2 GetScroll() { return VEC2(); }
    virtual void SetScroll(VEC2) {}
};

// The scene asset's array of an item kind: 0 "objects", 1 "labels", 2 "doors",
// 3 "shots", 4 "walls", 5 "bokehs", 6 "stills"; a missing member is added empty,
// one of another type replaced. Null for another kind or without an asset.
SJsonArray* GetSceneItemArray(SJsonObj* asset, int kind);
