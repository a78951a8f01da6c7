#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "core/base/REC2.h"
#include "core/base/VEC2.h"
#include "core/containers/SArray.h"
#include "core/formats/Forward.h"
#include "core/text/LanguageStrings.h"
#include "core/text/SString.h"
#include "graphics/Forward.h"
#include "graphics/SSpline.h"
#include "project/Forward.h"
#include "scene/KindArrays.h"
#include "scene/PSceneModel.h"
#include "scene/PSceneModelDepth.h"

// One item of the open scene, bound to its object in the scene array of its kind,
// which it reads and writes in place. An object item owns its eight walk grids of
// cells, its eight paths of spots and its depth curve; the other kinds hold no
// grids or paths.
class PSceneModel::_PItem {
public:
    // Construction: the values of a new item, its "depths" bound; the cells and
    // spots are deleted with the item and its pictures released.
    _PItem(PSceneModel* view, const char* name, SJsonObj* json, int kind);
    ~_PItem();
    _PItem(const _PItem&) = delete;
    _PItem& operator=(const _PItem&) = delete;

    // The document. Load reads the keys of the item's kind (the name is read only
    // at creation). Save writes into the item's own object, or, with a target,
    // a copy that starts with "type" and the name; withChildren adds an object's
    // grids, paths and depth keys.
    void Load();
    void Save(bool withChildren, SJsonObj* target) const;

    // Pictures: an object's icon or the frame of the animation it previews, a
    // still's image. PlayAnimation starts previewing an animation of an object
    // in a direction; ReleaseImages stops it.
    void LoadImages();
    void PlayAnimation(const char* animation, int direction);
    void ReleaseImages();

    // Grids and paths; -1 for the grid or path means the current one. A grid
    // keeps its cells in order of row, then column, then arrival.
    void InsertCell(_PCell* cell, int grid);
    // The first cell of the grid at the column and row, or null.
    _PCell* FindCell(int grid, int col, int row) const;
    // Cell i of the current grid and spot i of the current path; null outside
    // them.
    _PCell* GetCell(int i) const;
    int GetCellCount() const;
    _PSpot* GetSpot(int i) const;
    int GetSpotCount() const;
    // The index of the cell in the grid, or -1.
    int FindCellIndex(const _PCell* cell, int grid) const;
    // The cell of the current grid to another place, keeping the grid's order.
    void MoveCell(_PCell* cell, int col, int row);
    // The index of -1 appends.
    void InsertSpot(_PSpot* spot, int path, int index);
    // In the current path; -1 when absent.
    int FindSpotIndex(const _PSpot* spot) const;
    // Places of a grid's cells that draw bridge or link lines, so that a drawing
    // reaches them off the view without visiting every cell; remade after a cell
    // of the grid was added, moved or bridged. A place whose cells changed since
    // finds nothing there, or a cell without lines.
    const std::vector<VEC2>& GetLinedPlaces(int grid);
    // -1 for every grid.
    void MarkCellsChanged(int grid);
    // The index range of a grid's cells in rows first to last.
    void FindRowRange(int grid, int64_t first, int64_t last, int& begin, int& end) const;
    // Removes every bridge of the grid's other cells to the cell, saving each
    // cell that lost one; true when any was removed.
    bool RemoveBridgesTo(_PCell* cell, int grid);

    // Geometry. Positions of an item with a parent are offsets from the parent's
    // absolute position; a chain of parents ends after 32 steps.
    _PItem* FindParent() const;
    VEC2 GetParentOffset(int depth) const;
    VEC2 GetAbsolutePosition() const;
    bool HasAncestor(const _PItem* candidate, int depth) const;
    void SetAbsolutePosition(int sx, int sy);
    // In view pixels. GetRect takes the absolute position when none is given;
    // GetBounds covers the visible pixels of an object's frame.
    REC2 GetRect(const VEC2* position) const;
    REC2 GetBounds() const;
    // The spot of the current path within about 11 view pixels, or null.
    _PSpot* FindSpotAt(int sx, int sy) const;
    // The spline of the current path from its spots.
    void RebuildPath();

    PSceneModel* view = nullptr;
    SJsonObj* json = nullptr; // not owned
    int32_t kind = 0;
    int32_t id = 0;
    // Read for every item a drawing walks, with its kind: kept on the same line.
    SSurface* surface = nullptr; // of the view's drawing context
    int32_t currentGrid = 0;
    SString name;
    std::array<SString, 4> tags;
    SString clone;
    int32_t originX = 0;
    int32_t originY = 0;
    int32_t visible = 0;
    bool hidden = false;
    int32_t x = 0;
    int32_t y = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
    int32_t elevator = 0;
    bool elevatorScale = false;
    bool elevatorRotation = false;
    int32_t parallax = 0;
    SString blend;
    bool hud = false;
    SString placement;
    int32_t width = 0;
    int32_t height = 0;
    int32_t angle = 0;
    int32_t speedX = 0;
    int32_t speedY = 0;
    SString parent;
    SString drag;
    bool cheatAllowed = true;
    bool ideLocked = false;
    bool ideVisible = true;
    LanguageStrings title;
    LanguageStrings text;
    int32_t size = 0;
    SString color;
    SString align;
    bool disabled = false;
    bool light = false;
    int32_t lightAmbient = 0;
    int32_t lightDiffuse = 0;
    int32_t lightAngle = 0;
    int32_t lightDir = 0;
    int32_t lightDist = 0;
    int32_t lightAttn = 0;
    _PDepth depthCurve;
    KindArrays<SArray<_PCell*>, kGridCount> grids; // owned
    KindArrays<SArray<_PSpot*>, kPathCount> paths; // owned
    KindArrays<_PATHINFO, kPathCount> pathInfo;
    SSpline pathSpline;
    REC2 frameTrim;
    SShader* effect = nullptr;   // of the view's drawing context
    int32_t animFrame = -1;
    float animTime = 0;
    SString animName;
    int32_t animFps = 0;
    int32_t animDir = 0;
    SString animDirName;
    bool animFlip = false;
    int32_t animFrameCount = 0;
    int32_t currentPath = 0;

private:
    KindArrays<std::vector<VEC2>, kGridCount> linedPlaces;
    std::array<bool, kGridCount> linedStale{true, true, true, true, true, true, true, true};

    void LoadObject();
    void LoadLabel();
    void LoadStill();
    void LoadPaths();
    void LoadGrid(int grid);
    // Turns the bridge tokens of the grid's cells into bridges.
    void ResolveBridges(int grid);
    void SaveObject(SJsonObj* object) const;
    void SaveLabel(SJsonObj* object) const;
    void SaveStill(SJsonObj* object) const;
    void SaveChildren(SJsonObj* target) const;
    // The picture of the previewed frame, or of the icon; empty when none loads.
    void LoadObjectPicture(SImage& image);
    bool LoadAnimationFrame(PProjectModel& project, SJsonObj* source, SImage& image);
    // Replaces the surface by one of the image, or none.
    void SetSurface(SImage* image);
    // The range of a grid's cells at the column and row, as indexes.
    int FindFirstCellIndex(int grid, int col, int row) const;
};
