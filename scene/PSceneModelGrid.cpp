/*
 * Edits the cells of a scene object's grids and the bridges between them, and sets the scale of
 * the selected objects. A cell exists twice, in the item's list for the grid and as an entry in
 * the item's JSON, and adding or removing has to touch both. New cells take their JSON entry from
 * the current grid's "cells" array, go into the sorted list and are then saved. The methods that
 * work on selected cells act on gridItem's current grid, and only in grid mode. Successful edits
 * are reported to m_host, except by the renames and by a RemoveCell told not to.
 */
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "scene/PSceneHost.h"
#include "scene/PSceneModel.h"
#include "scene/PSceneModelCell.h"
#include "scene/PSceneModelItem.h"

namespace {
// The fill's map covers every place a cell may have.
constexpr int kMapSide = 2 * PSceneModel::kMaxCellIndex + 1;
// Serves both as the upper limit of the answer in ResizeScale and as the proposal for an object
// without depth keys. The range is also written out in the caption below, so the two have to
// change together.
constexpr int kScaleMaximum = 400;
constexpr const char* kScaleCaption = "Scale (0%-400%) Ctrl+Shift+Wheel";

// AddCell and FillEmptyCells refuse a place outside this square. For the fill it is also what
// keeps GetMapIndex inside the map.
bool IsCellPlace(int col, int row) {
    return std::abs(col) <= PSceneModel::kMaxCellIndex &&
           std::abs(row) <= PSceneModel::kMaxCellIndex;
}

// Rows follow one another in the map, and both coordinates are shifted so that the lowest one
// becomes 0: column and row -kMaxCellIndex give index 0, and the next column gives 1.
// FillEmptyCells undoes this with % and /, so a change here has to be made there too.
size_t GetMapIndex(int col, int row) {
    return size_t(row + PSceneModel::kMaxCellIndex) * kMapSide +
           size_t(col + PSceneModel::kMaxCellIndex);
}

// The child array of entry index of the object's list ("grids" or "paths"),
// the list grown up to it but never past eight entries; null when that entry
// is not an object.
SJsonArray* GetChildArray(SJsonObj* object, const char* list, int index, const char* child) {
    if (!object) return nullptr;
    SJsonArray* entries = object->GetArray(list);
    while (entries->GetCount() <= index && entries->GetCount() < PSceneModel::kGridCount)
        entries->AddObj(-1);
    SJsonObj* entry = SJsonItem::AsObj(entries->GetItemAt(index));
    return entry ? entry->GetArray(child) : nullptr;
}
} // namespace

// Cells.

SJsonArray* PSceneModel::GetCurrentCells(_PItem* object) {
    return GetChildArray(object->json, "grids", object->currentGrid, "cells");
}

// The cells array must be the one of the object's current grid, because the list entry goes into
// that grid. The JSON entry is still without the cell's values on return; the caller has to save
// the cell.
PSceneModel::_PCell* PSceneModel::InsertNewCell(_PItem* object, SJsonArray* cells, int col,
                                                int row) {
    auto* cell = new _PCell(object, cells->AddObj(-1), col, row);
    object->InsertCell(cell, object->currentGrid);
    return cell;
}

// Does not look whether the place is taken, so a second cell can land on the same one. A caller
// that wants a single cell there asks FindCell first, as SetDefaultPositionAtCell does.
PSceneModel::_PCell* PSceneModel::AddCell(_PItem* object, int col, int row) {
    if (!object || object->kind != kKindObject || !IsCellPlace(col, row)) return nullptr;
    SJsonArray* cells = GetCurrentCells(object);
    if (!cells) return nullptr;
    _PCell* cell = InsertNewCell(object, cells, col, row);
    cell->Save(/*alsoBridged=*/true, nullptr);
    m_host->SetModified();
    return cell;
}

