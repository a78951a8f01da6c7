/*
 * Builds a window and its tree of cells from a JSON layout, and writes such a tree back under the
 * same keys. Creation makes the window first, fills the cells recursively from the root, then
 * indexes the controls, links collapsible cells and lays everything out before the pages are
 * initialised. A design flag keeps sizes as written, while an ordinary window holds them scaled to
 * the desktop. Saving writes the sizes as held and does not scale them back.
 */
#include <algorithm>
#include <optional>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"
#include "graphics/SGpuApp.h"
#include "gui/core/ControlFactory.h"
#include "gui/core/DpiScale.h"
#include "gui/core/LayoutValues.h"
#include "gui/core/SAPPSTATE.h"
#include "gui/core/SGui.h"
#include "gui/core/SGuiBase.h"
#include "gui/core/SGuiCell.h"
#include "gui/core/SGuiPage.h"

namespace {

constexpr int kLayoutVersion = 1;
constexpr int kDefaultWidth = 800;
constexpr int kDefaultHeight = 600;

// The border keys, in the order they are written, and the flag each clears.
struct BORDERKEY {
    const char* key;
    uint32_t flag;
};
constexpr BORDERKEY kBorderKeys[] = {{"noLeft", SGuiCell::kBorderLeft},
                                     {"noTop", SGuiCell::kBorderTop},
                                     {"noRight", SGuiCell::kBorderRight},
                                     {"noBottom", SGuiCell::kBorderBottom}};

// A cell kind as read: 0 to 4, anything else an empty cell.
int ReadKind(const SJsonObj* object) {
    // The range is tested on the 64-bit value before the cast, so 4294967297 gives an empty cell
    // instead of wrapping to 1.
    const int64_t kind = ReadLayoutInt(object, "type");
    return kind >= SGuiCell::kEmpty && kind <= SGuiCell::kPages ? int(kind) : SGuiCell::kEmpty;
}

// A client side: below 1 the default, at most the largest size.
int ReadClientSide(const SJsonObj* object, const char* key, int fallback) {
    const int64_t side = ReadLayoutInt(object, key);
    // The cap is applied in 64 bits, before narrowing. With a fallback of 800, sides of 0 and -5
    // give 800, while 1 stays 1.
    return side < 1 ? fallback : int(std::min<int64_t>(side, SGuiCell::kMaxSize));
}

// A size at the desktop's scale, within what a layout holds.
int ScaleLayoutSize(int size) {
    return std::min(ScaleByDpi(size), SGuiCell::kMaxSize);
}

bool IsLineOrPages(int kind) {
    return kind == SGuiCell::kColumns || kind == SGuiCell::kRows || kind == SGuiCell::kPages;
}

} // namespace

// A null document returns before anything is created. A failure in Create or LoadCells returns
// before the controls are indexed and before either layout message is sent.
bool SGui::CreateFromJson(SJsonObj* document, HWND parentWindow, LPARAM parameter, bool design) {
    if (!document) return false;
    std::optional<CRITICAL_LOCK::Guard> building;
    // The optional lets the lock be taken only when GpuApp exists, yet stay held until the
    // function returns, through both layout messages and the pages' Init.
    if (GpuApp) building.emplace(GpuApp->layoutLock);
    if (!Create(uint64_t(ReadLayoutInt(document, "style")), parentWindow, parameter,
                /*offscreenWindow=*/false))
        return false;
    if (!LoadCells(document, nullptr, design)) return false;

    // The first control of an id or name is the one found.
    SArray<SGuiBase*> all;
    GetControls(all);
    for (int i = 0; i < all.GetCount(); i++) {
        SGuiBase* control = all[i];
        controlsBySerial.Add(ID(control->serial), control);
        controlsById.Add(ID(control->id), control);
        controlsByName.Add(control->name.GetText(), control);
    }
    for (int i = 0; i < all.GetCount(); i++) {
        SGuiBase* control = all[i];
        // Links are made once the whole tree is loaded, so a control may name a cell that comes
        // later in the document. A cell without a parent is passed over, because collapsing is a
        // size of 0 in the parent's list.
        if (!control->expandPage || control->collapsibleCell) continue;
        SGuiCell* expanded = FindCell(control->expandPage);
        if (!expanded || !expanded->parent) continue;
        control->collapsibleCell = expanded;
        expanded->collapsible = true;
    }
    LayoutCells(nullptr, /*recompute=*/true);
    // A handler of this message runs before the pages' Init, and one of kGuiLayoutReady after it;
    // both find the controls already indexed.
    OnMessage(kGuiLayoutLoaded, 0, parameter, nullptr);
    for (int i = 0; i < pages.GetCount(); i++)
        pages[i]->Init();
    OnMessage(kGuiLayoutReady, 0, parameter, nullptr);
    return true;
}

