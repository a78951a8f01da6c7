#pragma once
#include <array>
#include <memory>
#include <vector>

#include "core/text/LanguageStrings.h"
#include "core/text/SStringArray.h"
#include "graphics/SSpline.h"
#include "gui/Forward.h"
#include "gui/core/SGuiBase.h"
#include "scene/PSceneModel.h"

// The scene view: the scene model of the open scene as a control of the scene
// page, which is the model's host. It paints the scene as the keys, the pointer
// and the toolbar's Preview switch ask, with the editor's marks over it.
class PGuiScene : public SGuiBase, public PSceneModel {
public:
    // Commands of the view's menus.
    static constexpr int kCommandOpenAsset = 200;
    static constexpr int kCommandExit = 201;
    static constexpr int kCommandEditGrids = 202;
    static constexpr int kCommandEditPaths = 203;
    static constexpr int kCommandSelectGroups = 204;
    static constexpr int kCommandAddCell = 205;
    static constexpr int kCommandRemoveCells = 206;
    static constexpr int kCommandDefaultPosition = 207;
    static constexpr int kCommandFillCells = 208;
    static constexpr int kCommandAddBridge = 209;
    static constexpr int kCommandAddDirBridge = 210;
    static constexpr int kCommandClearBridges = 211;
    static constexpr int kCommandAddSpot = 212;
    static constexpr int kCommandRemoveSpots = 213;
    static constexpr int kCommandAddStills = 214;
    static constexpr int kCommandReplaceStill = 215;
    static constexpr int kCommandCloneStill = 216;
    static constexpr int kCommandResizeScale = 217;
    static constexpr int kCommandDelete = 218;
    static constexpr int kCommandNewDepthKey = 219;
    static constexpr int kCommandDeleteDepthKey = 220;
    static constexpr int kCommandEventSelect = 221;
    static constexpr int kCommandEventLabel = 222;
    static constexpr int kCommandEventDoor = 223;
    static constexpr int kCommandEventUse = 224;
    static constexpr int kCommandEventUseLabel = 225;
    static constexpr int kCommandEventDetach = 226;
    static constexpr int kCommandEventDrag = 227;
    static constexpr int kCommandEventDrop = 228;
    static constexpr int kCommandEventCellIn = 229;
    static constexpr int kCommandEventCellOut = 230;
    static constexpr int kCommandEventSpot = 231;
    static constexpr int kCommandStatic = 9999;
    // Submenu entries of the main menu.
    static constexpr int kMenuEvents = 3000;
    static constexpr int kMenuAnims = 10000;
    static constexpr int kMenuGrids = 1000;
    static constexpr int kMenuPaths = 2000;

    PGuiScene();
    ~PGuiScene() override;

    // The shown page's view makes the font of its warnings here.
    void SetPage(SGuiPage* page) override;
    void Draw(SGpu* gpu, const REC2& view) override;
    // What a paint shows for the state of the keys, pointer and switches.
    SCENE_DRAW_PARAMS GetDrawParams() const;
    // The zoom text of a shot framed alone: the game's width over the shot's.
    SString GetShotZoomText(const _PItem& shot) const;

