#include <algorithm>
#include <memory>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "graph/GraphSaveScope.h"
#include "graph/SGraphBoard.h"
#include "graph/SGraphBox.h"
#include "graph/SGraphPlug.h"
#include "graph/SGraphSection.h"
#include "graph/SGraphUndo_CreateBox.h"
#include "graph/SGuiGraph.h"
#include "graph/base/BoxLists.h"
#include "graph/base/GraphClipboard.h"
#include "graph/base/GraphJson.h"
#include "graphics/SClipboard.h"

namespace {

// A paste lands a group this far from the selection, before rounding to the grid.
constexpr int kPasteStep = 20;

// The ids a group takes when it is renumbered: one per box and plug.
int64_t CountIdsOf(const SArray<SGraphBox*>& group) {
    int64_t count = 0;
    for (int i = 0; i < group.GetCount(); i++) {
        count++;
        group[i]->ForEachPlug([&count](SGraphPlug*) { count++; });
    }
    return count;
}

} // namespace

bool SaveBoxArray(SJsonArray& array, const SArray<SGraphBox*>& list, bool withSources) {
    const GraphSaveScope scope(list);
    for (int i = 0; i < list.GetCount(); i++)
        if (!list[i]->Save(*array.AddObj(-1), list, withSources)) return false;
    return true;
}

bool SGraphBoard::Load(const SJsonObj& object, const VEC2* offset) {
    nextId = std::max(1, object.GetInt("nextid"));
    data = object.GetString("data");
    scrollX = ReadJsonCoordinate(object, "x");
    scrollY = ReadJsonCoordinate(object, "y");
    if (!LoadSections(FindJsonArray(object, "sections"), offset)) return false;
    return LoadBoxes(FindJsonArray(object, "boxes"), offset, nullptr);
}

bool SGraphBoard::LoadSections(const SJsonArray* array, const VEC2*) {
    for (int i = 0; array && i < array->GetCount(); i++) {
        auto section = std::make_unique<SGraphSection>(this);
        if (!section->Load(ObjectOrEmpty(array->GetItemAt(i)))) return false;
        sections.Add(section.release());
    }
    return true;
}

bool SGraphBoard::LoadBoxes(const SJsonArray* array, const VEC2* offset,
                            SArray<SGraphBox*>* loaded) {
    return LoadBoxList(*this, array, offset, boxes, loaded);
}

bool SGraphBoard::ResolveLinks(int pass) {
    IndexPlugs();
    bool resolved = true;
    for (int i = 0; resolved && i < sections.GetCount(); i++)
        resolved = sections[i]->ResolveLinks(pass);
    for (int i = 0; resolved && i < boxes.GetCount(); i++)
        resolved = boxes[i]->ResolveLinks(pass);
    plugIndex.clear();
    plugsIndexed = false;
    return resolved;
}

bool SGraphBoard::AfterLoad() {
    for (int i = 0; i < sections.GetCount(); i++)
        if (!sections[i]->AfterLoad()) return false;
    for (int i = 0; i < boxes.GetCount(); i++)
        if (!boxes[i]->AfterLoad()) return false;
    return true;
}

bool SGraphBoard::Save(SJsonObj& object) {
    object.SetInt("nextid", nextId);
    object.SetString("data", data);
    object.SetInt("x", scrollX);
    object.SetInt("y", scrollY);
    SJsonArray* sectionArray = object.GetArray("sections");
    for (int i = 0; i < sections.GetCount(); i++)
        if (!sections[i]->Save(*sectionArray->AddObj(-1))) return false;
    return SaveBoxArray(*object.GetArray("boxes"), boxes, /*withSources=*/false);
}

bool SGraphBoard::WriteClipboardText(SString& text) {
    SJsonObj clipboard;
    clipboard.SetString("signature", view->clipboardSignature);
    if (!SaveBoxArray(*clipboard.GetArray("boxes"), selection, /*withSources=*/false)) return false;
    text = "";
    clipboard.WriteCompact(text, 0);
    return true;
}

bool SGraphBoard::Copy() {
    SString text;
    if (!WriteClipboardText(text)) return false;
    SClipboard().SetText(text.GetText());
    return true;
}

bool SGraphBoard::Cut() {
    if (!Copy()) return false;
    DeleteSelection();
    return true;
}

