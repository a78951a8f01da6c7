/*
 * Holds a window's layout as a tree of cells, where a cell is empty, holds one control, or is
 * split into columns, rows or pages. Four records (remembered focus, declared size, minimum size
 * and flexible flag) run parallel to the children, so an insertion or removal has to change them
 * all at the same index. It also empties the working sizes, which ResetWorkingSizes copies afresh
 * from the declared ones. SetPage carries the focus from page to page, and SaveCollapsed and
 * LoadCollapsed move the state of collapsible cells to and from JSON.
 */
#include "gui/core/SGuiCell.h"

#include <algorithm>
#include <cstdint>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"
#include "gui/core/SFramework.h"
#include "gui/core/SGui.h"
#include "gui/core/SGuiBase.h"

// A cell given no page of its own takes its parent's, so controls deep in the tree still notify
// the right page.
SGuiCell::SGuiCell(SGui* windowOfTree, SGuiCell* parentCell, SGuiPage* pageOfCell)
    : window(windowOfTree), parent(parentCell),
      page(pageOfCell || !parentCell ? pageOfCell : parentCell->page) {
    Clear(/*deleteControl=*/true);
}

SGuiCell::~SGuiCell() {
    Clear(/*deleteControl=*/true);
    ownerControl.reset();
}

// kFlexible is a marker rather than a length, so it has to pass unclamped.
int SGuiCell::NormalizeSize(int size) {
    return size == kFlexible ? size : std::clamp(size, 0, kMaxSize);
}

// With deleteControl false the control is handed to the caller. Its cell pointer still names this
// cell until SetControl puts it into another one. The owner control is not touched; only the
// destructor drops it.
std::unique_ptr<SGuiBase> SGuiCell::Clear(bool deleteControl) {
    std::unique_ptr<SGuiBase> kept = std::move(control);
    if (deleteControl) kept.reset();
    color = kNoColor;
    currentPage = 0;
    kind = kEmpty;
    id = 0;
    collapsible = false;
    param = 0;
    borders = kBordersAll;
    // The per-child records go first: children going away look for themselves there.
    pageFocus.RemoveAll();
    declaredSizes.RemoveAll();
    minimumSizes.RemoveAll();
    flexible.RemoveAll();
    workingSizes.RemoveAll();
    children.clear();
    expandedSize = 0;
    rect = {};
    laidOutSize = {};
    return kept;
}

bool SGuiCell::SetControl(std::unique_ptr<SGuiBase> made) {
    // A refused control is destroyed, because the parameter already owns it.
    if (kind != kEmpty || !made) return false;
    control = std::move(made);
    control->cell = this;
    kind = kControl;
    return true;
}

// An index out of range appends. The minimum size is kept only for a flexible child; a fixed one
// gets 0.
void SGuiCell::InsertChild(int index, int size, int minimumSize) {
    if (index < 0 || index > GetChildCount()) index = GetChildCount();
    children.insert(children.begin() + index, std::make_unique<SGuiCell>(window, this, page));
    pageFocus.Insert(nullptr, index);
    declaredSizes.Insert(size, index);
    minimumSizes.Insert(size == kFlexible ? minimumSize : 0, index);
    flexible.Insert(false, index);
    workingSizes.RemoveAll();
}

SGuiCell* SGuiCell::AppendChild(int size, int minimumSize, bool shrinks, SGuiPage* childPage) {
    // The kind has to be set before children are appended; an empty cell or one with a control is
    // refused.
    if (kind != kColumns && kind != kRows && kind != kPages) return nullptr;
    children.push_back(std::make_unique<SGuiCell>(window, this, childPage));
    pageFocus.Add(nullptr);
    declaredSizes.Add(NormalizeSize(size));
    minimumSizes.Add(std::clamp(minimumSize, 0, kMaxSize));
    flexible.Add(shrinks);
    workingSizes.RemoveAll();
    return children.back().get();
}

