#include "editors/role/PGuiRole.h"

#include <utility>

#include "editors/role/PPageRole.h"
#include "graph/SGraphBoard.h"
#include "graph/SGraphPlug.h"
#include "gui/core/SFramework.h"
#include "gui/core/SGui.h"
#include "project/PProjectModel.h"
#include "roles/PRoleBox.h"
#include "roles/PScenarioView.h"
#include "roles/RoleTypes.h"
#include "shell/EditorIcons.h"
#include "shell/PShell.h"

namespace {

constexpr int kKeyF4 = VK_F1 + 3;
// The System menu's items, in the order the author finds them.
constexpr int kSystemItems[] = {kRoleStart, kRoleUpdate,   kRoleTask, kRoleOr,  kRoleRandom,
                                kRoleSchedule, kRoleSkip, kRoleRestart, kRoleEnd};
// The context menu's additions.
constexpr const char* kInformationItem = "Information\tI";
constexpr const char* kScriptItem = "Script\tS";
constexpr const char* kMenuTitles[PGuiRole::kAddMenuCount] = {
    "System\tSpace", "Synced Actions\tA", "Conditions\tC", "Events\tE"};

void AddTagged(SStringArray& list, const char* title, int type) {
    const int at = list.AddSorted(title);
    if (at >= 0) list[at]->SetTag(0, type);
}

} // namespace

PGuiRole::PGuiRole() {
    for (const ROLE_TYPE& type : GetRoleTypes()) {
        if (type.category == kRoleCategoryAction)
            AddTagged(m_actionTitles, type.title, type.id);
        else if (type.category == kRoleCategoryCondition)
            AddTagged(m_conditionTitles, type.title, type.id);
        else if (type.category == kRoleCategoryEvent)
            AddTagged(m_eventTitles, type.title, type.id);
    }
}

PGuiRole::~PGuiRole() = default;

void PGuiRole::SetPage(SGuiPage* owner) {
    page = dynamic_cast<PPageRole*>(owner);
    doubleClickAction = kDoubleClickCenter;
    SGui* window = GetWindow();
    const SStringArray* lists[kAddMenuCount] = {nullptr, &m_actionTitles, &m_conditionTitles,
                                                &m_eventTitles};
    for (int which = 0; which < kAddMenuCount; which++) {
        auto menu = std::make_unique<SGuiMenu>();
        menu->ownerHandle = window ? window->handle : nullptr;
        menu->ownerWindow = window;
        menu->listener = this;
        if (!menu->Create(0)) continue;
        if (const SStringArray* titles = lists[which]) {
            for (int i = 0; i < titles->GetCount(); i++)
                menu->AddItem((*titles)[i]->GetTag(0), titles->GetAt(i).GetText(),
                              /*checked=*/false, -1);
        } else {
            for (int type : kSystemItems)
                menu->AddItem(type, GetRoleTypeTitle(type), /*checked=*/false, -1);
        }
        m_menus[which] = std::move(menu);
    }
}

SGuiMenu* PGuiRole::GetAddMenu(int which) const {
    return which >= 0 && which < kAddMenuCount ? m_menus[which].get() : nullptr;
}

int64_t PGuiRole::OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) {
    if (code == kCtrlKeyDown && OnShortcut(int(wParam))) {
        SGuiBase::OnMessage(code, wParam, lParam, x);
        return 1;
    }
    return PRoleView::OnMessage(code, wParam, lParam, x);
}

bool PGuiRole::OnShortcut(int key) {
    if (!board) return false;
    if (key == kKeyF4) {
        OpenCurrentAsset();
        Invalidate();
        return true;
    }
    if (GetKeyModifiers() != 0) return false;
    VEC2 mouse;
    switch (key) {
    case VK_SPACE:
        OpenSystemMenu();
        return true;
    case 'A':
        OpenActionMenu();
        return true;
    case 'C':
        OpenConditionMenu();
        return true;
    case 'E':
        OpenEventMenu();
        return true;
    case 'F':
        board->CenterView();
        Invalidate();
        return true;
    case 'I':
    case 'S': {
        GetCursorPos(mouse);
        const VEC2 at = board->ScreenToBoard(mouse.x, mouse.y);
        AddBox(key == 'I' ? kRoleComment : kRoleScript, &at);
        Invalidate();
        return true;
    }
    default:
        return false;
    }
}

void PGuiRole::OpenSystemMenu() {
    OpenAddMenu(kMenuSystem);
}

void PGuiRole::OpenActionMenu() {
    OpenAddMenu(kMenuActions);
}

void PGuiRole::OpenConditionMenu() {
    OpenAddMenu(kMenuConditions);
}