bool SGraphBoard::LoadPastedBoxes(const SJsonObj& clipboard, SArray<SGraphBox*>& pasted) {
    if (!LoadBoxes(FindJsonArray(clipboard, "boxes"), nullptr, &pasted)) return false;
    for (int pass = 0; pass < view->linkPasses; pass++)
        if (!ResolveLinks(pass)) return false;
    return true;
}

void SGraphBoard::RenumberPasted(const SArray<SGraphBox*>& pasted) {
    for (int i = 0; i < pasted.GetCount(); i++) {
        pasted[i]->id = TakeNextId();
        pasted[i]->ForEachPlug([this](SGraphPlug* plug) { plug->id = TakeNextId(); });
    }
}

VEC2 SGraphBoard::GetPasteOffset(const VEC2* point, const SArray<SGraphBox*>& group) const {
    REC2 bounds = GetBoxesBounds(group);
    if (point)
        return VEC2{ClampOffset(int64_t(point->x) - bounds.x),
                    ClampOffset(int64_t(point->y) - bounds.y)};
    if (currentBox) {
        int step = std::max(1, grid);
        step = kPasteStep + step - kPasteStep % step;
        REC2 selected = GetBoxesBounds(selection);
        return VEC2{ClampOffset(int64_t(selected.x) + step - bounds.x),
                    ClampOffset(int64_t(selected.y) + step - bounds.y)};
    }
    REC2 client = view->GetViewRect();
    VEC2 corner = ScreenToBoard(0, 0);
    float zoom = view->zoom;
    int64_t centreX = int64_t(client.w / zoom) / 2 + corner.x;
    int64_t centreY = int64_t(client.h / zoom) / 2 + corner.y;
    return VEC2{ClampOffset(centreX - bounds.w / 2 - bounds.x),
                ClampOffset(centreY - bounds.h / 2 - bounds.y)};
}

bool SGraphBoard::Paste(const VEC2* point, const char* text) {
    SJsonObj clipboard;
    if (!ReadClipboardObject(text, view->clipboardSignature, clipboard)) return false;
    SArray<SGraphBox*> group;
    std::unique_ptr<SGraphBoard> staging = view->CreateBoard();
    if (!staging || !staging->LoadPastedBoxes(clipboard, group)) return false;
    // A group the counter has too few ids for is refused: no id is given twice.
    if (CountIdsOf(group) > CountIdsLeft()) return false;
    const int firstId = nextId;
    const int refusedBefore = refusedIds;
    RenumberPasted(group);
    SJsonObj renumbered;
    SJsonArray* array = renumbered.GetArray("boxes");
    if (!SaveBoxArray(*array, group, /*withSources=*/false)) {
        nextId = firstId;
        return false;
    }
    VEC2 offset = GetPasteOffset(point, group);
    staging.reset();
    // Everything from here on is undone when a later step fails.
    SArray<SGraphBox*> pasted;
    auto undoPaste = [&] {
        for (int i = 0; i < pasted.GetCount(); i++)
            RemoveBox(pasted[i]);
        nextId = firstId;
        refusedIds = refusedBefore;
        return false;
    };
    if (!LoadBoxes(array, &offset, &pasted)) return undoPaste();
    for (int pass = 0; pass < view->linkPasses; pass++)
        if (!ResolveLinks(pass)) return undoPaste();
    // The checks of a load: a type drops the plugs (and links) it cannot have.
    for (int i = 0; i < pasted.GetCount(); i++)
        if (!pasted[i]->AfterLoad()) return undoPaste();
    if (refusedIds != refusedBefore) return undoPaste();
    for (int i = 0; i < pasted.GetCount();) {
        if (CanPaste(pasted[i])) {
            i++;
            continue;
        }
        RemoveBox(pasted[i]);
        pasted.RemoveAt(i);
    }
    if (pasted.GetCount() == 0) return undoPaste();
    AfterPaste(pasted);
    if (IsRecording(true)) {
        auto undo = view->CreateUndo(SGraphUndo::kCreateBox);
        if (auto* created = dynamic_cast<SGraphUndo_CreateBox*>(undo.get())) {
            if (!FillCreateRecord(*created, *this, pasted)) return undoPaste();
            PushRecord(std::move(undo));
        }
    }
    SetSelection(pasted, pasted[0], /*record=*/false);
    return true;
}