    // Input (PGuiSceneInput.cpp, PGuiSceneKeys.cpp). Points are in control pixels
    // unless named scene points; modifiers are read as each event is handled.
    int64_t OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) override;
    int64_t OnMouse(uint32_t code, const GUIMOUSE& mouse) override;
    void OnKeyDown(int key);
    void OnLeftButtonDown(VEC2 point);
    void OnDoubleClick(VEC2 point);
    void OnWheel(bool forward);
    // The topmost item under a scene point that the author may pick.
    _PItem* HitTestItem(int modifiers, VEC2 scenePoint, bool withStills) const;
    // Deletes what the mode selects, after the author agreed.
    void DeleteSelection();

    // Drags (PGuiSceneDrag.cpp): each loop polls the button until it is up and
    // commits at the end; true when the scene changed.
    void OnMouseMove(VEC2 point);
    void DragPan(VEC2 point);
    bool DragSelectBand(VEC2 scenePoint);
    void DragOverview(VEC2 point, bool thumb);
    bool DragMoveItems(VEC2 scenePoint);
    // The outlines of the selected items moved by a scene offset, as a move shows them.
    void RebuildGhosts(VEC2 offset);
    bool DragWallEnd(VEC2 scenePoint, int end);
    bool DragResizeItem(VEC2 scenePoint);
    bool DragSpots(VEC2 scenePoint);
    bool BrushSelectSpots();
    bool DragPaintCells(VEC2 point, bool press);
    // Commands (PGuiSceneCommand.cpp): the menus' entries run on the view; an
    // event box for each selected item that takes one, in the linked role's
    // graph, true when any was added.
    void OnCommand(SGuiMenu* menu, int id, int parameter);
    bool AddRoleEvent(int type, bool out);
    // The context menu (PGuiSceneMenu.cpp), opened at a point of the view and
    // built for the mode and the selection; null before its first opening.
    void OnContextMenu(VEC2 point);
    void BuildContextMenu();
    SGuiMenu* GetMainMenu() const { return mainMenu.get(); }
    SGuiMenu* GetLabelMenu() const { return labelMenu.get(); }
    SGuiMenu* GetEventMenu() const { return eventMenu.get(); }
    SGuiMenu* GetAnimMenu() const { return animMenu.get(); }
    // A rectangle of view pixels in scene pixels, each edge converted.
    REC2 ViewToSceneRect(const REC2& rect) const;

    // The page's Properties sheet (PGuiSceneProperties.cpp, PGuiSceneItemRows.cpp,
    // PGuiSceneItemApply.cpp): rebuilt for the mode and the selection, rows of
    // several selected things merged by key. An edited value cell is written
    // into the scene settings and layers, or into the selected items, cells,
    // path and spots; false refuses it and the sheet puts the old text back.
    void SetPropertyList(SGuiList* list) { propertyList = list; }
    void FillPropertySheet();
    bool ApplyLayerProperty(SGuiListSub* cell);
    bool ApplyItemProperty(SGuiListSub* cell);

protected:
    void DrawMarks(SGpu& gpu, const SCENE_DRAW_PARAMS& params) override;
    void DrawSelectedObject(SGpu& gpu, _PItem& item) override;
    bool NextDragPass(VEC2& pointer) override;
    void RedrawNow() override;
    void SetDragCursor(DragCursor cursor) override;

