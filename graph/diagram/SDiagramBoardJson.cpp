/*
 * Turns the board into JSON and back, for whole documents and for the clipboard. A document load
 * is spread over several calls that the view makes in order: Load, ResolveLinks once per pass,
 * then AfterLoad. Paste reuses the same steps twice, first on a staging board that checks and
 * renumbers the boxes, then on this board. Cut, Copy and Paste share a JSON text whose signature
 * comes from the view.
 */
#include <algorithm>
#include <memory>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "graph/base/BoxLists.h"
#include "graph/base/GraphClipboard.h"
#include "graph/base/GraphJson.h"
#include "graph/diagram/SDiagramBoard.h"
#include "graph/diagram/SDiagramBox.h"
#include "graph/diagram/SDiagramUndo_CreateBox.h"
#include "graph/diagram/SGuiDiagram.h"
#include "graphics/SClipboard.h"

namespace {

// A paste lands this many grid steps right of and below the selection.
constexpr int kPasteSteps = 4;

} // namespace

bool SDiagramBoard::Load(const SJsonObj& object, const VEC2* offset) {
    // A stored value below 1 counts as 1. Loading the boxes may raise the counter further, so a
    // file whose counter lags behind its ids still works.
    nextId = std::max(1, object.GetInt("nextid"));
    data = object.GetString("data");
    scrollX = ReadJsonCoordinate(object, "x");
    scrollY = ReadJsonCoordinate(object, "y");
    // Boxes come before links, because each link is stored as two ids that are looked up among the
    // loaded boxes.
    if (!LoadBoxes(FindJsonArray(object, "boxes"), offset, nullptr)) return false;
    links.clear();
    const SJsonArray* linkArray = FindJsonArray(object, "links");
    for (int i = 0; linkArray && i < linkArray->GetCount(); i++) {
        const SJsonObj& link = ObjectOrEmpty(linkArray->GetItemAt(i));
        Link(FindBoxById(link.GetInt("b")), FindBoxById(link.GetInt("a")));
    }
    return true;
}

// Serves a document load and a paste alike. A caller that passes loaded gets the boxes of this
// call apart from those already on the board.
bool SDiagramBoard::LoadBoxes(const SJsonArray* array, const VEC2* offset,
                              SArray<SDiagramBox*>* loaded) {
    bool ok = LoadBoxList(*this, array, offset, boxes, loaded);
    UpdateLinkSides();
    return ok;
}

bool SDiagramBoard::ResolveLinks(int pass) {
    for (int i = 0; i < boxes.GetCount(); i++)
        if (!boxes[i]->ResolveLinks(pass)) return false;
    return true;
}

bool SDiagramBoard::AfterLoad() {
    for (int i = 0; i < boxes.GetCount(); i++)
        if (!boxes[i]->AfterLoad()) return false;
    return true;
}

// Stores the counter too, so ids handed out after a load continue from where they were. On false
// the object is left partly filled.
bool SDiagramBoard::Save(SJsonObj& object) {
    object.SetInt("nextid", nextId);
    object.SetString("data", data);
    object.SetInt("x", scrollX);
    object.SetInt("y", scrollY);
    if (!SaveBoxArray(*object.GetArray("boxes"), boxes, /*flag=*/false)) return false;
    SJsonArray* linkArray = object.GetArray("links");
    for (const auto& [key, link] : links) {
        SJsonObj* item = linkArray->AddObj(-1);
        item->SetInt("a", link.first->id);
        item->SetInt("b", link.second->id);
        item->SetInt("p", link.p);
    }
    return true;
}

// Writes only the signature and the selected boxes, not the board's links. The text is replaced
// only after every box has saved, so a failure leaves it as it was.
bool SDiagramBoard::WriteClipboardText(SString& text) {
    SJsonObj clipboard;
    clipboard.SetString("signature", view->clipboardSignature);
    if (!SaveBoxArray(*clipboard.GetArray("boxes"), selection, /*flag=*/false)) return false;
    text = "";
    clipboard.WriteCompact(text, 0);
    return true;
}

