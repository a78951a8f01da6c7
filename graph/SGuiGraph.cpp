/*
 * Runs the graph view: it owns the board and the undo stack, makes boards, boxes and records
 * through its Create methods, and carries out the edit commands. Load clears the old board, reads
 * the new one, resolves links pass by pass and finishes with the after-load step; a failure at any
 * stage leaves no board. The commands check the board and the view's options first, then pass the
 * work to the board or the undo stack and repaint.
 */
#include "graph/SGuiGraph.h"

#include <utility>

#include "core/formats/SJsonObj.h"
#include "graph/SGraphBoard.h"
#include "graph/SGraphBox.h"
#include "graph/SGraphUndo_AddPlug.h"
#include "graph/SGraphUndo_CreateBox.h"
#include "graph/SGraphUndo_DestroyBox.h"
#include "graph/SGraphUndo_Expand.h"
#include "graph/SGraphUndo_Link.h"
#include "graph/SGraphUndo_MoveBox.h"
#include "graph/SGraphUndo_RemovePlug.h"
#include "graph/SGraphUndo_SelectBox.h"
#include "graph/base/FontMeasure.h"
#include "graph/base/GraphJson.h"
#include "graph/base/ViewInput.h"
#include "gui/list/SGuiMenu.h"

SGuiGraph::SGuiGraph() = default;

SGuiGraph::~SGuiGraph() {
    // The qualified name makes plain that this class's own version runs; a derived override is
    // already out of reach in a destructor.
    SGuiGraph::ClearBoard();
}

void SGuiGraph::GetType(SString& type) const {
    type = "Graph";
}

bool SGuiGraph::Create(uint64_t styleWord) {
    // The base comes first, and its failure leaves the settings below untouched.
    if (!SGuiBase::Create(styleWord)) return false;
    backgroundColor = kGraphBackground;
    options = kDefaultOptions;
    linkPasses = kDefaultLinkPasses;
    clipboardSignature = kClipboardSignature;
    placementKey = "";
    grid = kDefaultGrid;
    doubleClickAction = 0;
    board.reset();
    undo.Clear();
    currentColor = kCurrentColor;
    selectedColor = kSelectedColor;
    linkColor = kLinkColor;
    arrowColor = kArrowColor;
    sectionDiagram.Create(0);
    return true;
}

GraphMeasure& SGuiGraph::GetMeasure() {
    // A custom measure takes precedence; otherwise one based on the text font is made on first use
    // and kept.
    if (customMeasure) return *customMeasure;
    if (!fontMeasure) fontMeasure = std::make_unique<FontMeasure>(GetTextFont());
    return *fontMeasure;
}

SFont* SGuiGraph::GetTextFont() {
    // The flag stores the result of Create, so a failed creation is tried again on the next call.
    if (!textFontMade) textFontMade = textFont.Create(kTextFontName, kTextFontSize, 0);
    return &textFont;
}

std::unique_ptr<SGraphBoard> SGuiGraph::CreateBoard() {
    return std::make_unique<SGraphBoard>(this);
}

std::unique_ptr<SGraphBox> SGuiGraph::CreateBox(int type) {
    // Only type 0 is known here; other types give null.
    return type == 0 ? std::make_unique<SGraphBox>() : nullptr;
}

std::unique_ptr<SGraphUndo> SGuiGraph::CreateUndo(int type) {
    switch (type) {
    case SGraphUndo::kAddPlug:
        return std::make_unique<SGraphUndo_AddPlug>(this);
    case SGraphUndo::kRemovePlug:
        return std::make_unique<SGraphUndo_RemovePlug>(this);
    case SGraphUndo::kCreateBox:
        return std::make_unique<SGraphUndo_CreateBox>(this);
    case SGraphUndo::kDestroyBox:
        return std::make_unique<SGraphUndo_DestroyBox>(this);
    case SGraphUndo::kExpand:
        return std::make_unique<SGraphUndo_Expand>(this);
    case SGraphUndo::kLink:
        return std::make_unique<SGraphUndo_Link>(this);
    case SGraphUndo::kMoveBox:
        return std::make_unique<SGraphUndo_MoveBox>(this);
    case SGraphUndo::kSelectBox:
        return std::make_unique<SGraphUndo_SelectBox>(this);
    default:
        return nullptr;
    }
}

