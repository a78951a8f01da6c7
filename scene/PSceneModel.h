#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/ID.h"
#include "core/base/REC2.h"
#include "core/base/VEC2.h"
#include "core/containers/SArray.h"
#include "core/containers/SHash32.h"
#include "core/disk/SDisk.h"
#include "core/formats/SJsonObj.h"
#include "core/text/SString.h"
#include "core/text/SStringArray.h"
#include "graphics/Forward.h"
#include "graphics/SFont.h"
#include "scene/Forward.h"
#include "scene/SCENE_DRAW_PARAMS.h"

// One open scene as the scene view edits it, with no window: the records bound to
// the scene asset's object in the project document, the layer pictures that fix
// the scene's size, the display zoom, pan and camera preview with the overview
// panel's geometry, and the view's edit state. The view is a control over this
// model that adds the menus, fonts and drawing; what the model asks of the page
// and the view goes through its host, which answers nothing by default.
class PSceneModel {
public:
    // Item kinds; the page's item lists are indexed by the kinds below stills.
    static constexpr int kKindObject = 0;
    static constexpr int kKindLabel = 1;
    static constexpr int kKindDoor = 2;
    static constexpr int kKindShot = 3;
    static constexpr int kKindWall = 4;
    static constexpr int kKindBokeh = 5;
    static constexpr int kKindStill = 6;
    static constexpr int kKindCount = 7;
    // Edit modes.
    static constexpr int kModeScene = 0;
    static constexpr int kModeGrid = 1;
    static constexpr int kModePath = 2;
    static constexpr int kModeStill = 3;
    // Every object has this many walk grids and paths.
    static constexpr int kGridCount = 8;
    static constexpr int kPathCount = 8;
    // Layer pictures: back, depth, far A to D, mask A to D.
    static constexpr int kLayerSlotCount = 10;
    static constexpr int kSlotBack = 0;
    static constexpr int kSlotDepth = 1;
    static constexpr int kSlotFirstFar = 2;
    static constexpr int kSlotFirstMask = 6;
    // Layers with their own flags: MA, MB, MC, MD, FA, FB, FC, FD.
    static constexpr int kFlaggedLayerCount = 8;
    // Cells lie on columns and rows within this distance of 0; one fill adds at
    // most kMaxFillCells of them.
    static constexpr int kMaxCellIndex = 1024;
    static constexpr int kMaxFillCells = 8191;
    static constexpr int kCellSize = 16;
    static constexpr int kShownInGame = 0;
    static constexpr int kShownInEditor = 1;

    class _PItem;
    class _PCell;
    class _PSpot;
    class _PDepth;
    // The settings of one path of an object.
    struct _PATHINFO {
        int32_t spline = 0;
        int32_t speed = 0;
        int32_t zoom = 0; // 0 or 1
        int32_t loop = 0;
    };

    // Construction. The destructor empties the model as Clear(true) does.
    explicit PSceneModel(PSceneHost* host = nullptr);
    virtual ~PSceneModel();
    PSceneModel(const PSceneModel&) = delete;
    PSceneModel& operator=(const PSceneModel&) = delete;

    // The column or row of a scene coordinate: x / 16, one lower for a
    // negative x.
    static int GetCellIndex(int v);

    // Binding. Without a host the model works with one that answers nothing.
    void SetHost(PSceneHost* host);
    PSceneHost& GetHost() const { return *m_host; }

    // Emptying: every item, the copied cells and spots, and the edit state; with
    // closing (from the destructor) also the item clipboard, which otherwise
    // outlives the scene.
    void Clear(bool closing);
    // The editor's layer flags from the document's "scene" settings.
    void LoadLayers();