// The copy keeps the bridges whose cell is still in the scene and has a
// counterpart at its place in the grid pasted into.
PSceneModel::_PCell* PSceneModel::AddCellCopy(_PItem* object, const _PCell* source) {
    if (!object || object->kind != kKindObject || !source) return nullptr;
    SJsonArray* cells = GetCurrentCells(object);
    if (!cells) return nullptr;
    // Gathers the address of each cell now in the scene. The source's bridges are compared with
    // these before anything is read through them, since a bridged cell may have been deleted after
    // the source was taken, and reading its column or row would then be invalid.
    std::vector<_PCell*> live;
    for (int i = 0; i < items.GetCount(); i++)
        for (const SArray<_PCell*>& grid : items[i]->grids)
            live.insert(live.end(), grid.GetItemPtr(0), grid.GetItemPtr(0) + grid.GetCount());
    std::sort(live.begin(), live.end());
    auto* cell = new _PCell(*source);
    cell->item = object;
    cell->json = cells->AddObj(-1);
    // The lists copied from the source point at the source's own targets. They are emptied so that
    // the loop below can build them anew with cells of the receiving grid.
    cell->bridges.RemoveAll();
    cell->bridgeDirs.RemoveAll();
    for (int i = 0; i < source->bridges.GetCount(); i++) {
        const _PCell* target = source->bridges[i];
        if (!std::binary_search(live.begin(), live.end(), target)) continue;
        // The copy is not in the grid yet, so this lookup cannot return the copy itself and bridge
        // it to itself.
        _PCell* there = object->FindCell(object->currentGrid, target->col, target->row);
        if (!there) continue;
        cell->AddBridge(there, source->bridgeDirs[i]);
    }
    object->InsertCell(cell, object->currentGrid);
    cell->Save(/*alsoBridged=*/true, nullptr);
    m_host->SetModified();
    return cell;
}

// The cell's object is looked up in its own grid's "cells" only.
bool PSceneModel::RemoveCell(_PCell* cell, bool markModified) {
    if (!cell || !cell->item) return false;
    _PItem* object = cell->item;
    // The index is searched in the current grid alone, so a cell that belongs to another grid of
    // the object is refused here.
    const int index = object->FindCellIndex(cell, object->currentGrid);
    if (index < 0) return false;
    SJsonArray* grids = object->json ? SJsonItem::AsArray(object->json->Get("grids")) : nullptr;
    SJsonObj* grid = grids ? SJsonItem::AsObj(grids->GetItemAt(object->currentGrid)) : nullptr;
    SJsonArray* cells = grid ? SJsonItem::AsArray(grid->Get("cells")) : nullptr;
    // The JSON entry goes first: if it cannot be found, the method leaves while the list and the
    // bridges are still untouched.
    if (!cells || !cells->Remove(cell->json)) return false;
    object->grids[object->currentGrid].RemoveAt(index);
    // Other cells hold plain pointers to this one, so their bridges to it have to go before the
    // delete. RemoveBridgesTo also saves those cells, which keeps the document free of tokens to
    // the vanished place.
    object->RemoveBridgesTo(cell, object->currentGrid);
    cell->RemoveBridges();
    if (focusCell == cell) focusCell = nullptr;
    delete cell;
    if (markModified) m_host->SetModified();
    return true;
}

// Cells that lie outside the map (a damaged document) are neither marked nor
// filled, and a start there fills nothing.
bool PSceneModel::FillEmptyCells(_PItem* object, int col, int row) {
    if (!object || object->kind != kKindObject || !IsCellPlace(col, row)) return false;
    SJsonArray* cells = GetCurrentCells(object);
    if (!cells) return false;
    // Zero stands for an empty place not reached yet. The fill tests only for non-zero, so
    // occupied and already filled places stop it alike.
    constexpr uint8_t kOccupied = 1;
    constexpr uint8_t kFilled = 2;
    std::vector<uint8_t> map(size_t(kMapSide) * kMapSide);
    const SArray<_PCell*>& grid = object->grids[object->currentGrid];
    for (int i = 0; i < grid.GetCount(); i++)
        if (IsCellPlace(grid[i]->col, grid[i]->row))
            map[GetMapIndex(grid[i]->col, grid[i]->row)] = kOccupied;
    std::vector<size_t> filled;
    // An explicit stack replaces recursion, whose depth could grow with the area. A place may be
    // pushed by several neighbours; the test after popping lets it count once.
    std::vector<size_t> stack{GetMapIndex(col, row)};
    while (!stack.empty()) {
        const size_t place = stack.back();
        stack.pop_back();
        if (map[place]) continue;
        // Exactly kMaxFillCells places are accepted and one more gives up. No cell has been
        // created at this point, so an area that is too large or open leaves the grid as it was.
        if (int(filled.size()) == kMaxFillCells) return false;
        map[place] = kFilled;
        filled.push_back(place);
        const size_t c = place % kMapSide;
        const size_t r = place / kMapSide;
        // Spreads to the four direct neighbours, not diagonally. Without the column tests, place -
        // 1 at the left edge would be the last column of the row before.
        if (c > 0) stack.push_back(place - 1);
        if (c + 1 < size_t(kMapSide)) stack.push_back(place + 1);
        if (r > 0) stack.push_back(place - kMapSide);
        if (r + 1 < size_t(kMapSide)) stack.push_back(place + kMapSide);
    }
    // Ascending index means by row, then by column, which is the order the grid keeps. The new
    // JSON entries are therefore appended in that order too, instead of the order in which the
    // stack met them.
    std::sort(filled.begin(), filled.end());
    for (const size_t place : filled) {
        _PCell* cell = InsertNewCell(object, cells, int(place % kMapSide) - kMaxCellIndex,
                                     int(place / kMapSide) - kMaxCellIndex);
        cell->Save(/*alsoBridged=*/false, nullptr);
    }
    m_host->SetModified();
    return true;
}

