#include <algorithm>
#include <string>
#include <vector>

#include "core/text/SMapString.h"
#include "core/text/SString.h"
#include "core/text/SStringArray.h"
#include "editors/role/PGuiRole.h"
#include "editors/role/PPageRole.h"
#include "editors/scene/PGuiScene.h"
#include "gui/core/SGui.h"
#include "gui/core/SGuiPage.h"
#include "gui/list/SGuiMenu.h"
#include "platform/Input.h"
#include "project/PProjectModel.h"
#include "roles/RoleTypes.h"
#include "scene/PSceneHost.h"
#include "scene/PSceneModelItem.h"
#include "shell/PShell.h"

namespace {

// The menu opens this far up and left of the pointer.
constexpr int kMenuOffset = 4;
constexpr int kCellSide = 16;
constexpr int kFirstAnimCommand = 10000;
constexpr int kAnimGroupStride = 100;
// The ellipsis and the bullet in the menus' Windows-1252 text.
constexpr const char* kResizeScaleText = "Resize scale\x85\tCtrl+R";
constexpr const char* kBullet = " \x95";
// Groups moved to the front, the last one first.
constexpr const char* kFrontGroups[] = {"TALK", "WALK", "STOP"};

struct EVENT_ENTRY {
    int type;
    int command;
};
constexpr EVENT_ENTRY kObjectEvents[] = {{kRoleEventSelect, PGuiScene::kCommandEventSelect},
                                         {kRoleEventUse, PGuiScene::kCommandEventUse},
                                         {kRoleEventUseLabel, PGuiScene::kCommandEventUseLabel},
                                         {kRoleEventDetach, PGuiScene::kCommandEventDetach},
                                         {kRoleEventDrag, PGuiScene::kCommandEventDrag},
                                         {kRoleEventDrop, PGuiScene::kCommandEventDrop}};
constexpr EVENT_ENTRY kLabelEvents[] = {{kRoleEventLabel, PGuiScene::kCommandEventLabel},
                                        {kRoleEventUseLabel, PGuiScene::kCommandEventUseLabel}};
constexpr EVENT_ENTRY kDoorEvents[] = {{kRoleEventDoor, PGuiScene::kCommandEventDoor}};

} // namespace

PGuiScene::PGuiScene() = default;
PGuiScene::~PGuiScene() = default;

void PGuiScene::CreateMenus() {
    if (mainMenu) return;
    SGui* window = GetWindow();
    SGuiPage* page = dynamic_cast<SGuiPage*>(&GetHost());
    // Menus whose entries carry check marks show them in a box.
    auto make = [&](uint64_t style = 0) {
        auto menu = std::make_unique<SGuiMenu>();
        menu->ownerHandle = window ? window->handle : nullptr;
        // Chosen entries go to the page, never to the application's commands.
        menu->SetPage(page);
        menu->Create(style);
        return menu;
    };
    mainMenu = make();
    eventMenu = make();
    animMenu = make(SGuiMenu::kStyleCheckBoxes);
    gridMenu = make(SGuiMenu::kStyleCheckBoxes);
    pathMenu = make(SGuiMenu::kStyleCheckBoxes);
    labelMenu = make();
    for (int i = 0; i < kGridCount; i++) {
        gridMenu->AddItem(kMenuGrids + 1 + i, "", i == 0, -1);
        pathMenu->AddItem(kMenuPaths + 1 + i, "", i == 0, -1);
    }
    labelMenu->AddItem(kCommandNewDepthKey, "New label", false, -1);
    labelMenu->AddItem(kCommandDeleteDepthKey, "Delete label", false, -1);
}

void PGuiScene::OnContextMenu(VEC2 point) {
    CreateMenus();
    contextPoint = ViewToScene(point);
    SGuiMenu* menu = mainMenu.get();
    if (editMode == kModeGrid && contextPoint.x > sceneWidth) {
        int kind = 0;
        contextKey = gridItem ? gridItem->depthCurve.HitTest(contextPoint, kind) : -1;
        contextRow = contextPoint.y / kCellSide;
        menu = labelMenu.get();
    } else {
        BuildContextMenu();
    }
    int x = 0, y = 0;
    platform::GetCursorPos(x, y);
    menu->ShowAt(x - kMenuOffset, y - kMenuOffset, nullptr);
}

