#include "roles/RoleTypes.h"

#include <algorithm>
#include <array>

namespace {

using Labels = std::span<const char* const>;

// The output-label lists, one per type that names its outputs.
constexpr const char* kScheduleLabels[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
constexpr const char* kTaskLabels[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
constexpr const char* kScriptLabels[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
constexpr const char* kPopupLabels[] = {"ok", "yes", "no"};
constexpr const char* kBoolLabels[] = {"true", "false"};
constexpr const char* kCallLabels[] = {"true", "false"};
constexpr const char* kDialogLabels[] = {"true", "false"};
constexpr const char* kDialogItemLabels[] = {"true", "false"};
constexpr const char* kListLabels[] = {"0", "1", "2", "3", "default"};
constexpr const char* kObjectLabels[] = {"true", "false"};
constexpr const char* kPlayerLabels[] = {"true", "false"};
constexpr const char* kPlayerItemLabels[] = {"true", "false"};
constexpr const char* kPuzzleLabels[] = {"resolved", "resolving", "unresolved", "catch-all"};
constexpr const char* kSceneLabels[] = {"true", "false"};
constexpr const char* kSceneItemLabels[] = {"true", "false"};
constexpr const char* kSequenceLabels[] = {"started", "playing", "ended", "unstarted", "catch-all"};

constexpr uint32_t kNodeText = 0xE0E0E0;

constexpr ROLE_TYPE Comment(int id, const char* title) {
    return {id, kRoleCategoryComment, title, true, 0, {}, 0xC0C0C0, 0xFF000000, 0x101010};
}
constexpr ROLE_TYPE Control(int id, const char* title, bool input, int outputs,
                            Labels labels = {}) {
    return {id, kRoleCategoryControl, title, input, outputs, labels, 0x285727, 0x3A8039, kNodeText};
}
constexpr ROLE_TYPE Script(int id, const char* title) {
    return {id, kRoleCategoryScript, title, true, 1, kScriptLabels, 0x273757, 0x395080, kNodeText};
}
constexpr ROLE_TYPE Action(int id, const char* title, Labels labels = {}) {
    int outputs = labels.empty() ? 1 : int(labels.size());
    return {id, kRoleCategoryAction, title, true, outputs, labels, 0x272857, 0x393A80, kNodeText};
}
constexpr ROLE_TYPE Condition(int id, const char* title, Labels labels) {
    return {id,
            kRoleCategoryCondition,
            title,
            true,
            int(labels.size()),
            labels,
            0x573127,
            0x804939,
            kNodeText};
}
constexpr ROLE_TYPE Event(int id, const char* title) {
    return {id, kRoleCategoryEvent, title, false, 1, {}, 0x572737, 0x803950, kNodeText};
}

constexpr std::array<ROLE_TYPE, kRoleTypeCount> kRoleTypes = {{
    Comment(kRoleComment, "Information"),
    Control(kRoleStart, "start", false, 1),
    Control(kRoleEnd, "end", true, 0),
    Control(kRoleRestart, "restart", true, 0),
    Control(kRoleOr, "or", true, 1),
    Control(kRoleUpdate, "update", false, 1),
    Control(kRoleRandom, "random", true, 1),
    Control(kRoleSchedule, "schedule", true, 2, kScheduleLabels),
    Control(kRoleTask, "task", false, 1, kTaskLabels),
    Control(kRoleSkip, "skip", true, 1),
    Script(kRoleScript, "script"),
    Action(kRoleActionAnim, "animate"),
    Action(kRoleActionCinematic, "cinematic"),
    Action(kRoleActionDelay, "wait"),
    Action(kRoleActionExamine, "examine"),
    Action(kRoleActionLight, "light"),
    Action(kRoleActionJump, "jump"),
    Action(kRoleActionPath, "path"),
    Action(kRoleActionPopup, "popup", kPopupLabels),
    Action(kRoleActionRole, "role"),
    Action(kRoleActionInterpolate, "interpolate"),
    Action(kRoleActionSuccess, "success"),
    Action(kRoleActionTalk, "talk"),
    Action(kRoleActionTimeline, "timeline"),
    Action(kRoleActionWalk, "walk"),
    Action(kRoleActionCamera, "camera"),
    Action(kRoleActionStop, "stop"),
    Action(kRoleActionShow, "show"),
    Action(kRoleActionSong, "song"),
    Action(kRoleActionTake, "take"),
    Action(kRoleActionPlayer, "player"),
    Action(kRoleActionSelect, "select"),
    Action(kRoleActionTask, "task"),
    Condition(kRoleConditionBool, "boolean is", kBoolLabels),
    Condition(kRoleConditionCall, "result is", kCallLabels),
    Condition(kRoleConditionDialog, "dialog is", kDialogLabels),
    Condition(kRoleConditionList, "value is", kListLabels),
    Condition(kRoleConditionObject, "object has", kObjectLabels),
    Condition(kRoleConditionPlayer, "player is", kPlayerLabels),
    Condition(kRoleConditionPuzzle, "puzzle is", kPuzzleLabels),
    Condition(kRoleConditionScene, "scene is", kSceneLabels),
    Condition(kRoleConditionSequence, "sequence is", kSequenceLabels),
    Condition(kRoleConditionPlayerItem, "player has", kPlayerItemLabels),
    Condition(kRoleConditionDialogItem, "dialog has", kDialogItemLabels),
    Condition(kRoleConditionSceneItem, "scene has", kSceneItemLabels),
    Event(kRoleEventCell, "on reach cell"),
    Event(kRoleEventDetach, "on detach object"),
    Event(kRoleEventDoor, "on select door"),
    Event(kRoleEventEnterScene, "on enter scene"),
    Event(kRoleEventLabel, "on select label"),
    Event(kRoleEventSay, "on say"),
    Event(kRoleEventSelect, "on select object"),
    Event(kRoleEventSong, "on end song"),
    Event(kRoleEventSwitch, "on switch player"),
    Event(kRoleEventUse, "on use object"),
    Event(kRoleEventUseLabel, "on use label"),
    Event(kRoleEventLayout, "on select layout"),
    Event(kRoleEventExitScene, "on exit scene"),
    Event(kRoleEventClick, "on click"),
    Event(kRoleEventDrag, "on drag object"),
    Event(kRoleEventDrop, "on drop object"),
    Event(kRoleEventSpot, "on reach spot"),
    Event(kRoleEventInput, "on input"),
    Event(kRoleEventWalk, "on walk"),
    Event(kRoleEventShow, "on show choice"),
    Event(kRoleEventRepeat, "on repeat"),
    Event(kRoleEventPuzzle, "on success"),
    Event(kRoleEventEnterDialog, "on enter dialog"),
    Event(kRoleEventExitDialog, "on exit dialog"),
}};

static_assert(std::is_sorted(kRoleTypes.begin(), kRoleTypes.end(),
                             [](const ROLE_TYPE& a, const ROLE_TYPE& b) { return a.id < b.id; }),
              "the table is searched by id");

} // namespace

const ROLE_TYPE* FindRoleType(int type) {
    auto row = std::lower_bound(kRoleTypes.begin(), kRoleTypes.end(), type,
                                [](const ROLE_TYPE& a, int id) { return a.id < id; });
    return row != kRoleTypes.end() && row->id == type ? &*row : nullptr;
}

std::span<const ROLE_TYPE> GetRoleTypes() {
    return kRoleTypes;
}

const char* GetRoleTypeTitle(int type) {
    const ROLE_TYPE* row = FindRoleType(type);
    return row ? row->title : "";
}