// The focus is dropped with the selection, as AddBridge uses it to choose the direction of a
// one-way bridge.
void PSceneModel::ClearCellSelection() {
    if (editMode != kModeGrid || !gridItem) return;
    focusCell = nullptr;
    SArray<_PCell*>& grid = gridItem->grids[gridItem->currentGrid];
    for (int i = 0; i < grid.GetCount(); i++)
        grid[i]->selected = false;
}

// Appends to out without emptying it, in the grid's order of row, then column. Outside grid mode
// nothing is added, which makes AddBridge and ClearBridges return false.
void PSceneModel::GetSelectedCells(SArray<_PCell*>& out) const {
    if (editMode != kModeGrid || !gridItem) return;
    const SArray<_PCell*>& grid = gridItem->grids[gridItem->currentGrid];
    for (int i = 0; i < grid.GetCount(); i++)
        if (grid[i]->selected) out.Add(grid[i]);
}

bool PSceneModel::AddBridge(bool oneWay) {
    SArray<_PCell*> chosen;
    GetSelectedCells(chosen);
    if (chosen.GetCount() != 2) return false;
    _PCell* a = chosen[0];
    _PCell* b = chosen[1];
    // A pair of cells carries at most one bridge made here, whichever of the two holds it.
    if (a->bridges.Find(b) >= 0 || b->bridges.Find(a) >= 0) return false;
    _PCell* from = a;
    _PCell* to = b;
    // A one-way bridge leads to the focused cell. With (1,0) and (3,0) chosen, a is (1,0); if that
    // one has the focus, the ends are swapped and the bridge runs from (3,0) to (1,0). In other
    // cases it runs from the first cell in grid order.
    if (oneWay && focusCell == a) std::swap(from, to);
    from->AddBridge(to, oneWay);
    from->Save(/*alsoBridged=*/false, nullptr);
    m_host->FillPropertySheet();
    m_host->SetModified();
    return true;
}

bool PSceneModel::ClearBridges() {
    SArray<_PCell*> chosen;
    GetSelectedCells(chosen);
    if (chosen.GetCount() == 0) return false;
    // Two chosen cells lose just the bridge between them, looked for from both sides. With one
    // cell, or three and more, each chosen cell loses its bridges in both directions, including
    // those to cells that are not chosen.
    if (chosen.GetCount() == 2) {
        for (int k = 0; k < 2; k++) {
            _PCell* from = chosen[k];
            const int found = from->bridges.Find(chosen[1 - k]);
            if (found < 0) continue;
            from->RemoveBridgeAt(found);
            from->Save(/*alsoBridged=*/false, nullptr);
        }
    } else {
        for (int i = 0; i < chosen.GetCount(); i++) {
            // RemoveBridgesTo saves the cells at the other end, so only the chosen cell itself
            // remains to be saved here.
            gridItem->RemoveBridgesTo(chosen[i], gridItem->currentGrid);
            chosen[i]->RemoveBridges();
            chosen[i]->Save(/*alsoBridged=*/false, nullptr);
        }
    }
    m_host->FillPropertySheet();
    m_host->SetModified();
    return true;
}

