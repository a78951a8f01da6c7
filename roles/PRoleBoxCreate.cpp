/*
 * Turns a role type id into a new node of the matching class. Create looks up the type's row,
 * MakeNode picks the class by the row's category, and ids outside the action, condition and event
 * categories go on to MakeControl. Create then fills in what depends on the row or the type, and
 * the caller owns the result.
 */
#include <memory>

#include "roles/PRoleBox.h"
#include "roles/PRoleBoxAction.h"
#include "roles/PRoleBoxComment.h"
#include "roles/PRoleBoxCondition.h"
#include "roles/PRoleBoxConditionCall.h"
#include "roles/PRoleBoxConditionList.h"
#include "roles/PRoleBoxEnd.h"
#include "roles/PRoleBoxEvent.h"
#include "roles/PRoleBoxOR.h"
#include "roles/PRoleBoxRandom.h"
#include "roles/PRoleBoxRestart.h"
#include "roles/PRoleBoxSchedule.h"
#include "roles/PRoleBoxScript.h"
#include "roles/PRoleBoxSkip.h"
#include "roles/PRoleBoxStart.h"
#include "roles/PRoleBoxTask.h"
#include "roles/PRoleBoxUpdate.h"
#include "roles/RoleTypes.h"

namespace {

// These classes fix their own type id, so none is passed on. A new control type needs a case here;
// an id without one gives null.
std::unique_ptr<PRoleBox> MakeControl(int type) {
    switch (type) {
    case kRoleComment:
        return std::make_unique<PRoleBoxComment>();
    case kRoleStart:
        return std::make_unique<PRoleBoxStart>();
    case kRoleEnd:
        return std::make_unique<PRoleBoxEnd>();
    case kRoleRestart:
        return std::make_unique<PRoleBoxRestart>();
    case kRoleOr:
        return std::make_unique<PRoleBoxOR>();
    case kRoleUpdate:
        return std::make_unique<PRoleBoxUpdate>();
    case kRoleRandom:
        return std::make_unique<PRoleBoxRandom>();
    case kRoleSchedule:
        return std::make_unique<PRoleBoxSchedule>();
    case kRoleTask:
        return std::make_unique<PRoleBoxTask>();
    case kRoleSkip:
        return std::make_unique<PRoleBoxSkip>();
    case kRoleScript:
        return std::make_unique<PRoleBoxScript>();
    default:
        return nullptr;
    }
}

std::unique_ptr<PRoleBox> MakeNode(const ROLE_TYPE& row) {
    switch (row.category) {
    case kRoleCategoryAction:
        return std::make_unique<PRoleBoxAction>(row.id);
    case kRoleCategoryCondition:
        // The list and call conditions have classes of their own and must be picked out before the
        // general one, which would accept their ids but lack their overrides.
        if (row.id == kRoleConditionList) return std::make_unique<PRoleBoxConditionList>();
        if (row.id == kRoleConditionCall) return std::make_unique<PRoleBoxConditionCall>();
        return std::make_unique<PRoleBoxCondition>(row.id);
    case kRoleCategoryEvent:
        return std::make_unique<PRoleBoxEvent>(row.id);
    default:
        return MakeControl(row.id);
    }
}

} // namespace

std::unique_ptr<PRoleBox> PRoleBox::Create(int type) {
    const ROLE_TYPE* row = FindRoleType(type);
    // Null tells the caller that the id is no role type; PRoleView::CreateBox then turns to the
    // framework's own boxes.
    if (!row) return nullptr;
    std::unique_ptr<PRoleBox> box = MakeNode(*row);
    box->SetTypeColors();
    // The row gives a new node its number of outputs, and only the comment frame can be resized.
    box->plugCount = row->outputs;
    box->resizable = type == kRoleComment;
    return box;
}
