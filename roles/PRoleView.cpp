/*
 * Makes the boards and nodes of a role graph and sets its options.
 */
#include "roles/PRoleView.h"

#include "roles/PRoleBoard.h"
#include "roles/PRoleBox.h"
#include "roles/RoleTypes.h"

PRoleView::PRoleView() {
    options = kRoleOptions;
}

bool PRoleView::Create(uint64_t styleWord) {
    if (!SGuiGraph::Create(styleWord)) return false;
    // Set again so that the role's options hold whatever the base Create did to them.
    options = kRoleOptions;
    return true;
}

std::unique_ptr<SGraphBoard> PRoleView::CreateBoard() {
    return std::make_unique<PRoleBoard>(this);
}

std::unique_ptr<SGraphBox> PRoleView::CreateBox(int type) {
    // Role types come first; an id that is none goes to the framework.
    if (std::unique_ptr<PRoleBox> box = PRoleBox::Create(type)) return box;
    return SGuiGraph::CreateBox(type);
}

SString PRoleView::GetBoxTitle(int type) const {
    return SString(GetRoleTypeTitle(type));
}