bool PSceneModel::SetDefaultPositionAtCell(int x, int y) {
    if (editMode != kModeGrid || !gridItem) return false;
    const int col = GetCellIndex(x);
    const int row = GetCellIndex(y);
    // The position has to lie on a cell, so a missing one is added first. If that is refused, for
    // instance beyond kMaxCellIndex, the position stays unchanged.
    if (!gridItem->FindCell(gridItem->currentGrid, col, row) && !AddCell(gridItem, col, row))
        return false;
    // The half cell moves the point from the cell's corner to its centre: column 2 gives two and a
    // half cell sizes.
    gridItem->SetAbsolutePosition(col * kCellSize + kCellSize / 2, row * kCellSize + kCellSize / 2);
    gridItem->Save(/*withChildren=*/true, nullptr);
    m_host->FillPropertySheet();
    m_host->RefreshShotPreviews();
    m_host->SetModified();
    return true;
}

// Every grid of every object, so that no cell keeps an event on a name that is
// gone.
void PSceneModel::RenameInCells(int link, const char* oldName, const SString& newName,
                                bool second) {
    for (int i = 0; i < items.GetCount(); i++)
        for (SArray<_PCell*>& grid : items[i]->grids)
            for (int c = 0; c < grid.GetCount(); c++) {
                // Compared through the read access first; EditEvents is called only for a cell
                // that really uses the old name, and only such a cell is saved.
                const CELL_LINK& found = grid[c]->GetEvents().links[size_t(link)];
                if (!(second ? found.secondTarget : found.target).Equals(oldName)) continue;
                CELL_LINK& edited = grid[c]->EditEvents().links[size_t(link)];
                (second ? edited.secondTarget : edited.target) = newName;
                grid[c]->Save(/*alsoBridged=*/false, nullptr);
            }
}

// Labels are named in two links: as the first target of kSelectLabel and as the second target of
// kUseLabel. Both passes are needed for a complete rename.
void PSceneModel::RenameLabelInCells(const SString& oldName, const SString& newName) {
    RenameInCells(_PCell::kSelectLabel, oldName.GetText(), newName, /*second=*/false);
    RenameInCells(_PCell::kUseLabel, oldName.GetText(), newName, /*second=*/true);
}

void PSceneModel::RenameDoorInCells(const SString& oldName, const SString& newName) {
    RenameInCells(_PCell::kSelectDoor, oldName.GetText(), newName, /*second=*/false);
}

// The first selected object supplies the proposal, its highest key value, or kScaleMaximum if it
// has no keys. The answer then applies to every selected object, while other kinds in the
// selection are passed over.
bool PSceneModel::ResizeScale() {
    _PItem* sample = nullptr;
    for (int i = 0; i < selection.GetCount() && !sample; i++)
        if (selection[i]->kind == kKindObject) sample = selection[i];
    if (!sample) return false;
    const _PDepth& keys = sample->depthCurve;
    int proposal = kScaleMaximum;
    if (keys.GetCount())
        proposal = *std::max_element(keys.aValues.GetItemPtr(0),
                                     keys.aValues.GetItemPtr(0) + keys.aValues.GetCount());
    SString answer(proposal);
    if (!m_host->AskInput(kScaleCaption, answer)) return false;
    // Answers outside the range are pulled to its ends: 500 becomes 400 and -20 becomes 0.
    const int scale = std::clamp(ParseInt(answer.GetText()), 0, kScaleMaximum);
    for (int i = 0; i < selection.GetCount(); i++) {
        _PItem* object = selection[i];
        if (object->kind != kKindObject) continue;
        _PDepth& depth = object->depthCurve;
        // A curve without keys would give the loop below nothing to set, so it first gets one key
        // at the top row and one at the row of the scene's lower edge.
        if (depth.GetCount() == 0) {
            depth.AddKeyAtRow(0, -1);
            depth.AddKeyAtRow(sceneHeight / kCellSize, -1);
        }
        for (int k = 0; k < depth.GetCount(); k++) {
            depth.aValues[k] = scale;
            depth.aDefined[k] = true;
        }
        depth.Store(nullptr);
    }
    m_host->RefreshShotPreviews();
    m_host->SetModified();
    m_host->Invalidate();
    return true;
}