// Drops everything that refers to the board before the board itself is destroyed. The undo stack
// goes too, since its records hold ids that belong to the old board.
void SGuiGraph::ClearBoard() {
    // A drag and the menus' targets die with the board.
    if (dragMode != kDragNone) {
        // The timer is stopped while the drag mode still tells that a drag is running.
        StopDragTimer(*this);
        dragMode = kDragNone;
    }
    dragList.RemoveAll();
    sectionDragList.RemoveAll();
    linkSource = nullptr;
    resizedBox = nullptr;
    draggedSection = nullptr;
    hoveredSection = nullptr;
    hoveredBox = nullptr;
    hoveredPlug = nullptr;
    contextBox = nullptr;
    contextSection = nullptr;
    contextPlug = nullptr;
    pendingMove.reset();
    undo.Clear();
    zoom = 1.0f;
    board.reset();
}

bool SGuiGraph::LoadBoardJson(const SJsonObj& graph, const VEC2* offset) {
    board = CreateBoard();
    if (!board) return false;
    const SJsonObj* boardJson = FindJsonObj(graph, "board");
    // A document without a board object is loaded as an empty one rather than refused here.
    return board->Load(boardJson ? *boardJson : SJsonObj(), offset);
}

bool SGuiGraph::ResolveBoardLinks(int pass) {
    return board && board->ResolveLinks(pass);
}

bool SGuiGraph::AfterBoardLoad() {
    return board && board->AfterLoad();
}

bool SGuiGraph::SaveBoardJson(SJsonObj& graph) {
    if (!board) return false;
    SJsonObj* boardJson = graph.GetObj("board");
    // Clearing first keeps entries of an earlier save from staying in the object.
    boardJson->Clear();
    return board->Save(*boardJson);
}

// The order matters: links are stored as ids, so the boxes must be loaded before any pass can find
// their plugs. The first failing pass stops the rest, and AfterBoardLoad runs only on a fully
// linked board.
bool SGuiGraph::Load(const SJsonObj& graph, const VEC2* offset) {
    ClearBoard();
    bool loaded = LoadBoardJson(graph, offset);
    for (int pass = 0; loaded && pass < linkPasses; pass++)
        loaded = ResolveBoardLinks(pass);
    loaded = loaded && AfterBoardLoad();
    // A load that would pass the last id is refused: a node it gave no id would
    // share one.
    loaded = loaded && board->GetRefusedIds() == 0;
    if (!loaded) {
        ClearBoard();
        return false;
    }
    board->KeepBoxesBelowHeader();
    return true;
}

void SGuiGraph::SetPlacementKey(const char* company, const char* productKey,
                                const char* valueName) {
    // The key is all or nothing: "A", "B" and "C" give "A:B:C", while one null or empty part gives
    // an empty key.
    bool complete = company && *company && productKey && *productKey && valueName && *valueName;
    placementKey = "";
    if (!complete) return;
    placementKey.Append(company).Append(":").Append(productKey).Append(":").Append(valueName);
}

void SGuiGraph::PushUndo(std::unique_ptr<SGraphUndo> record) {
    undo.Push(std::move(record));
}

bool SGuiGraph::UndoStep() {
    // Steps are refused without a board because the records look up their boxes on it.
    if (!board || !HasOption(kOptionUndo)) return false;
    return undo.Undo();
}

bool SGuiGraph::RedoStep() {
    if (!board || !HasOption(kOptionUndo)) return false;
    return undo.Redo();
}

// Replayed or pasted positions may lie under the header, so boxes are moved below it before the
// repaint.
void SGuiGraph::AfterEdit() {
    if (board) board->KeepBoxesBelowHeader();
    Invalidate();
}

void SGuiGraph::Undo() {
    if (UndoStep()) AfterEdit();
}

void SGuiGraph::Redo() {
    if (RedoStep()) AfterEdit();
}

void SGuiGraph::Cut() {
    // A current box is required here and in Copy; Paste needs none, as it brings its own boxes.
    if (!board || !HasOption(kOptionClipboard) || !board->currentBox) return;
    board->Cut();
    AfterEdit();
}

void SGuiGraph::Copy() {
    if (!board || !HasOption(kOptionClipboard) || !board->currentBox) return;
    board->Copy();
    // Copying moves no box, so a repaint is enough.
    Invalidate();
}

void SGuiGraph::Paste() {
    if (!board || !HasOption(kOptionClipboard)) return;
    board->Paste(nullptr, nullptr);
    AfterEdit();
}

void SGuiGraph::Delete() {
    // The confirmation is asked only when there is a board, and a refusal leaves it unchanged.
    if (!board || !ConfirmDeleteSelection()) return;
    board->DeleteSelection();
    Invalidate();
}

void SGuiGraph::SelectAll() {
    if (!board) return;
    // Unlike the selections set during undo, this one is recorded, so the user can step back from
    // it. No box is made current.
    board->SetSelection(board->boxes, nullptr, /*record=*/true);
    Invalidate();
}
