/*
 * Holds the property rows of the event family: one array per type, paired with the type ids in
 * kRows and handed out as a span by GetEventRoleRows for FindRoleRows to scan. Filler rows name
 * other keys of the same node as their context, and RoleEdits.cpp names the rows to refill after
 * an edit. Renaming a key means renaming it in those references too.
 */
#include "editors/role/RoleRowMakers.h"
#include "editors/role/RoleRows.h"
#include "roles/RoleTypes.h"

using namespace rolerows;

namespace {

constexpr int kTagged = kFillCreate | kFillTags;

// Each list begins with an empty entry, so a mode or button can be left unset. A default passed to
// Choices has to be spelled exactly as in its list to be one of the choices.
constexpr const char* kCellModes[] = {"", "IN", "OUT"};
constexpr const char* kDoorModes[] = {"", "WALK", "SKIP"};
constexpr const char* kEnterModes[] = {"", "JUMP", "LOAD", "SWITCH", "WALK"};
constexpr const char* kSelectModes[] = {"", "USER", "CALL"};
constexpr const char* kLayoutButtons[] = {"", "1", "2", "3", "4", "5", "6", "7", "8"};
constexpr const char* kInputButtons[] = {"", "MAIN", "ALT"};
constexpr const char* kWalkModes[] = {"", "ENTER", "EXIT"};

// Shared rows, copied by value into the arrays. Unlike the shared object rows of the action table,
// these carry the tag bit.
constexpr ROLE_ROW kScene = Fill(RoleFiller::Scene, "scene", "Scene", kTagged);
constexpr ROLE_ROW kSceneObject = Fill(RoleFiller::Object, "obj", "Object", kTagged, "scene");
constexpr ROLE_ROW kAnyObject = Fill(RoleFiller::Object, "obj", "Object", kTagged);

constexpr ROLE_ROW kCell[] = {
    kScene,
    kSceneObject,
    Fill(RoleFiller::Cell, "cell", "Cell", kFillCreate, "scene", "obj", /*narrow=*/true),
    Choices("mode", "Mode", kCellModes, "IN"),
};
constexpr ROLE_ROW kDetach[] = {kAnyObject};
constexpr ROLE_ROW kDoor[] = {
    kScene,
    Fill(RoleFiller::Door, "door", "Door", kTagged, "scene"),
    Choices("mode", "Mode", kDoorModes, "WALK"),
};
// The cell has a scene but no object as context, since this type has no object row.
constexpr ROLE_ROW kEnterScene[] = {
    kScene,
    Choices("mode", "Mode", kEnterModes, "JUMP"),
    Fill(RoleFiller::Cell, "cell", "Cell", kFillCreate, "scene"),
};
constexpr ROLE_ROW kLabel[] = {
    kScene,
    Fill(RoleFiller::Label, "label", "Label", kTagged, "scene"),
};
// "sub" is a number from 0 to 255 here, not the sub-object filler that uses the same key in
// kSelect, kUse and kDrag.
constexpr ROLE_ROW kSay[] = {
    Fill(RoleFiller::Dialog, "dialog", "Dialog", kFillCreate),
    Fill(RoleFiller::Sentence, "sentence", "Sentence", kTagged, nullptr, "dialog"),
    Vocabulary("said", "Said", RoleVocabulary::ThreeWay),
    Ranged("sub", "Sub-choice", "", 0, 255),
};
constexpr ROLE_ROW kSelect[] = {
    kScene,
    kSceneObject,
    Fill(RoleFiller::SubObject, "sub", "Sub-object", kFillCreate, nullptr, "obj"),
    Choices("mode", "Mode", kSelectModes),
};
constexpr ROLE_ROW kSong[] = {Fill(RoleFiller::Song, "song", "Song", kFillCreate)};
constexpr ROLE_ROW kSwitch[] = {
    Fill(RoleFiller::Player, "player", "Player", kTagged),
    Fill(RoleFiller::Player, "player2", "Previous player", kTagged),
};
// The sub-object follows "obj2", not "obj", and so must the refresh entry in RoleEdits.cpp.
constexpr ROLE_ROW kUse[] = {
    Fill(RoleFiller::Object, "obj", "Object A", kTagged),
    Fill(RoleFiller::Object, "obj2", "Object B", kTagged),
    Fill(RoleFiller::SubObject, "sub", "Sub-object B", kFillCreate, nullptr, "obj2"),
};
// The object comes from the whole project; only the label is tied to the scene, which is why an
// edit of the scene refills the label alone.
constexpr ROLE_ROW kUseLabel[] = {
    kScene,
    kAnyObject,
    Fill(RoleFiller::Label, "label", "Label", kFillCreate, "scene"),
};
constexpr ROLE_ROW kLayout[] = {Choices("button", "Button", kLayoutButtons)};
constexpr ROLE_ROW kExitScene[] = {kScene};
// The rectangle rows are unbounded Numbers, so negative positions, and negative sizes too, can be
// entered.
constexpr ROLE_ROW kClick[] = {
    kScene,
    Number("rx", "X", "0"),
    Number("ry", "Y", "0"),
    Number("rw", "Width", "0"),
    Number("rh", "Height", "0"),
};
// The scene row limits neither of the others: the object has no sceneKey and the sub-object
// depends on the object.
constexpr ROLE_ROW kDrag[] = {
    kScene,
    kAnyObject,
    Fill(RoleFiller::SubObject, "sub", "Sub-object", kFillCreate, nullptr, "obj"),
};
constexpr ROLE_ROW kDrop[] = {kScene, kAnyObject};
constexpr ROLE_ROW kSpot[] = {
    kScene,
    kSceneObject,
    Fill(RoleFiller::Spot, "spot", "Spot", kFillCreate, "scene", "obj"),
};
constexpr ROLE_ROW kInput[] = {Choices("button", "Button", kInputButtons)};
constexpr ROLE_ROW kWalk[] = {
    kScene,
    kSceneObject,
    Choices("mode", "Mode", kWalkModes, "ENTER"),
};
// The choice is a sentence of the dialog, so it is stored as the number before the ':' of the
// entry picked.
constexpr ROLE_ROW kShow[] = {
    Fill(RoleFiller::Dialog, "dialog", "Dialog", kFillCreate),
    Fill(RoleFiller::Sentence, "choice", "Choice", kTagged, nullptr, "dialog", /*narrow=*/true),
};
constexpr ROLE_ROW kRepeat[] = {
    Ranged("duration", "Duration (ms)", "0", 0, kMaxMilliseconds),
};
constexpr ROLE_ROW kPuzzle[] = {Box(RoleFiller::Puzzle, "puzzle", "Puzzle")};
constexpr ROLE_ROW kDialog[] = {Fill(RoleFiller::Dialog, "dialog", "Dialog", kTagged)};

// Two types may share an array, as both dialog events do with kDialog, but a type id may appear
// only once because the lookup takes the first match.
constexpr ROLE_ROWS kRows[] = {
    {kRoleEventCell, kCell},           {kRoleEventDetach, kDetach},
    {kRoleEventDoor, kDoor},           {kRoleEventEnterScene, kEnterScene},
    {kRoleEventLabel, kLabel},         {kRoleEventSay, kSay},
    {kRoleEventSelect, kSelect},       {kRoleEventSong, kSong},
    {kRoleEventSwitch, kSwitch},       {kRoleEventUse, kUse},
    {kRoleEventUseLabel, kUseLabel},   {kRoleEventLayout, kLayout},
    {kRoleEventExitScene, kExitScene}, {kRoleEventClick, kClick},
    {kRoleEventDrag, kDrag},           {kRoleEventDrop, kDrop},
    {kRoleEventSpot, kSpot},           {kRoleEventInput, kInput},
    {kRoleEventWalk, kWalk},           {kRoleEventShow, kShow},
    {kRoleEventRepeat, kRepeat},       {kRoleEventPuzzle, kPuzzle},
    {kRoleEventEnterDialog, kDialog},  {kRoleEventExitDialog, kDialog},
};

} // namespace

std::span<const ROLE_ROWS> GetEventRoleRows() {
    return kRows;
}