    // Zoom, pan and camera preview.
    void UpdateViewGeometry();
    // The host's scroll position from the pan.
    void ClampScroll();
    // The pan held within the canvas.
    void UpdateScrollLimits();
    // The camera frame in the middle of the view.
    void CenterView();
    // The camera zoom from the overview slider's step.
    void SetZoomStep(int step);
    // The camera position as fractions 0..1 of how far it can move.
    void GetScrollRatio(float& x, float& y) const;
    // Scene rectangles in view pixels: items in the world, and items in screen
    // coordinates ("hud"), which the camera zoom does not scale.
    REC2 SceneToViewRect(const REC2& rect) const;
    REC2 ScaleRect(const REC2& rect) const;
    VEC2 ViewToScene(VEC2 point) const;

    // Look-ups: the first item of the kind, in item order, whose name matches
    // ignoring letter case; null when none.
    _PItem* FindObject(const char* name) const;
    _PItem* FindLabel(const char* name) const;
    _PItem* FindDoor(const char* name) const;
    _PItem* FindShot(const char* name) const;
    _PItem* FindWall(const char* name) const;
    _PItem* FindBokeh(const char* name) const;
    _PItem* FindShotById(int id) const;

    // Layer pictures of the scene's layer folder. A layer index past 3 gives an
    // empty path, which no file has.
    SString GetDepthImagePath() const;
    SString GetFarLayerImagePath(unsigned layer) const;
    SString GetMaskLayerImagePath(unsigned layer) const;
    bool HasFarLayerImage(int layer);
    bool HasMaskLayerImage(int layer);
    // The background, which sets the scene's size, and the depth map.
    void LoadBackImage();
    void LoadFarLayerImage(int layer);
    void LoadMaskLayerImage(int layer);
    // All of them, the property sheet filled once after.
    void LoadLayerImages();

    // Items. LoadItems makes a record for every item of the open scene, kind by
    // kind in array order; with imagesOnly it only loads their images again. A
    // scene of more than kMaxItems items is refused whole, the author told: false.
    static constexpr int kMaxItems = 100'000;
    bool LoadItems(bool imagesOnly);
    // The record of one element of the kind's array, or of a copy of an item
    // pasted into it; null for an object whose asset does not exist.
    _PItem* AddItemFromJson(SJsonObj* json, int kind, bool copy);

    // Edit modes. Each switch shows the mode on the page and fills the
    // Properties sheet again; entering grid, path or still editing empties the
    // selection. EditItem opens the editing that suits the item; a shot shows
    // the scene as the game camera frames it (false for a shot without width).
    void EnterSceneEditing();
    void EnterGridEditing(_PItem* object);
    void EnterPathEditing(_PItem* object);
    void EnterStillEditing();
    bool EditItem(_PItem* item, bool alternate);
    void SelectGrid(int index);
    void SelectPath(int index);

    // Selection, kept sorted by identity: only stills in still editing, no
    // stills elsewhere. Marking mirrors it in the page's item lists.
    void ClearSelection(bool unmark);
    void SelectItem(_PItem* item, bool mark);
    void DeselectItem(_PItem* item, bool unmark);
    bool IsSelected(const _PItem* item) const;
    // The selected items without a selected ancestor; false when none.
    bool GetSelectionRoots(SArray<_PItem*>& out) const;
    void SelectGroups();
    void MoveSelection(int dx, int dy);
    void AdjustElevator(int delta);
    void ToggleLockSelected();
    void ToggleHideSelected();
    bool FitShotsToView();

