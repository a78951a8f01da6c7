#pragma once
#include <vector>

#include "roles/Forward.h"

// Icons of the editor's icon set that role nodes show as badges, 20 by 20 pixels.
constexpr int kIconOrderHigh = 136;
constexpr int kIconLock = 137;
constexpr int kIconOrderLow = 138;
constexpr int kIconPropagate = 139;
constexpr int kIconScript = 140;
constexpr int kBadgeSize = 20;

// A badge: its icon and the board position of its top-left corner.
struct ROLE_BADGE {
    int icon;
    int x;
    int y;
};

// The node's badges in drawing order (script, lock, propagate, order), in one row
// centred on the body above its bottom (and above the text laid below the plugs,
// but in conditions). None for the script node and the call condition.
std::vector<ROLE_BADGE> GetRoleBadges(const PRoleBox& box);
