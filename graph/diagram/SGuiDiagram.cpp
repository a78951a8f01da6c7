/*
 * Runs a diagram view's document: it owns one board and the undo list, and makes the boards,
 * boxes, undo records and text measure they use. NewBoard and Load both start from ClearBoard and
 * call it again on failure, so the view ends with either a complete board or none. Edits on the
 * board reach the undo list through PushUndo, and UndoStep and RedoStep replay them.
 */
#include "graph/diagram/SGuiDiagram.h"

#include <utility>

#include "core/formats/SJsonObj.h"
#include "graph/base/FontMeasure.h"
#include "graph/base/GraphJson.h"
#include "graph/base/ViewInput.h"
#include "graph/diagram/SDiagramBoard.h"
#include "graph/diagram/SDiagramBox.h"
#include "graph/diagram/SDiagramUndo_CreateBox.h"
#include "graph/diagram/SDiagramUndo_DestroyBox.h"
#include "graph/diagram/SDiagramUndo_Link.h"
#include "graph/diagram/SDiagramUndo_MoveBox.h"
#include "graph/diagram/SDiagramUndo_SelectBox.h"
#include "gui/list/SGuiMenu.h"

namespace {

// The font boxes are measured with when the framework gives the view none.
constexpr const char* kMeasureFontName = "Segoe UI";
constexpr float kMeasureFontSize = 13.0f;

} // namespace

SGuiDiagram::SGuiDiagram() {
    InitState();
}

SGuiDiagram::~SGuiDiagram() {
    // Clears while the view is still whole, since the drag timer and the board refer to it.
    SGuiDiagram::ClearBoard();
}

void SGuiDiagram::GetType(SString& type) const {
    type = "Diagram";
}

bool SGuiDiagram::Create(uint64_t styleWord) {
    if (!SGuiBase::Create(styleWord)) return false;
    backgroundColor = kDiagramBackground;
    // Puts options, colors and signature back to their defaults and drops any board, so changes to
    // them belong after Create.
    InitState();
    return true;
}

void SGuiDiagram::InitState() {
    options = kDefaultOptions;
    passCount = kDefaultPassCount;
    clipboardSignature = kClipboardSignature;
    mouseState = MouseState::Idle;
    hoverBox = nullptr;
    hoverCorner = false;
    pressPoint = VEC2{-1, -1};
    linkSource = nullptr;
    pendingMove.reset();
    board.reset();
    undo.Clear();
    currentColor = kCurrentColor;
    selectedColor = kSelectedColor;
    linkColor = kLinkColor;
}

// A custom measure wins. Otherwise one is built on first use from the view's font, or from the
// fallback font if there is none, and later calls reuse it while it is set.
GraphMeasure& SGuiDiagram::GetMeasure() {
    if (customMeasure) return *customMeasure;
    if (!fontMeasure) {
        SFont* measured = font;
        if (!measured) {
            measureFont.Create(kMeasureFontName, kMeasureFontSize, 0);
            measured = &measureFont;
        }
        fontMeasure = std::make_unique<FontMeasure>(measured);
    }
    return *fontMeasure;
}

std::unique_ptr<SDiagramBoard> SGuiDiagram::CreateBoard() {
    return std::make_unique<SDiagramBoard>(this);
}

std::unique_ptr<SDiagramBox> SGuiDiagram::CreateBox(int kind) {
    // Kind 0 is the type that a plain box reports and saves; any other kind gives null.
    return kind == 0 ? std::make_unique<SDiagramBox>() : nullptr;
}

// Returns the base type, so the board casts the result to the record it expects and goes on
// without recording if that fails.
std::unique_ptr<SDiagramUndo> SGuiDiagram::CreateUndo(int type) {
    switch (type) {
    case SDiagramUndo::kCreateBox:
        return std::make_unique<SDiagramUndo_CreateBox>(this);
    case SDiagramUndo::kDestroyBox:
        return std::make_unique<SDiagramUndo_DestroyBox>(this);
    case SDiagramUndo::kLink:
        return std::make_unique<SDiagramUndo_Link>(this);
    case SDiagramUndo::kMoveBox:
        return std::make_unique<SDiagramUndo_MoveBox>(this);
    case SDiagramUndo::kSelectBox:
        return std::make_unique<SDiagramUndo_SelectBox>(this);
    default:
        return nullptr;
    }
}

// hoverBox and linkSource point into the board and are reset before it is destroyed. The undo
// records go too, because they name boxes by ids that mean nothing on another board.
void SGuiDiagram::ClearBoard() {
    // A drag and the hovered box die with the board.
    if (mouseState != MouseState::Idle) {
        StopDragTimer(*this);
        mouseState = MouseState::Idle;
    }
    hoverBox = nullptr;
    hoverCorner = false;
    linkSource = nullptr;
    pendingMove.reset();
    undo.Clear();
    board.reset();
}

bool SGuiDiagram::NewBoard() {
    ClearBoard();
    board = CreateBoard();
    // The board is already in place when InitBoard runs, so that step can work on it.
    if (!board || !InitBoard()) {
        ClearBoard();
        return false;
    }
    Invalidate();
    return true;
}

bool SGuiDiagram::Load(SJsonObj* object) {
    return object && Load(*object);
}

bool SGuiDiagram::SaveBoardJson(SJsonObj* object) {
    return object && SaveBoardJson(*object);
}

void SGuiDiagram::CenterView() {
    if (!board) return;
    board->CenterView();
    Invalidate();
}

bool SGuiDiagram::LoadBoardJson(const SJsonObj& object, const VEC2* offset) {
    board = CreateBoard();
    if (!board) return false;
    const SJsonObj* boardJson = FindJsonObj(object, "board");
    // Without a "board" object an empty one is loaded, which is not treated as an error here.
    return board->Load(boardJson ? *boardJson : SJsonObj(), offset);
}

bool SGuiDiagram::ResolveBoardLinks(int pass) {
    return board && board->ResolveLinks(pass);
}

bool SGuiDiagram::AfterBoardLoad() {
    return board && board->AfterLoad();
}

bool SGuiDiagram::SaveBoardJson(SJsonObj& object) {
    if (!board) return false;
    SJsonObj* boardJson = object.GetObj("board");
    // Removes what an earlier save into the same object may have left.
    boardJson->Clear();
    return board->Save(*boardJson);
}

// The old board is gone before reading starts, so a failed load leaves the view without one. Every
// pass has to succeed before the next runs, and AfterBoardLoad comes only after the last.
bool SGuiDiagram::Load(const SJsonObj& object) {
    ClearBoard();
    const VEC2 origin;
    bool loaded = LoadBoardJson(object, &origin);
    for (int pass = 0; loaded && pass < passCount; pass++)
        loaded = ResolveBoardLinks(pass);
    loaded = loaded && AfterBoardLoad();
    if (!loaded) {
        ClearBoard();
        return false;
    }
    Invalidate();
    return true;
}

void SGuiDiagram::PushUndo(std::unique_ptr<SDiagramUndo> record) {
    undo.Push(std::move(record));
}

// Returns false without touching the undo list when there is no board, since records apply to the
// view's board, or when the undo option is off.
bool SGuiDiagram::UndoStep() {
    if (!board || !HasOption(kOptionUndo)) return false;
    return undo.Undo();
}

bool SGuiDiagram::RedoStep() {
    if (!board || !HasOption(kOptionUndo)) return false;
    return undo.Redo();
}