// A null cell stands for the window itself: its properties are read, then the call repeats on the
// "root" object with rootCell. With a cell, it fills that cell and recurses into its children. A
// null object at any depth clears the whole layout, and the false travels back up to the first
// caller.
bool SGui::LoadCells(SJsonObj* object, SGuiCell* cell, bool design) {
    if (!object) {
        ClearLayout(/*resetFocus=*/true);
        return false;
    }
    if (!cell) {
        style = uint64_t(ReadLayoutInt(object, "style"));
        UpdateContentOrigin();
        // The designer edits the sizes as written; a window shows them at the desktop's scale.
        const auto scale = [design](int size) { return design ? size : ScaleLayoutSize(size); };
        minWidth = scale(ReadLayoutLimit(object, "minWidth"));
        minHeight = scale(ReadLayoutLimit(object, "minHeight"));
        maxWidth = scale(ReadLayoutLimit(object, "maxWidth"));
        maxHeight = scale(ReadLayoutLimit(object, "maxHeight"));
        // The defaults pass through the same scaling: a side below 1 gives 800 or 600 at the
        // desktop's scale, but the bare number in design.
        SetClientSize(scale(ReadClientSide(object, "width", kDefaultWidth)),
                      scale(ReadClientSide(object, "height", kDefaultHeight)));
        CenterOnParent(nullptr);
        SetCaption(object->GetString("caption").GetText());
        return LoadCells(object->GetObj("root"), &rootCell, design);
    }

    // A cell already in use, such as the root on a second load, is cleared and its control deleted
    // before it is refilled.
    if (cell->kind != SGuiCell::kEmpty) cell->Clear(/*deleteControl=*/true);
    const int kind = ReadKind(object);
    cell->color = uint32_t(ReadLayoutInt(object, "color"));
    cell->id = int(ReadLayoutInt(object, "page"));
    cell->param = int(ReadLayoutInt(object, "param"));
    cell->borders = SGuiCell::kBordersAll;
    // Borders start on and each true key clears one: noLeft and noTop together leave the right and
    // bottom flags set.
    for (const BORDERKEY& border : kBorderKeys)
        if (object->GetBool(border.key)) cell->borders &= ~border.flag;

    if (kind == SGuiCell::kControl) {
        cell->kind = kind;
        // The cell keeps the control kind even when this returns null, and painting then fills it
        // like an empty cell.
        SGuiBase* control =
            CreateControlFromJson(object->GetObj("ctrl"), cell, this, design || offscreen);
        if (control && offscreen) RepairPreviewId(control);
    } else if (kind == SGuiCell::kPages) {
        cell->kind = kind;
        pagesCells.Add(cell);
        // The parent's AppendChild has run before this call, so the declared size is already there
        // to remember. A negative index means there is no parent to read from.
        const int at = cell->GetIndex();
        if (at >= 0) cell->expandedSize = cell->parent->declaredSizes[at];
        if (cell->id) cellsById.Add(uint32_t(cell->id), cell);
    } else {
        cell->kind = kind;
    }

    // Only rows, columns and pages have children; entries of other cells are passed over.
    SJsonArray* entries = object->GetArray("cells");
    if (!IsLineOrPages(kind)) return true;
    for (int i = 0; i < entries->GetCount(); i++) {
        SJsonObj* entry = entries->GetObjAt(i);
        SGuiPage* page = kind == SGuiCell::kPages ? GetPage(cell, i) : nullptr;
        const int read = ReadLayoutSize(entry, "size");
        const int size = design ? read : ScaleLayoutSize(read);
        // Compared after scaling, so kFlexible must pass through ScaleLayoutSize unchanged for a
        // flexible child to be recognised.
        const bool flexibleChild = size == SGuiCell::kFlexible;
        // In a window, a fixed child gets a minimum of 0 whatever minSize says, and a flexible
        // child never gets the shrink flag. Design passes both values on as read.
        const int minimum = design          ? ReadLayoutLimit(entry, "minSize")
                            : flexibleChild ? ScaleLayoutSize(ReadLayoutLimit(entry, "minSize"))
                                            : 0;
        const bool shrinks = (design || !flexibleChild) && entry->GetBool("flexible");
        SGuiCell* child = cell->AppendChild(size, minimum, shrinks, page);
        if (page) {
            // Bound before the recursion, so the page's window and cell are set by the time
            // controls inside it are created.
            page->window = this;
            page->cell = child;
            pages.Add(page);
        }
        if (!LoadCells(entry->GetObj("cell"), child, design)) return false;
    }
    return true;
}

