/*
 * Writes a node's JSON fields to a stream as a fixed sequence that depends on its type.
 * CollectRoleBoxStrings finds the type's record, writes the record's own fields and then, for
 * events, the shared event block. WriteFields goes through a field list and WriteField writes one
 * field in its form: a text, an entry of an array, a flag byte, or a puzzle or sequence name
 * handed to a resolver. A resolver that fails stops the whole run. The order of fields in these
 * arrays is therefore the layout of the output, and moving one changes what is written for its
 * types.
 */
#include "roles/RoleRecords.h"

#include <algorithm>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"
#include "core/io/SStream.h"
#include "roles/RoleTypes.h"
#include "roles/ScenarioBoxIds.h"

namespace {

using enum RoleFieldForm;

constexpr ROLE_FIELD kTask[] = {{"task"}};

// Fields are found in the node by key name, so a key must match the one the node was saved with; a
// misspelt key would be written as an empty text without any error.
constexpr ROLE_FIELD kAnim[] = {{"scene"},   {"obj"},        {"anim"},       {"dir"},
                                {"reverse"}, {"startFrame"}, {"actionFrame"}};
constexpr ROLE_FIELD kCinematic[] = {{"cinematic"}};
// Shared by the delay action and the repeat event; only the event's record adds the event block.
constexpr ROLE_FIELD kDuration[] = {{"duration"}};
constexpr ROLE_FIELD kExamine[] = {{"obj"}, {"anim"}, {"dir"}, {"scale"}, {"opacity"}};
constexpr ROLE_FIELD kLight[] = {{"scene"}, {"obj"}, {"visible"}, {"ambient"}, {"diffuse"},
                                 {"angle"}, {"dir"}, {"dist"},    {"attn"}};
constexpr ROLE_FIELD kJump[] = {{"scene"}, {"durationOut"}, {"durationWait"}, {"durationIn"}};
constexpr ROLE_FIELD kPath[] = {{"scene"}, {"obj"}, {"path"}, {"spot"}, {"loop"}};
constexpr ROLE_FIELD kPopup[] = {{"title"}, {"message"}, {"style"}};
constexpr ROLE_FIELD kRole[] = {{"role"}};
constexpr ROLE_FIELD kInterpolate[] = {{"duration"}, {"min"},     {"max"},
                                       {"loop"},     {"pause"},   {"reverse"},
                                       {"easeIn"},   {"easeOut"}, {"variable"}};
// Shared by the success action, the puzzle condition and the puzzle event. The form sends the name
// through ResolvePuzzleId, so writing these types can fail.
constexpr ROLE_FIELD kPuzzle[] = {{"puzzle", Puzzle}};
constexpr ROLE_FIELD kTalk[] = {{"dialog"}, {"sentence"}, {"sentence2"}};
constexpr ROLE_FIELD kTimeline[] = {{"scene"}, {"timeline"}};
constexpr ROLE_FIELD kWalk[] = {{"scene"},    {"obj"},      {"cell"},   {"px"},     {"py"},
                                {"cell2"},    {"px2"},      {"py2"},    {"anim"},   {"dir"},
                                {"straight"}, {"duration"}, {"easeIn"}, {"easeOut"}};
constexpr ROLE_FIELD kCamera[] = {
    {"scene"}, {"shot"}, {"obj"}, {"cell"}, {"zoom"},    {"shot2"},  {"obj2"},     {"cell2"},
    {"zoom2"}, {"dx"},   {"dy"},  {"axis"}, {"fadeout"}, {"fadein"}, {"duration"}, {"endless"}};
constexpr ROLE_FIELD kStop[] = {{"obj"},      {"role"},      {"camera"}, {"dialog"},
                                {"timeline"}, {"cinematic"}, {"song"}};
constexpr ROLE_FIELD kShow[] = {{"visible"}, {"duration"}, {"brightness"}, {"scene"},
                                {"layer"},   {"still"},    {"obj"},        {"light"},
                                {"label"},   {"door"},     {"cursor"},     {"bag"},
                                {"menu"},    {"credits"},  {"dialog"},     {"choice"}};
constexpr ROLE_FIELD kSong[] = {{"song"}, {"channel"},   {"volume"},
                                {"loop"}, {"crossfade"}, {"last"}};
constexpr ROLE_FIELD kTake[] = {{"player"}, {"obj"}, {"silent"}, {"replace"},
                                {"anim"},   {"dir"}, {"frame"}};
constexpr ROLE_FIELD kPlayerAction[] = {{"player"}, {"scene"}, {"obj"},
                                        {"switch"}, {"empty"}, {"transfer"}};
constexpr ROLE_FIELD kSelectAction[] = {{"player"}, {"scene"}, {"obj"}, {"sub"}};
constexpr ROLE_FIELD kTaskAction[] = {{"name"}, {"arg"}};

constexpr ROLE_FIELD kVariable[] = {{"variable"}};
constexpr ROLE_FIELD kDialogSentence[] = {{"dialog"}, {"sentence"}};
// Four entries of one array, each its own field, so the count written does not depend on the
// array. If "values" holds "a", the number 5, "c" and "d", the fields are "a", "", "c", "d" and
// then the variable.
constexpr ROLE_FIELD kList[] = {{"values", Entry, 0},
                                {"values", Entry, 1},
                                {"values", Entry, 2},
                                {"values", Entry, 3},
                                {"variable"}};
constexpr ROLE_FIELD kObjectCondition[] = {{"scene"}, {"obj"},  {"anim"},    {"dir"},    {"frame"},
                                           {"cell"},  {"flag"}, {"sticker"}, {"visible"}};
// Shared by the player and player item conditions.
constexpr ROLE_FIELD kPlayerObj[] = {{"player"}, {"obj"}};
constexpr ROLE_FIELD kScenes[] = {{"scene"}, {"scene2"}};
// Goes through ResolveSequenceId, so this condition can fail to write as a puzzle can.
constexpr ROLE_FIELD kSequence[] = {{"sequence", Sequence}};
constexpr ROLE_FIELD kDialogItem[] = {{"dialog"}, {"choice"}, {"said"}};
constexpr ROLE_FIELD kSceneItem[] = {{"scene"}, {"still"}, {"obj"}, {"label"}, {"door"}};

constexpr ROLE_FIELD kCellEvent[] = {{"scene"}, {"obj"}, {"cell"}, {"mode"}};
constexpr ROLE_FIELD kObj[] = {{"obj"}};
constexpr ROLE_FIELD kDoorEvent[] = {{"scene"}, {"door"}, {"mode"}};
constexpr ROLE_FIELD kEnterScene[] = {{"scene"}, {"mode"}, {"cell"}};
constexpr ROLE_FIELD kLabelEvent[] = {{"scene"}, {"label"}};
// The order differs from the event's summary lines, which show "said" and "sub" before the
// sentence.
constexpr ROLE_FIELD kSay[] = {{"dialog"}, {"sentence"}, {"said"}, {"sub"}};
constexpr ROLE_FIELD kSelectEvent[] = {{"scene"}, {"obj"}, {"sub"}, {"mode"}};
constexpr ROLE_FIELD kSongEvent[] = {{"song"}};
constexpr ROLE_FIELD kSwitch[] = {{"player"}, {"player2"}};
constexpr ROLE_FIELD kUse[] = {{"obj"}, {"obj2"}, {"sub"}};
constexpr ROLE_FIELD kUseLabel[] = {{"scene"}, {"obj"}, {"label"}};
// Shared by the layout and input events.
constexpr ROLE_FIELD kButton[] = {{"button"}};
constexpr ROLE_FIELD kScene[] = {{"scene"}};
constexpr ROLE_FIELD kClick[] = {{"scene"}, {"rx"}, {"ry"}, {"rw"}, {"rh"}};
constexpr ROLE_FIELD kSceneObjSub[] = {{"scene"}, {"obj"}, {"sub"}};
constexpr ROLE_FIELD kSceneObj[] = {{"scene"}, {"obj"}};
constexpr ROLE_FIELD kSpot[] = {{"scene"}, {"obj"}, {"spot"}};
constexpr ROLE_FIELD kWalkEvent[] = {{"scene"}, {"obj"}, {"mode"}};
constexpr ROLE_FIELD kDialogChoice[] = {{"dialog"}, {"choice"}};
constexpr ROLE_FIELD kDialog[] = {{"dialog"}};

// Thirteen fields that follow each event's own: one flag byte, three puzzle names, four sequence
// names and five given by key alone. Since seven of them go through a resolver, an event whose own
// fields hold no names to resolve can still fail here.
constexpr ROLE_FIELD kEventBlock[] = {
    {"propagate", Flag},   {"curPlayer"},           {"curScene"},          {"resolved", Puzzle},
    {"resolving", Puzzle}, {"unresolved", Puzzle},  {"started", Sequence}, {"playing", Sequence},
    {"ended", Sequence},   {"unstarted", Sequence}, {"varName"},           {"varCmp"},
    {"varValue"}};

// In type-id order.
constexpr ROLE_RECORD kRecords[] = {
    {kRoleTask, kTask, false},
    {kRoleActionAnim, kAnim, false},
    {kRoleActionCinematic, kCinematic, false},
    {kRoleActionDelay, kDuration, false},
    {kRoleActionExamine, kExamine, false},
    {kRoleActionLight, kLight, false},
    {kRoleActionJump, kJump, false},
    {kRoleActionPath, kPath, false},
    {kRoleActionPopup, kPopup, false},
    {kRoleActionRole, kRole, false},
    {kRoleActionInterpolate, kInterpolate, false},
    {kRoleActionSuccess, kPuzzle, false},
    {kRoleActionTalk, kTalk, false},
    {kRoleActionTimeline, kTimeline, false},
    {kRoleActionWalk, kWalk, false},
    {kRoleActionCamera, kCamera, false},
    {kRoleActionStop, kStop, false},
    {kRoleActionShow, kShow, false},
    {kRoleActionSong, kSong, false},
    {kRoleActionTake, kTake, false},
    {kRoleActionPlayer, kPlayerAction, false},
    {kRoleActionSelect, kSelectAction, false},
    {kRoleActionTask, kTaskAction, false},
    {kRoleConditionBool, kVariable, false},
    {kRoleConditionCall, {}, false},
    {kRoleConditionDialog, kDialogSentence, false},
    {kRoleConditionList, kList, false},
    {kRoleConditionObject, kObjectCondition, false},
    {kRoleConditionPlayer, kPlayerObj, false},
    {kRoleConditionPuzzle, kPuzzle, false},
    {kRoleConditionScene, kScenes, false},
    {kRoleConditionSequence, kSequence, false},
    {kRoleConditionPlayerItem, kPlayerObj, false},
    {kRoleConditionDialogItem, kDialogItem, false},
    {kRoleConditionSceneItem, kSceneItem, false},
    {kRoleEventCell, kCellEvent, true},
    {kRoleEventDetach, kObj, true},
    {kRoleEventDoor, kDoorEvent, true},
    {kRoleEventEnterScene, kEnterScene, true},
    {kRoleEventLabel, kLabelEvent, true},
    {kRoleEventSay, kSay, true},
    {kRoleEventSelect, kSelectEvent, true},
    {kRoleEventSong, kSongEvent, true},
    {kRoleEventSwitch, kSwitch, true},
    {kRoleEventUse, kUse, true},
    {kRoleEventUseLabel, kUseLabel, true},
    {kRoleEventLayout, kButton, true},
    {kRoleEventExitScene, kScene, true},
    {kRoleEventClick, kClick, true},
    {kRoleEventDrag, kSceneObjSub, true},
    {kRoleEventDrop, kSceneObj, true},
    {kRoleEventSpot, kSpot, true},
    {kRoleEventInput, kButton, true},
    {kRoleEventWalk, kWalkEvent, true},
    {kRoleEventShow, kDialogChoice, true},
    {kRoleEventRepeat, kDuration, true},
    {kRoleEventPuzzle, kPuzzle, true},
    {kRoleEventEnterDialog, kDialog, true},
    {kRoleEventExitDialog, kDialog, true},
};

// Events the table does not list still carry the event block.
constexpr ROLE_RECORD kEventBlockAlone = {0, {}, true};

// The text of a string value; anything else, or nothing, is "".
SString TextOf(const SJsonItem* item) {
    const SJsonValue* value = SJsonItem::AsValue(item);
    // A number is not converted: a cell saved as 5 gives "", while "5" gives "5".
    if (!value || value->GetType() != SJsonValue::TypeString) return SString();
    return value->GetString();
}

// The node is only read: an absent or ill-typed array gives empty texts.
SString EntryOf(const SJsonObj& node, const ROLE_FIELD& field) {
    const SJsonArray* array = SJsonItem::AsArray(node.Get(field.key));
    return array ? TextOf(array->GetItemAt(field.entry)) : SString();
}

// Writes one field and returns false only when a resolver does.
bool WriteField(SStream& stream, const ROLE_FIELD& field, const SJsonObj& node,
                const PScenarioBoard* scenario, PScenarioCheckHost& host) {
    switch (field.form) {
    case Text:
        // A missing value is still written, as an empty text, so the fields after it keep their
        // place.
        stream.WriteStringZ(TextOf(node.Get(field.key)).GetText());
        return true;
    case Puzzle:
        // The resolver gets the stream itself along with the name, the scenario and the host, and
        // its result becomes the field's result.
        return ResolvePuzzleId(stream, TextOf(node.Get(field.key)).GetText(), scenario, host);
    case Sequence:
        return ResolveSequenceId(stream, TextOf(node.Get(field.key)).GetText(), scenario, host);
    case Flag:
        // The byte is inverted: true is written as 0 and false as 1.
        stream.WriteU8(node.GetBool(field.key) ? 0 : 1);
        return true;
    case Entry:
        // The same output as a text field, but taken from one position of an array.
        stream.WriteStringZ(EntryOf(node, field).GetText());
        return true;
    }
    return true;
}

bool WriteFields(SStream& stream, std::span<const ROLE_FIELD> fields, const SJsonObj& node,
                 const PScenarioBoard* scenario, PScenarioCheckHost& host) {
    // Stops at the first field that fails. What was written before it stays in the stream, so a
    // caller that gets false has a partial record. An empty list succeeds and writes nothing, as
    // for the call condition.
    return std::all_of(fields.begin(), fields.end(), [&](const ROLE_FIELD& field) {
        return WriteField(stream, field, node, scenario, host);
    });
}

} // namespace

