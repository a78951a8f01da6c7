/*
 * Builds the context menus of shots, transitions and texts, opens the right one for a right click
 * and carries out the chosen command. The record clicked is remembered in menuShot, menuCut or
 * menuTitle until the command comes back through the page to OnMenuCommand. SetPage must therefore
 * come before the first right click, or no menus are made.
 */
#include <algorithm>

#include "editors/scene/PGuiTimeline.h"
#include "gui/core/SGui.h"
#include "gui/core/SGuiPage.h"
#include "gui/list/SGuiMenu.h"
#include "scene/PTimelineHost.h"

namespace {
// Menus open this far up and left of the pointer.
constexpr int kMenuOffset = 4;
} // namespace

void PGuiTimeline::SetPage(SGuiPage* page) {
    menuPage = page;
}

void PGuiTimeline::CreateMenus() {
    // Made on first use and kept; shotMenu stands for all three, since they are made together.
    if (shotMenu || !menuPage) return;
    SGui* window = GetWindow();
    auto make = [&] {
        auto menu = std::make_unique<SGuiMenu>();
        menu->ownerHandle = window ? window->handle : nullptr;
        // Chosen entries go to the page, which hands them back to the view.
        menu->SetPage(menuPage);
        menu->Create(0);
        return menu;
    };
    shotMenu = make();
    shotMenu->AddItem(kCommandRelinkShot, "Relink shot\x85", false, -1);
    shotMenu->AddSeparator(-1);
    shotMenu->AddItem(kCommandRemoveShot, "Remove shot", false, -1);
    transitionMenu = make();
    transitionMenu->AddItem(kCommandRemoveTransition, "Remove transition", false, -1);
    textMenu = make();
    textMenu->AddItem(kCommandRemoveText, "Remove text", false, -1);
}

void PGuiTimeline::ShowMenu(SGuiMenu& menu, VEC2 screen) {
    menu.ShowAt(screen.x - kMenuOffset, screen.y - kMenuOffset, nullptr);
}

void PGuiTimeline::OnRightClick(int x, int y, VEC2 screen) {
    if (!IsOpen()) return;
    const _HIT hit = HitTest(x, y);
    CreateMenus();
    if (hit.kind == kHitShot && hit.shot) {
        menuShot = hit.shot;
        if (!shotMenu) return;
        // Without the picker the program cannot relink.
        shotMenu->EnableItem(kCommandRelinkShot, host->CanPickShots());
        ShowMenu(*shotMenu, screen);
    } else if (hit.kind == kHitCut && hit.cut) {
        // A point on the curve has no menu: the right click removes it at once.
        if (hit.point >= 0) {
            RemoveCurvePoint(hit.cut, hit.point);
            Invalidate();
            return;
        }
        menuCut = hit.cut;
        if (transitionMenu) ShowMenu(*transitionMenu, screen);
    } else if (hit.kind == kHitTitle && hit.title) {
        menuTitle = hit.title;
        if (textMenu) ShowMenu(*textMenu, screen);
    }
}

// What a menu was opened on may have gone since: only records still held act.
void PGuiTimeline::OnMenuCommand(int command) {
    switch (command) {
    case kCommandRelinkShot:
        // Relinking leaves by return, since the host's picker takes over and nothing has changed
        // yet.
        if (HoldsShot(menuShot)) host->PickShot(menuShot, currentTime);
        return;
    case kCommandRemoveShot:
        if (!HoldsShot(menuShot)) return;
        RemoveShot(menuShot);
        menuShot = nullptr;
        break;
    case kCommandRemoveTransition: {
        // A cut lives inside its shot, so its address is compared with those of the shots held;
        // menuCut is read only after a match.
        auto held = std::find_if(shots.begin(), shots.end(),
                                 [this](const auto& shot) { return &shot->cut == menuCut; });
        if (held == shots.end() || !menuCut->exist) return;
        // The shot the transition leads to points back at it through incoming, so that link is cut
        // before the reset.
        if (menuCut->to) menuCut->to->incoming = nullptr;
        menuCut->Reset();
        menuCut = nullptr;
        break;
    }
    case kCommandRemoveText:
        if (!HoldsTitle(menuTitle)) return;
        RemoveTitle(menuTitle);
        menuTitle = nullptr;
        break;
    default:
        return;
    }
    // Reached only after a removal: the current time is applied again so that what is shown there
    // no longer counts the removed record.
    SetTime(currentTime);
    host->SetModified();
    Invalidate();
}