// Sizes are normalized here because InsertChild stores them as given. The result is the new child,
// or null when the cell cannot be split that way.
SGuiCell* SGuiCell::AddCell(int childKind, int size, int minimumSize, int index) {
    if (childKind != kColumns && childKind != kRows) return nullptr;
    size = NormalizeSize(size);
    minimumSize = std::clamp(minimumSize, 0, kMaxSize);
    if (kind == kControl) {
        // The control moves down into a single new child. Clear leaves this cell empty, so the
        // nested call takes the path for empty cells and goes no deeper.
        std::unique_ptr<SGuiBase> kept = Clear(/*deleteControl=*/false);
        SGuiCell* child = AddCell(childKind, size, minimumSize, -1);
        child->color = kNoColor;
        child->SetControl(std::move(kept));
        return child;
    }
    if (kind == kPages) return nullptr;
    const bool wasEmpty = kind == kEmpty;
    uint32_t remembered = kNoColor;
    if (wasEmpty) {
        remembered = color;
        Clear(/*deleteControl=*/true);
    } else if (GetChildCount() > 1 && kind != childKind) {
        return nullptr;
    }
    kind = childKind;
    if (index < 0 || index > GetChildCount()) index = GetChildCount();
    InsertChild(index, size, minimumSize);
    // Clear has wiped the colour of the formerly empty cell, so it passes to the first child.
    if (wasEmpty && remembered != kNoColor) children.front()->color = remembered;
    return children[size_t(index)].get();
}

void SGuiCell::RemoveCell(int index) {
    if ((kind != kColumns && kind != kRows && kind != kPages) || index < 0 ||
        index >= GetChildCount())
        return;
    pageFocus.RemoveAt(index);
    declaredSizes.RemoveAt(index);
    minimumSizes.RemoveAt(index);
    flexible.RemoveAt(index);
    workingSizes.RemoveAll();
    children.erase(children.begin() + index);
    // Removing the last child turns the cell back into an empty one, which can take a control
    // again.
    if (children.empty()) Clear(/*deleteControl=*/true);
}

// The slot takes the child's four records along, so AttachChild can restore them at any index.
// Unlike RemoveCell, taking the last child leaves the kind unchanged, so a child can be attached
// again.
std::unique_ptr<SGuiCell> SGuiCell::DetachChild(int index, SLOT& slot) {
    if (index < 0 || index >= GetChildCount()) return nullptr;
    slot = {pageFocus[index], declaredSizes[index], minimumSizes[index], flexible[index]};
    pageFocus.RemoveAt(index);
    declaredSizes.RemoveAt(index);
    minimumSizes.RemoveAt(index);
    flexible.RemoveAt(index);
    workingSizes.RemoveAll();
    std::unique_ptr<SGuiCell> child = std::move(children[size_t(index)]);
    children.erase(children.begin() + index);
    child->parent = nullptr;
    return child;
}

bool SGuiCell::AttachChild(int index, std::unique_ptr<SGuiCell> child, const SLOT& slot) {
    if ((kind != kColumns && kind != kRows && kind != kPages) || !child) return false;
    if (index < 0 || index > GetChildCount()) index = GetChildCount();
    child->parent = this;
    child->window = window;
    children.insert(children.begin() + index, std::move(child));
    pageFocus.Insert(slot.focus, index);
    declaredSizes.Insert(slot.size, index);
    minimumSizes.Insert(slot.minimumSize, index);
    flexible.Insert(slot.flexible, index);
    workingSizes.RemoveAll();
    return true;
}

SGuiCell* SGuiCell::AddPage() {
    if (kind != kEmpty && kind != kPages) return nullptr;
    kind = kPages;
    InsertChild(-1, kFlexible, 0);
    return children.back().get();
}

void SGuiCell::SetPage(int index) {
    if (kind != kPages || children.empty()) return;
    SGuiBase* focus = GetFocusControl();
    // A window whose keys are elsewhere (another window, another program) keeps
    // the control to give them back to: the page switch moves that one instead.
    const bool keysAway =
        window && ((focus && focus->GetWindow() != window) || (!focus && window->focusBack));
    SGuiBase* held = keysAway ? window->focusBack : focus;
    // This has to be asked before currentPage changes, since ContainsControl looks only into the
    // page shown.
    const bool heldInside = held && ContainsControl(held);
    if (currentPage >= 0 && currentPage < GetChildCount())
        pageFocus[currentPage] = heldInside ? held : nullptr;
    // A negative index becomes 0, and 7 with three pages becomes 2.
    currentPage = index < 0 ? 0 : std::min(index, GetChildCount() - 1);
    // A focus in another part of the window stays where it is.
    if (held && !heldInside) return;
    // This may be null, and then the window is left without a focus control, as the old one sits
    // on a hidden page. Setting the current page again finds the control just stored, so nothing
    // moves.
    SGuiBase* remembered = pageFocus[currentPage];
    if (keysAway)
        window->focusBack = remembered;
    else if (remembered != focus && window)
        window->SetFocusControl(remembered, /*notify=*/true);
}

