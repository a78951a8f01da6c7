/*
 * Applies the scenario's rules to edits of the graph: which boxes may be deleted, which links may
 * be made and which names may be taken. A dropped link goes through ChooseDropPlugs, which turns
 * the dragged plug and the box into a source and a target, then through CanConnect; Connect
 * repeats the choice and makes the link. Changes are passed on to the scenario view, looked up
 * anew for each notice, and without one the notices do nothing.
 */
#include "roles/PScenarioBoard.h"

#include "core/text/SStringArray.h"
#include "graph/SGraphBox.h"
#include "graph/SGraphPlug.h"
#include "project/NameConverters.h"
#include "roles/PBox.h"
#include "roles/PScenarioView.h"
#include "roles/ScenarioTypes.h"

namespace {

constexpr const char* kNewBoxBase = "#box";
constexpr int kFirstNumberedBox = 2;
// An OR box's five plugs: a link from an input dropped on it leaves by output 2.
constexpr int kOrPlugCount = 5;
constexpr int kSequencePair = 2;

} // namespace

PScenarioView* PScenarioBoard::GetScenarioView() const {
    return dynamic_cast<PScenarioView*>(view);
}

void PScenarioBoard::OnModified() {
    if (PScenarioView* scenarioView = GetScenarioView()) scenarioView->SetModified(true);
}

void PScenarioBoard::OnChanged() {
    PScenarioView* scenarioView = GetScenarioView();
    if (!scenarioView) return;
    scenarioView->ShowBox(dynamic_cast<PBox*>(currentBox));
    scenarioView->SetModified(true);
    scenarioView->Invalidate();
}

bool PScenarioBoard::CanDelete(SGraphBox* box) {
    return !box || box->GetType() != kBoxStart;
}

void PScenarioBoard::OnSelect(SGraphBox* current) {
    if (PScenarioView* scenarioView = GetScenarioView())
        scenarioView->ShowBox(dynamic_cast<PBox*>(current));
}

// Refuses a path that already exists in either direction, direct or through other boxes. With A
// linked to B and B to C, C to A would close a loop and A to C would repeat a path, so both are
// refused. A plug without a box has no path to test and passes.
bool PScenarioBoard::CanConnect(SGraphPlug* source, SGraphPlug* target) {
    if (!source || !target) return false;
    const SGraphBox* from = source->box;
    const SGraphBox* to = target->box;
    if (!from || !to) return true;
    return from != to && !to->LeadsTo(from) && !from->LeadsTo(to);
}

bool PScenarioBoard::ChooseDropPlugs(SGraphPlug* dragged, SGraphBox* box, SGraphPlug*& source,
                                     SGraphPlug*& target) const {
    if (!dragged || !box) return false;
    if (SGraphPlug::IsOutputKind(dragged->kind)) {
        source = dragged;
        target = box->GetFirstPlug();
        // A first plug that can itself start a link cannot be the target, so a box that begins
        // with such a plug refuses the drop.
        return target && !SGraphPlug::CanStartLink(target->kind);
    }
    // The plug count alone marks an OR box here, so another kind of box given five plugs would
    // also link from its third.
    source = box->plugs.GetCount() == kOrPlugCount ? box->GetThirdPlug() : box->GetLastPlug();
    target = dragged;
    return source && SGraphPlug::IsOutputKind(source->kind);
}

bool PScenarioBoard::ConnectOnDrop(SGraphPlug* dragged, SGraphBox* box) {
    SGraphPlug* source = nullptr;
    SGraphPlug* target = nullptr;
    return ChooseDropPlugs(dragged, box, source, target) && CanConnect(source, target);
}

// Does not ask CanConnect, so the rules on loops and repeated paths hold only when ConnectOnDrop
// has agreed first.
void PScenarioBoard::Connect(SGraphPlug* dragged, SGraphBox* box) {
    SGraphPlug* source = nullptr;
    SGraphPlug* target = nullptr;
    if (!ChooseDropPlugs(dragged, box, source, target)) return;
    source->Link(target, /*notify=*/true);
    OnChanged();
}

SString PScenarioBoard::NewBoxName() const {
    SString name(kNewBoxBase);
    // The plain name is tested before any number is added. With "#box" and "#box2" taken, the loop
    // tries "#box", formats and tries "#box2", then formats "#box3" and stops.
    for (int number = kFirstNumberedBox; FindBox(0, name.GetText(), nullptr, nullptr); number++)
        name.Format("%s%d", kNewBoxBase, number);
    return name;
}

int PScenarioBoard::CountSequenceBoxes(const char* name) const {
    if (!name || !*name) return 0;
    // Counts kinds, not boxes: two start boxes under one name still add only 1.
    return (FindBox(kBoxSequenceStart, name, nullptr, nullptr) ? 1 : 0) +
           (FindBox(kBoxSequenceEnd, name, nullptr, nullptr) ? 1 : 0);
}

int PScenarioBoard::FindBoxId(const char* name, int type) const {
    if (!name || !*name) return 0;
    const SGraphBox* box = FindBox(type, name, nullptr, nullptr);
    return box ? box->id : 0;
}

void PScenarioBoard::ListBoxNames(SStringArray& names, int type) const {
    // The array belongs to the caller, so its flags are kept here and put back once the names are
    // in.
    uint32_t flags = names.GetFlags();
    names.SetFlags(SStringArray::NoCase);
    for (int i = 0; i < boxes.GetCount(); i++) {
        const SGraphBox* box = boxes[i];
        if (type != 0 && box->GetType() != type) continue;
        if (IsBoxReference(box->name.GetText())) names.AddSortedUnique(box->name.GetText());
    }
    names.SetFlags(flags);
}

const char* PScenarioBoard::CheckBoxName(const SGraphBox* box, SString& name) const {
    const auto* scenarioBox = dynamic_cast<const PBox*>(box);
    if (!scenarioBox || scenarioBox->fixedName) return "Box not valid";
    // Changes the caller's string, and the added "#" stays there even when a later check refuses
    // the name.
    if (!IsBoxReference(name.GetText())) name = MakeBoxReference(name.GetText());
    if (!IsBoxReference(name.GetText())) return "The name is not valid";
    const SGraphBox* other = FindBox(0, name.GetText(), nullptr, box);
    if (!other) return nullptr;
    if (!PBox::IsSequence(box) || !PBox::IsSequence(other)) return "The name already exists";
    // Lets a start and an end box share a name. A start box alone under "#a" may become "#b" when
    // only an end box holds "#b": the counts are 1 and 1 and the types differ. Were "#a" already a
    // full pair, its count of 2 would refuse the change, which would split that pair.
    bool joins = CountSequenceBoxes(box->name.GetText()) != kSequencePair &&
                 CountSequenceBoxes(name.GetText()) == 1 && box->GetType() != other->GetType();
    return joins ? nullptr : "The name already exists";
}
