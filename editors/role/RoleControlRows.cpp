/*
 * Holds the property rows of the control family, most of which show settings of the node itself,
 * so their values come from a RoleRowSource such as Order or PlugCount instead of the parameter of
 * their key.
 */
#include "editors/role/RoleRowMakers.h"
#include "editors/role/RoleRows.h"
#include "roles/PRoleBox.h"
#include "roles/RoleTypes.h"

using namespace rolerows;

namespace {

constexpr ROLE_ROW kComment[] = {
    From(Text("comment", "Text"), RoleRowSource::Name),
};
// Shared by the start and update types in kRows; the bounds come from PRoleBox, so sheet and node
// agree on them.
constexpr ROLE_ROW kOrder[] = {
    Setting("order", "Execution order", "0", PRoleBox::kMinOrder, PRoleBox::kMaxOrder,
            RoleRowSource::Order),
};
// At least 2 plugs here, while kTask and kScript allow 1.
constexpr ROLE_ROW kSchedule[] = {
    Setting("plugCount", "Out", "2", 2, 10, RoleRowSource::PlugCount),
};
constexpr ROLE_ROW kTask[] = {
    Setting("plugCount", "Out", "1", 1, 10, RoleRowSource::PlugCount),
    From(Text("task", "Name"), RoleRowSource::Task),
};
constexpr ROLE_ROW kScript[] = {
    Setting("plugCount", "Out", "1", 1, 10, RoleRowSource::PlugCount),
    From(Text("comment", "Comment"), RoleRowSource::Comment),
};

constexpr ROLE_ROWS kRows[] = {
    {kRoleComment, kComment},   {kRoleStart, kOrder}, {kRoleUpdate, kOrder},
    {kRoleSchedule, kSchedule}, {kRoleTask, kTask},   {kRoleScript, kScript},
};

} // namespace

std::span<const ROLE_ROWS> GetControlRoleRows() {
    return kRows;
}
