/*
 * Turns a ctrl object of a layout into a created control. Registration fills a process-wide table
 * of type codes; creation asks the hooks, falls back to the table's maker, calls Create and only
 * then reads the object's members. Both forms of CreateControlFromJson share these steps and
 * differ in who owns the result, a cell or the caller. The table has no lock, so types must not be
 * registered or removed while another thread looks one up.
 */
#include "gui/core/ControlFactory.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"
#include "gui/core/LayoutValues.h"
#include "gui/core/SGui.h"
#include "gui/core/SGuiBase.h"
#include "gui/core/SGuiCell.h"
#include "gui/core/SGuiPage.h"

namespace {

// Every family of controls enters its types at start-up.
std::vector<CONTROLTYPE>& GetTypes() {
    // Built on the first call, so a family that registers from a static initialiser finds the
    // table ready whatever order the source files start in.
    static std::vector<CONTROLTYPE> types;
    return types;
}

// A control of the hooks (the cell's page first, then the window), else of the table.
std::unique_ptr<SGuiBase> MakeControl(uint32_t type, uint32_t controlId, SJsonObj* ctrl,
                                      SGuiPage* page, SGui* window) {
    // Without a window the page's hook is skipped too, and the table alone decides.
    if (window) {
        std::unique_ptr<SGuiBase> hooked =
            page ? page->CreateControl(type, controlId, ctrl) : nullptr;
        if (!hooked) hooked = window->CreateControl(type, controlId, ctrl);
        if (hooked) return hooked;
    }
    const CONTROLTYPE* entry = FindControlType(type);
    return entry ? entry->make() : nullptr;
}

// The members every control reads, then its type's, its description and its page.
void ReadMembers(SGuiBase* control, SJsonObj* ctrl, uint32_t type, SGuiPage* page, bool sample) {
    // Two members carry bits: "style" has already gone to Create, while "option" is applied here
    // to the created control.
    control->SetStyle(uint64_t(ReadLayoutInt(ctrl, "option")));
    control->id = uint32_t(ReadLayoutInt(ctrl, "id"));
    control->name = ctrl->GetString("name");
    control->vScroll = ctrl->GetBool("vscroll");
    control->hScroll = ctrl->GetBool("hscroll");
    if (!control->tip.IsEmpty()) control->HideTip();
    control->tip = ctrl->GetString("tip");
    if (const CONTROLTYPE* entry = FindControlType(type)) {
        if (entry->readMembers) entry->readMembers(control, ctrl);
        if (sample && entry->fillSample) entry->fillSample(control);
    }
    // The control keeps its own copy, so it does not depend on the caller's object living on.
    control->description.reset(SJsonItem::AsObj(ctrl->Clone().release()));
    control->SetPage(page);
}

// Empties the cell of any control and children, keeping what the reader read into it.
void EmptyCell(SGuiCell* cell) {
    const int param = cell->param, id = cell->id;
    const uint32_t borders = cell->borders;
    cell->Clear(/*deleteControl=*/true);
    cell->param = param;
    cell->id = id;
    cell->borders = borders;
}

} // namespace

void ReadTextMembers(SGuiBase* control, SJsonObj* ctrl) {
    SString caption = ctrl->GetString("caption");
    // The caption holds a backslash and an n as two characters; the pair becomes a CR LF line
    // break, even inside a word.
    caption.Replace("\\n", "\r\n", /*wholeWord=*/false);
    control->SetText(caption.GetText());
    control->SetAlign(uint32_t(ReadLayoutInt(ctrl, "align")));
    // Without one the control keeps its own mode (centred at natural size).
    const SJsonValue* mode = SJsonItem::AsValue(ctrl->Get("imageMode"));
    // The type is checked first because ReadLayoutInt gives 0 for a missing member, which would
    // overwrite the control's own mode.
    if (mode && mode->GetType() == SJsonValue::TypeInt)
        control->imageMode = int(ReadLayoutInt(ctrl, "imageMode"));
}

bool RegisterControlType(const CONTROLTYPE& type) {
    if (!type.make) return false;
    for (CONTROLTYPE& entry : GetTypes())
        if (entry.type == type.type) {
            // Replaced in place, so a code has one entry at most. Adding a new code below may move
            // the entries, so a pointer from FindControlType must not be kept across a
            // registration.
            entry = type;
            return true;
        }
    GetTypes().push_back(type);
    return true;
}

bool UnregisterControlType(uint32_t type) {
    std::vector<CONTROLTYPE>& types = GetTypes();
    const auto entry = std::find_if(types.begin(), types.end(),
                                    [type](const CONTROLTYPE& each) { return each.type == type; });
    if (entry == types.end()) return false;
    types.erase(entry);
    return true;
}

const CONTROLTYPE* FindControlType(uint32_t type) {
    for (const CONTROLTYPE& entry : GetTypes())
        if (entry.type == type) return &entry;
    return nullptr;
}

SGuiBase* CreateControlFromJson(SJsonObj* ctrl, SGuiCell* cell, SGui* window, bool sample) {
    if (!ctrl || !cell) return nullptr;
    const uint32_t type = uint32_t(ReadLayoutInt(ctrl, "type"));
    std::unique_ptr<SGuiBase> made =
        MakeControl(type, uint32_t(ReadLayoutInt(ctrl, "id")), ctrl, cell->page, window);
    if (!made) return nullptr;
    EmptyCell(cell);
    cell->SetControl(std::move(made));
    SGuiBase* control = cell->control.get();
    // Create runs with the control already in its cell. On failure EmptyCell frees the control, so
    // the raw pointer is dead and null goes back.
    if (!control->Create(uint64_t(ReadLayoutInt(ctrl, "style")))) {
        EmptyCell(cell);
        return nullptr;
    }
    ReadMembers(control, ctrl, type, cell->page, sample);
    return control;
}

std::unique_ptr<SGuiBase> CreateControlFromJson(SJsonObj* ctrl, SGui* window, bool sample) {
    if (!ctrl) return nullptr;
    const uint32_t type = uint32_t(ReadLayoutInt(ctrl, "type"));
    std::unique_ptr<SGuiBase> made =
        MakeControl(type, uint32_t(ReadLayoutInt(ctrl, "id")), ctrl, nullptr, window);
    if (!made || !made->Create(uint64_t(ReadLayoutInt(ctrl, "style")))) return nullptr;
    ReadMembers(made.get(), ctrl, type, nullptr, sample);
    return made;
}