    // New items at the centre of the scene with the next id, a document entry
    // and a list row each; AddObject gives null when the scene has the object.
    _PItem* AddObject(const char* name);
    _PItem* AddLabel();
    _PItem* AddDoor();
    _PItem* AddShot();
    _PItem* AddWall();
    _PItem* AddBokeh();
    // Stills from pictures cropped to their visible pixels, written as
    // STILL\<id>.png; placed at the view point when given, else where they lie
    // in their own file. A picture that does not decode, is fully transparent or
    // cannot be written makes no still.
    _PItem* AddStills(const SStringArray& paths, const VEC2* point);
    _PItem* AddStill(const char* path, const VEC2* point, bool& fullScene);
    bool ReplaceStillImage(_PItem* still, const char* path);
    void DeleteItem(_PItem* item);
    void ClearParentReferences(const SString& name);
    bool SnapToWallEnd(VEC2& out, int x, int y, const _PItem* skip) const;
    // Reordering in the item list, the kind's array and the kind's list.
    bool SwapObjects(const char* first, const char* second);
    bool SwapLabels(_PItem* a, _PItem* b);
    bool SwapDoors(_PItem* a, _PItem* b);
    bool SwapShots(_PItem* a, _PItem* b);
    bool SwapWalls(_PItem* a, _PItem* b);
    bool SwapBokehs(_PItem* a, _PItem* b);
    void ReleaseItemImages();

    // Cells of the current grid and spots of the current path. Adding and
    // removing marks the project modified; the callers fill the sheet and
    // repaint.
    _PCell* AddCell(_PItem* object, int col, int row);
    _PCell* AddCellCopy(_PItem* object, const _PCell* source);
    bool RemoveCell(_PCell* cell, bool markModified);
    // Fills the closed region around the place; false when it holds more than
    // kMaxFillCells places, which adds nothing.
    bool FillEmptyCells(_PItem* object, int col, int row);
    void ClearCellSelection();
    void GetSelectedCells(SArray<_PCell*>& out) const;
    bool AddBridge(bool oneWay);
    bool ClearBridges();
    bool SetDefaultPositionAtCell(int x, int y);
    // A renamed label or door followed in the links of every grid's cells.
    void RenameLabelInCells(const SString& oldName, const SString& newName);
    void RenameDoorInCells(const SString& oldName, const SString& newName);
    bool ResizeScale();
    _PSpot* AddSpot(_PItem* object, int x, int y, int index);
    _PSpot* AddSpotCopy(_PItem* object, const _PSpot* source);
    bool RemoveSpot(_PSpot* spot, bool rebuild);
    void ClearSpotSelection();
    void GetSelectedSpots(SArray<_PSpot*>& out) const;
    _PSpot* GetFirstSelectedSpot() const;
    bool MoveSelectedSpot(int places);
    bool SetDefaultPositionAtSpot(_PSpot* spot);
    // The item clipboard: the selection with its still pictures, pasted into
    // this or another scene.
    void CopyItems();
    void PasteItems();

    // The character scale of an object at a scene point, 1.0 for 100 %.
    float GetScaleAt(const _PItem* item, int x, int y, bool withParallax) const;
    // An object's elevator at its point, scaled there when it asks to be.
    int GetElevation(const _PItem* object, VEC2 point) const;

    // Drawing: the layers, the items on their thirteen levels, the lights and the
    // effect stages, then the editor's marks, between the context's BeginDraw and
    // EndDraw.
    void DrawScene(SGpu& gpu, const SCENE_DRAW_PARAMS& params);

    // Offscreen rendering. The view's pan, scale and camera are restored after
    // each. RenderImage draws the whole scene, or a rectangle of it magnified to
    // the scene's width; false without a background, for a rectangle less than a
    // pixel wide or a read-back that fails. RenderShots adds an image per shot
    // (every shot for -1, else the one id; only those of shotIds when given)
    // shrunk to the height; false without a background.
    bool RenderImage(SImage& image, const REC2* rect, bool noEffects);
    // The whole scene without effects as the overview panel's picture; none
    // when it does not render or there is no device.
    void RenderOverview();
    bool RenderShots(SHash32<SImage*>& images, int shotId, const std::vector<int>* shotIds,
                     bool noEffects, int height);
    // Builds the scene's effect chain and every object's own chain afresh from
    // the document.
    void PrepareRender(float time);
    // Animation previews: advance by the clock's step, and load the frames again.
    void AnimateItems(uint32_t elapsedMilliseconds);
    void RefreshAnimatedItems();