// The control keeps its id only if it is at least the first free one and no other control has it.
// A new id also goes into the description, because SaveLayout writes the description and not the
// control's own fields.
void SGui::RepairPreviewId(SGuiBase* control) {
    SArray<SGuiBase*> all;
    GetControls(all);
    bool taken = false;
    for (int i = 0; i < all.GetCount() && !taken; i++)
        taken = all[i] != control && all[i]->id == control->id;
    if (control->id >= *GetReservedId(kReservedFirstFree) && !taken) return;
    control->id = GetFreeControlId();
    if (control->description) control->description->SetId(ID(control->id));
}

// Mirrors LoadCells: a null cell writes the window's properties and recurses from the root. Only a
// tree loaded with design set gives back the unscaled sizes of its document.
bool SGui::SaveLayout(SJsonObj* out, const SGuiCell* cell) const {
    if (!out) return false;
    out->Clear();
    if (!cell) {
        const VEC2 size = GetClientSize();
        out->SetInt("version", kLayoutVersion);
        out->SetInt("width", size.x);
        out->SetInt("height", size.y);
        out->SetInt("minWidth", minWidth);
        out->SetInt("minHeight", minHeight);
        out->SetInt("maxWidth", maxWidth);
        out->SetInt("maxHeight", maxHeight);
        out->SetInt64("style", int64_t(style));
        out->SetString("caption", caption);
        return SaveLayout(out->GetObj("root"), &rootCell);
    }
    out->SetInt("type", cell->kind);
    // Written as a signed number: 0xFF000000 becomes -16777216, which the loader's cast to
    // uint32_t turns back into the same bits.
    out->SetInt("color", int32_t(cell->color));
    out->SetInt("page", cell->id);
    out->SetInt("param", cell->param);
    for (const BORDERKEY& border : kBorderKeys)
        if (!(cell->borders & border.flag)) out->SetBool(border.key, true);
    // The description is cloned, so the control keeps its own and the document gets a separate
    // copy.
    if (cell->kind == SGuiCell::kControl && cell->control && cell->control->description)
        out->Add("ctrl", cell->control->description->Clone());
    if (cell->GetChildCount() == 0) return true;
    SJsonArray* entries = out->GetArray("cells");
    for (int i = 0; i < cell->GetChildCount(); i++) {
        SJsonObj* entry = entries->AddObj(-1);
        entry->SetInt("size", cell->declaredSizes[i]);
        entry->SetInt("minSize", cell->minimumSizes[i]);
        entry->SetBool("flexible", cell->flexible[i]);
        if (!SaveLayout(entry->GetObj("cell"), cell->GetChild(i))) return false;
    }
    return true;
}