void PGuiScene::BuildContextMenu() {
    CreateMenus();
    const int n = selection.GetCount();
    _PItem* f = focusItem;
    const bool object = f && f->kind == kKindObject;
    bool pathsOnly = false;
    if (object) {
        bool spots = false, cells = false;
        for (int i = 0; i < kPathCount; i++)
            spots = spots || f->paths[size_t(i)].GetCount() > 0;
        for (int i = 0; i < kGridCount; i++)
            cells = cells || f->grids[size_t(i)].GetCount() > 0;
        pathsOnly = spots && !cells;
    }
    SGuiMenu& menu = *mainMenu;
    menu.Clear();
    auto add = [&menu](int id, const char* text) { menu.AddItem(id, text, false, -1); };
    auto line = [&menu] { menu.AddSeparator(-1); };
    if (n > 0) {
        if (editMode == kModeScene) {
            FillEventMenu();
            menu.AddSubMenu(kMenuEvents, eventMenu.get(), "Add event");
            FillAnimMenu();
            menu.AddSubMenu(kMenuAnims, animMenu.get(), "Anims");
            if (object) {
                add(kCommandEditGrids, pathsOnly ? "Edit grids\tShift+Enter" : "Edit grids\tEnter");
                add(kCommandEditPaths, pathsOnly ? "Edit paths\tEnter" : "Edit paths\tShift+Enter");
                add(kCommandResizeScale, kResizeScaleText);
            }
        } else if (editMode == kModeGrid && object) {
            line();
            add(kCommandExit, "Exit\tDblClk");
            line();
            FillGridOrPathMenu(*gridMenu, kMenuGrids + 1, /*grids=*/true);
            menu.AddSubMenu(kMenuGrids, gridMenu.get(), "Grids");
            add(kCommandAddCell, "Add cell\tShift+Click");
            add(kCommandRemoveCells, "Remove cells\tCtrl+Shift+Click");
            add(kCommandDefaultPosition, "Set as default position\tSpace");
            add(kCommandFillCells, "Fill empty cells");
            add(kCommandAddBridge, "Add bridge (2 cells)\tB");
            add(kCommandAddDirBridge, "Add dir bridge (2 cells)\tShift+B");
            add(kCommandClearBridges, "Clear bridges\tB");
        } else if (editMode == kModePath && object) {
            line();
            add(kCommandExit, "Exit\tDblClk");
            line();
            FillGridOrPathMenu(*pathMenu, kMenuPaths + 1, /*grids=*/false);
            menu.AddSubMenu(kMenuPaths, pathMenu.get(), "Paths");
            add(kCommandAddSpot, "Add spot\tShift+Click");
            add(kCommandRemoveSpots, "Remove spots\tDel");
            add(kCommandDefaultPosition, "Set as default position\tSpace");
        }
        add(kCommandDelete, "Delete\tDel");
    }
    line();
    add(kCommandAddStills, "Add stills\tDrag & Drop");
    if (n > 0 && editMode == kModeStill) {
        add(kCommandReplaceStill, "Replace still");
        line();
        add(kCommandCloneStill, "Clone as object");
    } else if (n > 0 && editMode == kModeScene && object) {
        line();
        add(kCommandSelectGroups, "Select groups\tCtrl+G");
    }
    if (n == 1 && object && editMode != kModeStill) {
        line();
        add(kCommandOpenAsset, "Open asset\tF4");
    }
}

// Titles are keys: one entry per distinct title, the first command kept.
void PGuiScene::FillEventMenu() {
    eventMenu->Clear();
    PPageRole* rolePage = HasApp() ? GetApp().GetPageRole() : nullptr;
    PGuiRole* roleView = rolePage ? rolePage->GetView() : nullptr;
    if (!roleView) return;
    SMapString<int> titles;
    auto collect = [&](const auto& entries) {
        for (const EVENT_ENTRY& entry : entries)
            titles.Add(roleView->GetBoxTitle(entry.type), entry.command);
    };
    for (int i = 0; i < selection.GetCount(); i++) {
        const int kind = selection[i]->kind;
        if (kind == kKindObject) collect(kObjectEvents);
        if (kind == kKindLabel) collect(kLabelEvents);
        if (kind == kKindDoor) collect(kDoorEvents);
    }
    titles.Begin();
    while (titles.Next())
        eventMenu->AddItem(*titles.GetValue(), titles.GetKey()->GetText(), false, -1);
}