// Looks a type up in two steps: the table first, then the rule for events it does not list. The
// result points to static data and needs no release.
const ROLE_RECORD* FindRoleRecord(int type) {
    // The binary search relies on the rows being in ascending type order; a row added out of place
    // could make itself or others impossible to find.
    const auto found = std::lower_bound(
        std::begin(kRecords), std::end(kRecords), type,
        [](const ROLE_RECORD& record, int wanted) { return record.type < wanted; });
    // The search gives the first row not below the wanted type, which may be the end or a higher
    // type, so both are checked.
    if (found != std::end(kRecords) && found->type == type) return found;
    // An unlisted type above kRoleEventCell counts as an event and gets a record with no fields of
    // its own. An unlisted type below it has no record at all.
    return type > kRoleEventCell ? &kEventBlockAlone : nullptr;
}

std::span<const ROLE_RECORD> GetRoleRecords() {
    // Holds only the listed types; the record for unlisted events is reached through
    // FindRoleRecord alone.
    return kRecords;
}

std::span<const ROLE_FIELD> GetEventBlockFields() {
    // The block is kept apart from the records' own field lists, so code that walks a record must
    // add it when eventBlock is set.
    return kEventBlock;
}

// Writes the node's fields in the order its type prescribes. A door event gives scene, door and
// mode, then the thirteen fields of the event block, starting with the propagate byte. An unlisted
// event gives the block alone.
bool CollectRoleBoxStrings(SStream& stream, int type, const SJsonObj& node,
                           const PScenarioBoard* scenario, PScenarioCheckHost& host) {
    const ROLE_RECORD* record = FindRoleRecord(type);
    // A type without a record has nothing to write, and that counts as success, so true does not
    // mean that the stream grew.
    if (!record) return true;
    // The event block is not started once the node's own fields have failed.
    if (!WriteFields(stream, record->fields, node, scenario, host)) return false;
    return !record->eventBlock || WriteFields(stream, kEventBlock, node, scenario, host);
}
