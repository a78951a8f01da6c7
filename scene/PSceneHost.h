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
    // of the scene, which the call uses up.
    virtual PProjectModel* GetProject() { return nullptr; }
    virtual SJsonObj* GetSceneAsset() { return nullptr; }
    virtual SJsonArray* GetItemArray(int kind);
    virtual int TakeNextId() { return 0; }

    // The page: a new row at the end of the list of the item's kind, the
    // Properties sheet filled again, the text of the mode title.
    virtual void AddItemRow(int, const SString&, PSceneModel::_PItem*) {}
    virtual void FillPropertySheet() {}
    virtual void SetModeTitle(const char*) {}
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