void PGuiScene::FillAnimMenu() {
    animGroupMenus.clear();
    animMenu->Clear();
    if (!focusItem || editMode == kModeStill) return;
    PProjectModel* project = GetHost().GetProject();
    std::vector<std::string> common;
    for (int i = 0; i < selection.GetCount(); i++) {
        SStringArray list;
        const _PItem* item = selection[i];
        const SJsonObj* asset = project && item->kind == kKindObject
                                    ? project->FindObject(item->name.GetText())
                                    : nullptr;
        if (asset) project->ListObjectAnims(asset, list, /*perDirection=*/true);
        std::vector<std::string> entries;
        for (int k = 0; k < list.GetCount(); k++)
            entries.emplace_back(list.GetAt(k).GetText());
        if (i == 0) {
            common = entries;
            continue;
        }
        std::erase_if(common, [&entries](const std::string& entry) {
            return std::find(entries.begin(), entries.end(), entry) == entries.end();
        });
    }
    std::vector<std::pair<std::string, std::vector<std::string>>> groups;
    for (const std::string& entry : common) {
        const size_t stop = entry.find('.');
        const std::string group = entry.substr(0, stop);
        const std::string direction = stop == std::string::npos ? "" : entry.substr(stop + 1);
        auto found = std::find_if(groups.begin(), groups.end(),
                                  [&group](const auto& g) { return g.first == group; });
        if (found == groups.end()) {
            groups.push_back({group, {}});
            found = groups.end() - 1;
        }
        found->second.push_back(direction);
    }
    int front = 0;
    for (const char* name : kFrontGroups) {
        auto found = std::find_if(groups.begin(), groups.end(),
                                  [name](const auto& g) { return g.first == name; });
        if (found == groups.end()) continue;
        auto moved = *found;
        groups.erase(found);
        groups.insert(groups.begin(), moved);
        front++;
    }
    const std::string playing = focusItem->animName.GetText();
    const std::string direction = focusItem->animDirName.GetText();
    const bool matched = std::any_of(groups.begin(), groups.end(),
                                     [&playing](const auto& g) { return g.first == playing; });
    animMenu->AddItem(kCommandStatic, "Static", selection.GetCount() == 1 && !matched, -1);
    animMenu->AddSeparator(-1);
    for (size_t k = 0; k < groups.size(); k++) {
        const int id = kFirstAnimCommand + int(k) * kAnimGroupStride;
        auto sub = std::make_unique<SGuiMenu>();
        sub->ownerHandle = animMenu->ownerHandle;
        sub->SetPage(dynamic_cast<SGuiPage*>(&GetHost()));
        sub->Create(SGuiMenu::kStyleCheckBoxes);
        const bool current = groups[k].first == playing;
        for (size_t j = 0; j < groups[k].second.size(); j++)
            sub->AddItem(id + int(j), groups[k].second[j].c_str(),
                         current && groups[k].second[j] == direction, -1);
        animMenu->AddSubMenu(id, sub.get(), groups[k].first.c_str());
        if (current && selection.GetCount() == 1) animMenu->CheckItem(id, true);
        if (int(k) + 1 == front) animMenu->AddSeparator(-1);
        animGroupMenus.push_back(std::move(sub));
    }
}

// Entries made again carry the texts and the check mark of the current one.
void PGuiScene::FillGridOrPathMenu(SGuiMenu& menu, int first, bool grids) {
    if (!focusItem) return;
    const _PItem* owner = grids ? gridItem : pathItem;
    const int current = owner ? (grids ? owner->currentGrid : owner->currentPath) : 0;
    menu.Clear();
    for (int i = 0; i < kGridCount; i++) {
        SString text(grids ? "Grid " : "Path ");
        text += SString(i);
        const bool filled = grids ? focusItem->grids[size_t(i)].GetCount() > 0
                                  : focusItem->paths[size_t(i)].GetCount() > 0;
        if (filled) text += kBullet;
        menu.AddItem(first + i, text.GetText(), i == current, -1);
    }
}