    SDisk disk;
    int32_t gameWidth = 0;
    int32_t gameHeight = 0;
    float gameAspect = 1.0f;
    int32_t sceneWidth = 0;
    int32_t sceneHeight = 0;
    int32_t labelTextSize = 42;
    std::array<SSurface*, kLayerSlotCount> layerSurfaces = {};
    SArray<_PItem*> items; // owned
    SArray<_PItem*> selection;
    _PItem* focusItem = nullptr;
    _PItem* gridItem = nullptr;
    _PItem* pathItem = nullptr;
    int32_t editMode = kModeScene;
    SHash32<SImage*> clipStillImages; // owned
    SJsonObj clipJson;
    SArray<_PCell*> clipCells; // owned
    SArray<_PSpot*> clipSpots; // owned
    bool backVisibleInEditor = true;
    std::array<std::array<bool, 2>, kFlaggedLayerCount> layerVisible = {{{true, true},
                                                                         {true, true},
                                                                         {true, true},
                                                                         {true, true},
                                                                         {true, true},
                                                                         {true, true},
                                                                         {true, true},
                                                                         {true, true}}};
    int32_t backAdditive = 0;
    std::array<int32_t, kFlaggedLayerCount> layerAdditive = {};
    int32_t contextKey = 0;
    int32_t contextRow = 0;
    VEC2 contextPoint;
    ID currentPropertyGroup;
    _PCell* focusCell = nullptr;
    bool bandActive = false;
    VEC2 bandStart;
    VEC2 bandEnd;
    bool moveActive = false;
    SArray<REC2> ghostRects;
    bool resizeActive = false;
    REC2 resizeGhost;
    bool brushActive = false;
    float walkPreviewTime = 0;
    float walkPreviewDistance = 0;
    SArray<_PItem*> lightWalls;
    SArray<VEC2> lightWallPoints;
    int32_t panX = 0;
    int32_t panY = 0;
    float sceneScale = 1.0f;
    int32_t cameraX = 0;
    int32_t cameraY = 0;
    int32_t cameraViewX = 0;
    int32_t cameraViewY = 0;
    float cameraZoom = 1.0f;
    bool overviewShown = false;
    REC2 overviewTab;
    REC2 overviewPanel;
    REC2 overviewImage;
    REC2 overviewFrame;
    REC2 zoomTrack;
    REC2 zoomThumb;
    SSurface* overviewSurface = nullptr; // of the view's drawing context
    int32_t zoomStep = 0;
    float zoomRatio = 0;
    int32_t zoomStepMax = 0;
    int32_t zoomTrackX = 0;
    float cameraRatioX = 0;
    float cameraRatioY = 0;
    int32_t scrollRangeX = 0;
    int32_t scrollRangeY = 0;
    int32_t scrollRangeViewX = 0;
    int32_t scrollRangeViewY = 0;
    int32_t overviewFrameX = 0;
    int32_t overviewFrameY = 0;
    int32_t overviewFreeX = 0;
    int32_t overviewFreeY = 0;
    // The page's effects the drawing goes through; not owned.
    SShader* sceneChain = nullptr;
    SShader* dimEffect = nullptr;
    SShader* softLightEffect = nullptr;
    std::unique_ptr<SFont> labelTextFont;