private:
    struct _SHEETLISTS;

    float GetViewScale() const;
    // A scene point in view pixels, through the camera zoom and the pan.
    VEC2 SceneToView(int x, int y) const;
    // The count of stills outlined.
    int DrawItemMarks(SGpu& gpu);
    void DrawElevatorMark(SGpu& gpu, const _PItem& object);
    void DrawStillElevator(SGpu& gpu, const _PItem& still);
    void DrawShotMark(SGpu& gpu, const _PItem& shot, bool shotSelected);
    void DrawPathOverlay(SGpu& gpu, _PItem& object, const SCENE_DRAW_PARAMS& params);
    // The object's picture walked along its path by the clock; the sample
    // reached, or null.
    const SPLINE_STEP* DrawWalkingPreview(SGpu& gpu, _PItem& object,
                                          const SCENE_DRAW_PARAMS& params);
    void DrawSelectedGrid(SGpu& gpu, const _PItem& item, float cellPx);
    void DrawSelectedPath(SGpu& gpu, _PItem& item);
    void DrawGridLines(SGpu& gpu, VEC2 area, float cellPx);
    void DrawGridCells(SGpu& gpu, _PItem& object, float cellPx, VEC2 area);
    void DrawChevrons(SGpu& gpu, VEC2 from, VEC2 to);
    void DrawCellLinks(SGpu& gpu, const _PCell& cell, VEC2 origin);
    void DrawCameraFrame(SGpu& gpu, VEC2 area);
    void DrawSelectionMarks(SGpu& gpu);
    void DrawPenAndDepth(SGpu& gpu, _PItem& object, const SCENE_DRAW_PARAMS& params);
    void DrawDragFeedback(SGpu& gpu, const SCENE_DRAW_PARAMS& params);
    void DrawOverviewPanel(SGpu& gpu);
    // The invitation to add stills, centred on the background.
    void DrawStillsHint(SGpu& gpu);

    // Input helpers: a deferred repaint, the pointer (kept without a window),
    // and the checks of the common drag loop.
    void Repaint();
    void ReadPointer(VEC2& point) const;
    VEC2 ReadScenePointer() const;
    bool IsDragButtonHeld(int button) const;
    VEC2 TakeDragPointer(VEC2 previous) const;
    bool HasMovedPastThreshold(VEC2 scenePress, VEC2 sceneNow) const;
    bool IsInCorner(const REC2& rect, VEC2 point) const;
    void ResetCameraAndFit(bool fit);
    void SelectAllItems(bool withLocked);
    void SelectOnlySpot(_PSpot* spot);
    // A new label, door, shot, wall or bokeh, made by the page when there is one.
    _PItem* NewItemOfKind(int kind);
    void PlaceNewItem(_PItem* item, bool wall);
    void OnBackspace();
    void CopyCellsOrSpots();
    void PasteCellsOrSpots();
    void StepSpotSelection(bool forward);
    void InsertSpotAfterSelected();
    void OnCellBridgeKey();
    bool ChangeDepthScales(int step);
    void FillSheet();
    bool AddDepthKeyAtContextRow();
    // The menus, made at the first opening, the page their commands' receiver.
    void CreateMenus();
    void FillEventMenu();
    void FillAnimMenu();
    void FillGridOrPathMenu(SGuiMenu& menu, int first, bool grids);

    // Row mechanics of the sheet. A group heading is reused by its label; a row
    // gated out by singleOnly (one item or cell selected) or sameKind (every
    // selected item of the first one's kind) answers the none ID.
    SGuiList* GetPropertyList() const { return propertyList; }
    ID BeginPropertyGroup(const char* label);
    ID AddPropertyRow(bool singleOnly, bool sameKind, uint64_t kind, int data, const char* key,
                      const char* label, const char* value, const char* defaultValue,
                      const SStringArray* choices, ID parent);
    void SetPropertyRange(ID row, int minimum, int maximum);
    void AddTagRows(bool sameKind, int data, const std::array<SString, 4>& tags);
    void AddLanguageTextRows(int data, const char* key, const char* label,
                             const LanguageStrings& texts);
    void EnablePropertyRow(const char* key, bool on);
    void CollapsePropertyRow(ID row);
    // The groups of each mode.
    void FillGridLists(_SHEETLISTS& lists) const;
    void AddSceneGroups(const _SHEETLISTS& lists);
    void AddLayerGroup(const char* heading, SJsonObj* layer, const char* name,
                       const _SHEETLISTS& lists);
    void AddPathGroup();
    void AddItemGroups(const _PItem& item, const _SHEETLISTS& lists);
    void AddObjectRows(const _PItem& item, const _SHEETLISTS& lists);
    void AddLabelRows(const _PItem& item, const _SHEETLISTS& lists);
    void AddDoorRows(const _PItem& item);
    void AddShotWallBokehRows(const _PItem& item, const _SHEETLISTS& lists);
    void AddStillRows(const _PItem& item);
    void AddEditorRows(const _PItem& item);
    void AddCellRows(const _PCell& cell, const _SHEETLISTS& lists);
    void AddSpotRows(const _PSpot& spot, int index);
    // Applying: one item's keys, one cell's, the path's and a spot's; a name by
    // the naming rule, false when refused.
    bool ApplyToItem(_PItem& item, const SString& key, const SString& prefix, const SString& suffix,
                     SGuiListSub& cell);
    bool ApplyToCell(_PCell& cell, const SString& key, SGuiListSub& edited);
    bool ApplyToPath(const SString& key, SGuiListSub& cell);
    bool ApplyName(SString& name, SGuiListSub& cell, const char* defaultName) const;
    void RenameItemRow(const _PItem& item);

    // The font of the view's warnings.
    std::unique_ptr<SFont> labelFont;
    // The walking preview's clock reading in seconds and distance along the path.
    float previewTime = 0;
    float previewDistance = 0;
    // The stills hint, made in the context that first shows it.
    SSurface* stillsHint = nullptr;
    const SGpu* stillsHintGpu = nullptr;
    std::unique_ptr<SGuiMenu> mainMenu;
    std::unique_ptr<SGuiMenu> eventMenu;
    std::unique_ptr<SGuiMenu> animMenu;
    std::unique_ptr<SGuiMenu> gridMenu;
    std::unique_ptr<SGuiMenu> pathMenu;
    std::unique_ptr<SGuiMenu> labelMenu;
    std::vector<std::unique_ptr<SGuiMenu>> animGroupMenus;
    // The page's Properties sheet; not owned.
    SGuiList* propertyList = nullptr;
};