bool SDiagramBoard::Copy() {
    SString text;
    if (!WriteClipboardText(text)) return false;
    SClipboard().SetText(text.GetText());
    return true;
}

bool SDiagramBoard::Cut() {
    // Nothing is deleted unless the copy succeeded.
    if (!Copy()) return false;
    if (selection.GetCount() == 0) return true;
    DeleteBoxes(selection);
    DropSelection();
    return true;
}

// With a point, the group's top left corner lands on it. Without a current box the group keeps its
// coordinates. Otherwise it lands beside the selection: with the selection at x 100, the group at
// x 40 and a grid step of 10, the offset is 100 - 40 + 40 = 100, and the group arrives at 140.
VEC2 SDiagramBoard::GetPasteOffset(const VEC2* point, const SArray<SDiagramBox*>& group) const {
    REC2 bounds = GetBoxesBounds(group);
    if (point)
        return VEC2{ClampOffset(int64_t(point->x) - bounds.x),
                    ClampOffset(int64_t(point->y) - bounds.y)};
    if (!currentBox) return VEC2{};
    REC2 selected = GetBoxesBounds(selection);
    int64_t step = int64_t(kPasteSteps) * gridStep;
    return VEC2{ClampOffset(selected.x - bounds.x + step),
                ClampOffset(selected.y - bounds.y + step)};
}

bool SDiagramBoard::Paste(const VEC2* point, const char* text) {
    SJsonObj clipboard;
    if (!ReadClipboardObject(text, view->clipboardSignature, clipboard)) return false;
    // The text is first loaded on a separate board, so unusable content is refused before this one
    // is touched.
    std::unique_ptr<SDiagramBoard> staging = view->CreateBoard();
    SArray<SDiagramBox*> group;
    if (!staging || !staging->LoadBoxes(FindJsonArray(clipboard, "boxes"), nullptr, &group))
        return false;
    // Runs while the boxes still carry the ids from the text; the new ids come only afterwards.
    for (int pass = 0; pass < view->passCount; pass++)
        for (int i = 0; i < group.GetCount(); i++)
            if (!group[i]->ResolveLinks(pass)) return false;
    // A group the counter has too few ids for is refused: no id is given twice.
    if (group.GetCount() > CountIdsLeft(nextId)) return false;
    // Kept so that a failed paste can give its ids back. With nextId at 12, three boxes become 12,
    // 13 and 14, and a failure sets the counter to 12 again.
    int firstId = nextId;
    for (int i = 0; i < group.GetCount(); i++)
        group[i]->id = TakeNextId();
    SJsonArray renumbered;
    VEC2 offset = GetPasteOffset(point, group);
    if (!SaveBoxArray(renumbered, group, /*flag=*/false)) {
        nextId = firstId;
        return false;
    }
    // Frees the boxes that group points at, so group must not be used below; renumbered now
    // carries their content.
    staging.reset();
    // Everything from here on is undone when a later step fails.
    SArray<SDiagramBox*> pasted;
    auto undoPaste = [&] {
        for (int i = 0; i < pasted.GetCount(); i++)
            RemoveBox(pasted[i]);
        nextId = firstId;
        return false;
    };
    // The offset is applied here and not on the staging board, so the boxes are moved once.
    if (!LoadBoxes(&renumbered, &offset, &pasted)) return undoPaste();
    for (int pass = 0; pass < view->passCount; pass++)
        if (!ResolveLinks(pass)) return undoPaste();
    // The checks of a load.
    for (int i = 0; i < pasted.GetCount(); i++)
        if (!pasted[i]->AfterLoad()) return undoPaste();
    AfterPaste(pasted);
    if (IsRecording()) {
        auto undo = view->CreateUndo(SDiagramUndo::kCreateBox);
        if (auto* created = dynamic_cast<SDiagramUndo_CreateBox*>(undo.get())) {
            // Filled before SetSelection, so that undo can return to the selection from before the
            // paste.
            if (!FillCreateRecord(*created, *this, pasted)) return undoPaste();
            PushRecord(std::move(undo));
        }
    }
    SetSelection(pasted, nullptr, /*record=*/false);
    return true;
}