    // The pointer's look while a drag runs.
    enum class DragCursor { Default, SizeWE, SizeNS, SizeNWSE };

protected:
    // The editor's marks over a drawn scene; the view adds them.
    virtual void DrawMarks(SGpu&, const SCENE_DRAW_PARAMS&) {}
    // The one selected item's grid or path over the background, in scene editing.
    virtual void DrawSelectedObject(SGpu&, _PItem&) {}
    // What an item is drawn through: its own effects, or without them the page's
    // soft light for a blend starting 'S'; additive for a blend starting 'A'.
    SShader* GetItemEffect(const _PItem& item, bool noEffects, bool& additive) const;
    // The view's drags: one pass with the left button held gives the pointer in
    // view pixels, false once the button is up; a model without a window runs
    // none. RedrawNow paints before returning.
    virtual bool NextDragPass(VEC2&) { return false; }
    virtual void RedrawNow() {}
    virtual void SetDragCursor(DragCursor) {}

private:
    struct _DRAWING;
    struct _DRAWN;
    struct _SAVEDCAMERA;
    _PItem* FindItem(int kind, const char* name) const;
    // The open scene asset's name, or empty.
    SString GetSceneName() const;
    // The scene's layer folder, or empty without an open scene.
    SString GetLayerFolder() const;
    // Releases the slot's surface and loads the picture into it; false when the
    // picture did not decode. Gives the picture's size where asked.
    bool LoadLayerSlot(int slot, const SString& path, int* width = nullptr, int* height = nullptr);
    // The background and the depth map, the view's geometry after; false without
    // a background.
    bool LoadBackSlots();
    void ReleaseLayerSlot(int slot);
    void SaveClipStillImage(int oldId, int newId);
    // Mode display of the current mode, with the item lists and the strip.
    void ShowModeDisplay();
    void SetFocusItem(_PItem* item);
    // Scene mode with the object alone selected, unmarked: where grid and path
    // editing start.
    void SelectAloneInSceneMode(_PItem* object);
    void SaveBridgesToSelectedCells();
    void MarkRow(_PItem* item, bool mark);
    // A new item of kinds 1 to 5 with the kind's default name.
    _PItem* AddNamedItem(int kind, const char* name);
    // The position of the item among the items of its kind, or -1.
    int GetKindIndex(const _PItem* item) const;
    bool SwapSameKind(int kind, _PItem* a, _PItem* b);
    // The picture of a file cropped to its visible pixels, where they lay and
    // the file's size.
    bool ReadStillPicture(const char* path, SImage& image, REC2& crop, VEC2& size) const;
    SString GetStillPath(int id, bool create) const;
    bool WriteStillPicture(int id, const SImage& image) const;
    void PackSceneStills();
    // The object's document entry of the current grid or path, made up to it.
    SJsonArray* GetCurrentCells(_PItem* object);
    SJsonArray* GetCurrentSpots(_PItem* object);
    _PCell* InsertNewCell(_PItem* object, SJsonArray* cells, int col, int row);
    // The first or second target of the link in every cell of every object.
    void RenameInCells(int link, const char* oldName, const SString& newName, bool second);
    // Resets the camera preview to zoom 1 at the scene's origin.
    void ResetCamera();

    // The steps of DrawScene (PSceneModelDraw.cpp).
    void BuildLightWalls(const _DRAWING& d);
    void BuildDrawList(_DRAWING& d);
    // Where a level's pass draws the item; drawn stays as it was when none does.
    void PlaceDrawn(const _DRAWING& d, _PItem* item, _DRAWN& drawn) const;
    void DrawLevelPass(_DRAWING& d, int level);
    void DrawLayerImage(_DRAWING& d, bool far, int layer);
    void DrawBackground(_DRAWING& d);
    void DrawGhost(_DRAWING& d);
    void DrawItemsOfLevel(_DRAWING& d, int level);
    void DrawLightsOfLevel(_DRAWING& d, int level);
    void DrawLabelText(_DRAWING& d, int level);
    void ApplyEffectStage(_DRAWING& d, int stage);
    REC2 LayerToViewRect(const REC2& rect, float parallax) const;
    // Offscreen: the view's camera to a scene origin at zoom k, drawn into the image.
    _SAVEDCAMERA SaveCamera();
    void RestoreCamera(const _SAVEDCAMERA& saved);
    bool DrawOffscreen(SImage& image, int width, int height, const SCENE_DRAW_PARAMS& params);

    PSceneHost* m_host;
};
