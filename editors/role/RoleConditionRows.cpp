/*
 * Holds the property rows of the condition family, built like the other families: an array per
 * type, gathered in kRows and handed out by GetConditionRoleRows for FindRoleRows to scan. Most
 * rows read the parameter of their key, but those of the value list read numbered list entries
 * instead. The keys must match those in RoleEdits.cpp, which decides how an edited text is
 * converted and which rows are refilled.
 */
#include "editors/role/RoleRowMakers.h"
#include "editors/role/RoleRows.h"
#include "roles/RoleTypes.h"

using namespace rolerows;

namespace {

constexpr int kTagged = kFillCreate | kFillTags;

constexpr ROLE_ROW kBool[] = {Text("variable", "Variable")};
constexpr ROLE_ROW kDialog[] = {
    Fill(RoleFiller::Dialog, "dialog", "Dialog", kTagged),
    Fill(RoleFiller::Sentence, "sentence", "Sentence", kTagged, nullptr, "dialog"),
};
// The last argument of From is the zero-based index into the list, one less than the number in the
// key: "value1" reads entry 0 and "value4" entry 3. The order of the rows on the sheet does not
// affect which entry they read.
constexpr ROLE_ROW kList[] = {
    From(Text("value1", "Value 1", "0"), RoleRowSource::ListValue, 0),
    From(Text("value2", "Value 2", "1"), RoleRowSource::ListValue, 1),
    From(Text("value3", "Value 3", "2"), RoleRowSource::ListValue, 2),
    From(Text("value4", "Value 4", "3"), RoleRowSource::ListValue, 3),
    Text("variable", "Variable"),
};
// The cell depends on scene and object together, the animation on the object alone. The frame
// accepts -1 as well as 0 to 249.
constexpr ROLE_ROW kObject[] = {
    Fill(RoleFiller::Scene, "scene", "Scene", kFillCreate),
    Fill(RoleFiller::Object, "obj", "Object", kFillCreate, "scene"),
    Fill(RoleFiller::Anim, "anim", "Animation", kFillCreate, nullptr, "obj"),
    Vocabulary("dir", "Direction", RoleVocabulary::Directions),
    Ranged("frame", "Frame", "", -1, 249),
    Fill(RoleFiller::Cell, "cell", "Cell", kFillCreate, "scene", "obj"),
    Vocabulary("flag", "Flag", RoleVocabulary::FlagNumbers),
    Text("sticker", "Sticker"),
    Vocabulary("visible", "Visible", RoleVocabulary::ThreeWay),
};
constexpr ROLE_ROW kPlayer[] = {
    Fill(RoleFiller::Player, "player", "Player", kTagged),
    Fill(RoleFiller::Object, "obj", "Object", kTagged),
};
constexpr ROLE_ROW kPuzzle[] = {Box(RoleFiller::Puzzle, "puzzle", "Puzzle")};
constexpr ROLE_ROW kScene[] = {
    Fill(RoleFiller::Scene, "scene", "Scene", kTagged),
    Fill(RoleFiller::Scene, "scene2", "Previous scene", kTagged),
};
constexpr ROLE_ROW kSequence[] = {Box(RoleFiller::Sequence, "sequence", "Sequence")};
// The object row is the only one in this table with kFillNone and kFillAny, so its list can hold
// more than real objects.
constexpr ROLE_ROW kPlayerItem[] = {
    Fill(RoleFiller::Player, "player", "Player", kFillCreate | kFillDump),
    Fill(RoleFiller::Object, "obj", "Object", kFillCreate | kFillNone | kFillTags | kFillAny),
};
constexpr ROLE_ROW kDialogItem[] = {
    Fill(RoleFiller::Dialog, "dialog", "Dialog", kFillCreate),
    Fill(RoleFiller::Sentence, "choice", "Choice", kFillCreate, nullptr, "dialog", /*narrow=*/true),
    Fill(RoleFiller::Sentence, "said", "Said", kFillCreate, nullptr, "dialog"),
};
constexpr ROLE_ROW kSceneItem[] = {
    Fill(RoleFiller::Scene, "scene", "Scene", kFillCreate),
    Fill(RoleFiller::Still, "still", "Still", kFillCreate, "scene"),
    Fill(RoleFiller::Object, "obj", "Object", kFillCreate, "scene"),
    Fill(RoleFiller::Label, "label", "Label", kFillCreate, "scene"),
    Fill(RoleFiller::Door, "door", "Door", kFillCreate, "scene"),
};

// Ids must be unique, because the lookup stops at the first pair that matches.
constexpr ROLE_ROWS kRows[] = {
    {kRoleConditionBool, kBool},
    {kRoleConditionDialog, kDialog},
    {kRoleConditionList, kList},
    {kRoleConditionObject, kObject},
    {kRoleConditionPlayer, kPlayer},
    {kRoleConditionPuzzle, kPuzzle},
    {kRoleConditionScene, kScene},
    {kRoleConditionSequence, kSequence},
    {kRoleConditionPlayerItem, kPlayerItem},
    {kRoleConditionDialogItem, kDialogItem},
    {kRoleConditionSceneItem, kSceneItem},
};

} // namespace

std::span<const ROLE_ROWS> GetConditionRoleRows() {
    return kRows;
}