// Only the current page of a pages cell is searched, unlike in GetControls, which walks every
// page.
bool SGuiCell::ContainsControl(const SGuiBase* wanted) const {
    if (!wanted) return false;
    switch (kind) {
    case kControl:
        return control.get() == wanted;
    case kPages:
        return currentPage >= 0 && currentPage < GetChildCount() &&
               children[size_t(currentPage)]->ContainsControl(wanted);
    case kColumns:
    case kRows:
        return std::any_of(children.begin(), children.end(),
                           [wanted](const auto& child) { return child->ContainsControl(wanted); });
    default:
        return false;
    }
}

// The search goes depth first and enters the first page of a pages cell whichever page is shown. A
// container without children has no leaf, so the result can be null.
SGuiCell* SGuiCell::FindFirstLeaf() {
    if (kind == kEmpty || kind == kControl) return this;
    for (auto& child : children)
        if (SGuiCell* leaf = child->FindFirstLeaf()) return leaf;
    return nullptr;
}

int SGuiCell::GetIndex() const {
    if (!parent) return -1;
    for (int i = 0; i < parent->GetChildCount(); i++)
        if (parent->children[size_t(i)].get() == this) return i;
    return -1;
}

SGuiCell* SGuiCell::GetChild(int index) const {
    return index >= 0 && index < GetChildCount() ? children[size_t(index)].get() : nullptr;
}

void SGuiCell::GetControls(SArray<SGuiBase*>& out) const {
    if (ownerControl) out.Add(ownerControl.get());
    if (kind == kControl) {
        if (control) out.Add(control.get());
        return;
    }
    for (const auto& child : children)
        child->GetControls(out);
}

void SGuiCell::ResetWorkingSizes() {
    workingSizes = declaredSizes;
    for (auto& child : children)
        child->ResetWorkingSizes();
}

// Only containers are ranked; the depth grows by one per level from the value given for this cell.
void SGuiCell::CollectByDepth(SRank<int, SGuiCell*>& ranking, int depth) {
    if (kind == kColumns || kind == kRows || kind == kPages) ranking.Add(depth, this);
    for (auto& child : children)
        child->CollectByDepth(ranking, depth + 1);
}

// A cell counts as collapsed when it shows page 1; its id is what LoadCollapsed looks up later.
// The array is requested only once a control with a collapsible cell turns up.
bool SGuiCell::SaveCollapsed(SJsonObj* object) {
    if (!object) return false;
    SArray<SGuiBase*> all;
    GetControls(all);
    SJsonArray* collapsed = nullptr;
    for (int i = 0; i < all.GetCount(); i++) {
        const SGuiCell* expander = all[i]->collapsibleCell;
        if (!expander) continue;
        if (!collapsed) collapsed = object->GetArray("collapsed");
        if (expander->currentPage == 1) collapsed->AddInt(expander->id);
    }
    return true;
}

bool SGuiCell::LoadCollapsed(SJsonObj* object) {
    if (!object) return false;
    const SJsonArray* collapsed = SJsonItem::AsArray(object->Get("collapsed"));
    if (!collapsed || !window) return true;
    for (int i = 0; i < collapsed->GetCount(); i++) {
        const SJsonValue* value = SJsonItem::AsValue(collapsed->GetItemAt(i));
        if (!value || value->GetType() != SJsonValue::TypeInt) continue;
        const int64_t cellId = value->GetInt64();
        // The stored number is 64 bits wide, so it is checked before the cast; otherwise a large
        // value could wrap to the id of some other cell.
        if (cellId < INT32_MIN || cellId > INT32_MAX) continue;
        SGuiCell* found = window->FindCell(int(cellId));
        if (!found) continue;
        // A cell with a single page stays on page 0.
        if (found->kind == kPages) found->SetPage(std::min(1, found->GetChildCount() - 1));
        // A collapsed cell declares no size in its parent. The root has no parent and index -1, so
        // it is passed over.
        if (int at = found->GetIndex(); at >= 0) found->parent->declaredSizes[at] = 0;
    }
    return true;
}