void PGuiRole::OpenEventMenu() {
    OpenAddMenu(kMenuEvents);
}

void PGuiRole::OpenAddMenu(int which) {
    openedByKey = true;
    if (board) {
        VEC2 mouse;
        GetCursorPos(mouse);
        contextPoint = board->ScreenToBoard(mouse.x, mouse.y);
    }
    if (SGuiMenu* menu = GetAddMenu(which)) menu->ShowAtCursor();
}

void PGuiRole::OnMenuCommand(int command) {
    if (command < kFirstTypeCommand || command > kLastTypeCommand) return;
    if (openedByKey)
        AddBox(command, nullptr);
    else
        AddBox(command, &contextPoint);
    Invalidate();
}

bool PGuiRole::BuildContextMenu(SGuiMenu* menu) {
    bool own = false;
    for (int which = 0; which < kMenuCount; which++)
        own = own || (menu && menu == GetContextMenu(which));
    if (!own) return true;
    menu->AddSeparator(-1);
    menu->AddItem(kRoleComment, kInformationItem, /*checked=*/false, -1);
    for (int which = 0; which < kAddMenuCount; which++)
        if (m_menus[which]) menu->AddSubMenu(0, m_menus[which].get(), kMenuTitles[which]);
    menu->AddItem(kRoleScript, kScriptItem, /*checked=*/false, -1);
    openedByKey = false;
    return true;
}

bool PGuiRole::ConfirmDeleteSelection() {
    return HasApp() && GetApp().ConfirmDelete(kDeleteWords, nullptr);
}

VEC2 PGuiRole::GetViewCentre() const {
    const REC2 area = GetViewRect();
    if (!board) return VEC2{area.w / 2, area.h / 2};
    return board->ScreenToBoard(area.x + area.w / 2, area.y + area.h / 2);
}

PRoleBox* PGuiRole::AddBox(int type, const VEC2* point) {
    if (!board) return nullptr;
    const VEC2 at = point ? *point : GetViewCentre();
    std::unique_ptr<SGraphBox> made = CreateBox(type);
    auto* node = dynamic_cast<PRoleBox*>(made.get());
    if (!node) return nullptr;
    node->board = board.get();
    node->view = this;
    const int refused = board->GetRefusedIds();
    node->id = board->TakeNextId();
    node->name = GetBoxTitle(type);
    node->UpdateLayout();
    node->x = SnapDownToGrid(at.x, grid);
    node->y = SnapDownToGrid(at.y, grid);
    node->UpdateLayout();
    if (type != kRoleComment) {
        if (node->HasInputPlug()) node->AddPlug(SGraphPlug::kKindInput, "");
        for (int i = 0; i < node->plugCount; i++)
            node->AddPlug(SGraphPlug::kKindOutput, "");
        node->RebuildOutputPlugs();
    } else {
        node->width = SnapDownToGrid(kFrameSide, grid);
        node->height = SnapDownToGrid(kFrameSide, grid);
        node->UpdateLayout();
    }
    if (page) node->SetScene(page->linkedScene.GetText());
    node->UpdateLayout();
    // A board out of ids takes no node: one without its ids would share them.
    if (board->GetRefusedIds() != refused) return nullptr;
    if (!board->AddBox(std::move(made), /*record=*/true)) return nullptr;
    SetModified(true);
    return node;
}

void PGuiRole::OpenCurrentAsset() {
    auto* node = dynamic_cast<PRoleBox*>(board ? board->currentBox : nullptr);
    if (!node || !HasApp()) return;
    const SString asset = node->GetAssetName();
    if (!asset.IsEmpty() && GetApp().OpenAsset(asset.GetText(), nullptr, nullptr, false)) return;
    const SString box = node->GetScenarioBoxName();
    if (!box.IsEmpty()) GetApp().GoToScenarioBox(box.GetText());
}

void PGuiRole::SetModified(bool flag) {
    if (HasApp()) GetApp().SetModified(flag);
}

void PGuiRole::FillBoxProperties(PRoleBox* box) {
    if (page) page->FillBoxProperties(box);
}

void PGuiRole::ClearBoxProperties() {
    if (page) page->ClearBoxProperties();
}

void PGuiRole::OnBoxSelected(PRoleBox* box) {
    if (page) page->OnBoxSelected(box);
}

SString PGuiRole::GetDialogSentenceText(const SString& dialog, int id) {
    return HasApp() ? GetApp().GetProject().GetDialogSentenceText(dialog.GetText(), id) : SString();
}

SSurface* PGuiRole::GetIcon(int icon) {
    return GetEditorIcon(kFirstEditorIcon + icon);
}
