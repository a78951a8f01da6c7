/*
 * Picks the icons that mark a role box's settings and places them in one centred row at the bottom
 * of its body. Positions are filled in last, since the row's left edge depends on how many icons
 * there are.
 */
#include "roles/RoleBadges.h"

#include "roles/PRoleBox.h"
#include "roles/RoleTypes.h"

namespace {

// Start, update and task show their order in their summary instead.
bool ShowsOrderBadge(int type) {
    return type != kRoleStart && type != kRoleUpdate && type != kRoleTask;
}

} // namespace

std::vector<ROLE_BADGE> GetRoleBadges(const PRoleBox& box) {
    std::vector<ROLE_BADGE> badges;
    int type = box.GetType();
    if (type == kRoleScript || type == kRoleConditionCall) return badges;
    if (!box.script.IsEmpty()) badges.push_back({kIconScript, 0, 0});
    if (box.lock) badges.push_back({kIconLock, 0, 0});
    if (box.propagate) badges.push_back({kIconPropagate, 0, 0});
    if (box.order != 0 && ShowsOrderBadge(type))
        badges.push_back({box.order < 0 ? kIconOrderHigh : kIconOrderLow, 0, 0});
    // Half the row's width left of the middle: with x 100, width 80 and three badges of size 16,
    // 140 - 24 = 116.
    int left = box.bodyRect.x + box.bodyRect.w / 2 - kBadgeSize / 2 * int(badges.size());
    int top = box.bodyRect.y + box.bodyRect.h - kBadgeSize;
    // Outside the condition category the row moves up by the height of the box's text.
    if (box.GetCategory() != kRoleCategoryCondition) top -= box.textHeight;
    for (size_t i = 0; i < badges.size(); i++) {
        badges[i].x = left + kBadgeSize * int(i);
        badges[i].y = top;
    }
    return badges;
}
