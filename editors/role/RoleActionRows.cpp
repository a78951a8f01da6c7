/*
 * Holds the property rows of the action family as compile-time tables: one ROLE_ROW array per
 * type, and kRows pairing each array with its type id. GetActionRoleRows hands that table out as a
 * span, and FindRoleRows scans it for the type it is given. Rows refer to one another by key text:
 * a filler row names the node parameters that give it its context, and RoleEdits.cpp names the
 * rows to refill after an edit. A key changed here therefore has to be changed in both places,
 * since nothing checks the strings against each other.
 */
#include "editors/role/RoleRowMakers.h"
#include "editors/role/RoleRows.h"
#include "roles/RoleTypes.h"

using namespace rolerows;

namespace {

// The tag bit on top of the create bit; all filler rows of this table carry at least kFillCreate.
constexpr int kTagged = kFillCreate | kFillTags;

// The empty first entry matches the default "" that Choices gives a row when none is passed, so
// the starting value is itself one of the choices.
constexpr const char* kPaths[] = {"", "0", "1", "2", "3", "4", "5", "6", "7"};
constexpr const char* kPopupStyles[] = {"", "QUESTION"};

// The rows from here to kDuration are copied by value into the arrays below, so a change to one
// reaches each type that lists it.
constexpr ROLE_ROW kTaggedScene = Fill(RoleFiller::Scene, "scene", "Scene", kTagged);
constexpr ROLE_ROW kPlainScene = Fill(RoleFiller::Scene, "scene", "Scene", kFillCreate);
// "scene" is the sceneKey: the objects offered depend on the node's scene parameter, so an array
// using this row needs a scene row as well.
constexpr ROLE_ROW kSceneObject = Fill(RoleFiller::Object, "obj", "Object", kFillCreate, "scene");
// Without a sceneKey the row draws on the whole project, even in kPlayer, which also has a scene
// row.
constexpr ROLE_ROW kAnyObject = Fill(RoleFiller::Object, "obj", "Object", kFillCreate);
// The nullptr fills the sceneKey position so that "obj" lands in contextKey: animations follow the
// chosen object, not the scene.
constexpr ROLE_ROW kObjectAnim =
    Fill(RoleFiller::Anim, "anim", "Animation", kFillCreate, nullptr, "obj");
constexpr ROLE_ROW kDirection = Vocabulary("dir", "Direction", RoleVocabulary::Directions);
constexpr ROLE_ROW kDuration = Ranged("duration", "Duration (ms)", "0", 0, kMaxMilliseconds);

// The two frame rows differ in their lower bound: actionFrame accepts -1, startFrame begins at 0.
// Both start out as empty text, which is distinct from frame 0.
constexpr ROLE_ROW kAnim[] = {
    kTaggedScene,
    kSceneObject,
    kObjectAnim,
    kDirection,
    Vocabulary("reverse", "Reverse", RoleVocabulary::ThreeWay),
    Ranged("startFrame", "Start frame", "", 0, 249),
    Ranged("actionFrame", "Action frame", "", -1, 249),
};
constexpr ROLE_ROW kCinematic[] = {
    Fill(RoleFiller::Cinematic, "cinematic", "Cinematic", kFillCreate)};
constexpr ROLE_ROW kDelay[] = {kDuration};
constexpr ROLE_ROW kExamine[] = {
    kAnyObject,
    kObjectAnim,
    kDirection,
    Ranged("scale", "Scale", "75", 0, 100),
    Ranged("opacity", "Opacity", "100", 0, 100),
};
// The key "dir" is a number of degrees here, while kDirection uses the same key for an entry of
// the Directions vocabulary, so its text can only be read together with the node type. It stops at
// 359 because 360 would repeat 0; "angle" does accept 360.
constexpr ROLE_ROW kLight[] = {
    kTaggedScene,
    kSceneObject,
    NameList("visible", "Visible"),
    Ranged("ambient", "Ambient (byte)", "", 0, 255),
    Colour("diffuse", "Diffuse (rgba)"),
    Ranged("angle", "Angle (degree)", "", 0, 360),
    Ranged("dir", "Direction (degree)", "", 0, 359),
    Ranged("dist", "Distance (px)", "", -1, 1000000),
    Ranged("attn", "Attn (%, 0 none)", "", 0, 1000),
};
// The scene row adds kFillBack to the create bit, the only row of this table to do so, which is
// why it is written out instead of using a shared scene row.
constexpr ROLE_ROW kJump[] = {
    Fill(RoleFiller::Scene, "scene", "Scene", kFillCreate | kFillBack),
    Ranged("durationOut", "Fade out (ms)", "0", 0, kMaxMilliseconds),
    Ranged("durationWait", "Pause (ms)", "0", 0, kMaxMilliseconds),
    Ranged("durationIn", "Fade in (ms)", "0", 0, kMaxMilliseconds),
};
// A spot needs both contexts, the scene and the object. The loop count borrows kMaxMilliseconds
// merely as INT_MAX; it is no duration, and -1 is within its range.
constexpr ROLE_ROW kPath[] = {
    kTaggedScene,
    kSceneObject,
    Choices("path", "Path", kPaths),
    Fill(RoleFiller::Spot, "spot", "Spot", kFillCreate, "scene", "obj"),
    Ranged("loop", "Loop count", "", -1, kMaxMilliseconds),
};
constexpr ROLE_ROW kPopup[] = {
    Text("title", "Title"),
    Text("message", "Message"),
    Choices("style", "Type", kPopupStyles),
};
constexpr ROLE_ROW kRole[] = {Fill(RoleFiller::Role, "role", "Role", kFillCreate)};
// Min and max are plain Number rows without bounds, so negative values are accepted and the rows
// do not enforce that min lies below max.
constexpr ROLE_ROW kInterpolate[] = {
    kDuration,
    Number("min", "Min", "0"),
    Number("max", "Max", "100"),
    Ranged("loop", "Loop count", "0", -1, kMaxMilliseconds),
    Ranged("pause", "Loop pause (ms)", "0", 0, kMaxMilliseconds),
    Bool("reverse", "Reverse", "False"),
    Bool("easeIn", "Ease IN", "True"),
    Bool("easeOut", "Ease OUT", "True"),
    Text("variable", "Variable", "value"),
};
constexpr ROLE_ROW kSuccess[] = {Box(RoleFiller::Puzzle, "puzzle", "Puzzle")};
// Both sentence rows take their context from the same dialog, so an edit of "dialog" refills the
// two of them through kActionTalk in RoleEdits.cpp.
constexpr ROLE_ROW kTalk[] = {
    Fill(RoleFiller::Dialog, "dialog", "Dialog", kFillCreate),
    Fill(RoleFiller::Sentence, "sentence", "Sentence (start)", kFillCreate, nullptr, "dialog"),
    Fill(RoleFiller::Sentence, "sentence2", "Sentence (end)", kFillCreate, nullptr, "dialog"),
};
constexpr ROLE_ROW kTimeline[] = {
    kTaggedScene,
    Fill(RoleFiller::Timeline, "timeline", "Timeline", kFillCreate, "scene"),
};
// Mind the suffixes: here "cell2", "px2" and "py2" are the start and the plain keys the
// destination, whereas in kCamera the plain keys are the start and those ending in 2 the
// destination. Swapping them to match would change the meaning of stored parameters.
constexpr ROLE_ROW kWalk[] = {
    kTaggedScene,
    kSceneObject,
    Fill(RoleFiller::Cell, "cell2", "From cell", kFillCreate, "scene", "obj"),
    Number("px2", "From x", ""),
    Number("py2", "From y", ""),
    Fill(RoleFiller::Cell, "cell", "To cell", kFillCreate, "scene", "obj"),
    Number("px", "To x", ""),
    Number("py", "To y", ""),
    kObjectAnim,
    kDirection,
    Bool("straight", "Straight", "False"),
    Ranged("duration", "Straight duration", "0", 0, kMaxMilliseconds),
    Bool("easeIn", "Straight ease IN", "True"),
    Bool("easeOut", "Straight ease OUT", "True"),
};
// Each cell row is tied to the object of its own end, "cell" to "obj" and "cell2" to "obj2", while
// both ends share the one scene.
constexpr ROLE_ROW kCamera[] = {
    kTaggedScene,
    Fill(RoleFiller::Shot, "shot", "From shot", kFillCreate, "scene"),
    Fill(RoleFiller::Object, "obj", "From object", kFillCreate, "scene"),
    Fill(RoleFiller::Cell, "cell", "From cell", kFillCreate, "scene", "obj"),
    Ranged("zoom", "From zoom", "", 100, 400),
    Fill(RoleFiller::Shot, "shot2", "To shot", kFillCreate, "scene"),
    Fill(RoleFiller::Object, "obj2", "To object", kFillCreate, "scene"),
    Fill(RoleFiller::Cell, "cell2", "To cell", kFillCreate, "scene", "obj2"),
    Ranged("zoom2", "To zoom", "", 100, 400),
    Number("dx", "To offset X (px)", "0"),
    Number("dy", "To offset Y (px)", "0"),
    Vocabulary("axis", "Axis", RoleVocabulary::CameraAxes),
    Bool("fadeout", "Fade out", "False"),
    Bool("fadein", "Fade in", "False"),
    kDuration,
    Bool("endless", "Endless", "False"),
};
constexpr ROLE_ROW kStop[] = {
    kAnyObject,
    Fill(RoleFiller::Role, "role", "Role", kFillCreate),
    Bool("camera", "Camera", "False"),
    Bool("dialog", "Dialog", "False"),
    Bool("timeline", "Timeline", "False"),
    Bool("cinematic", "Cinematic", "False"),
    Ranged("song", "Song", "", -1, 3),
};
// Several rows depend on the scene, but "choice" hangs on the dialog alone. The NameList rows
// carry the ThreeWay vocabulary, unlike "visible", which is a plain Bool with the default "True".
constexpr ROLE_ROW kShow[] = {
    Bool("visible", "Visible", "True"),
    kDuration,
    Ranged("brightness", "Brightness", "", 0, 100),
    kPlainScene,
    Vocabulary("layer", "Layer", RoleVocabulary::SceneLayers),
    Fill(RoleFiller::Still, "still", "Still", kFillCreate, "scene"),
    kSceneObject,
    Fill(RoleFiller::Object, "light", "Light", kFillCreate, "scene"),
    Fill(RoleFiller::Label, "label", "Label", kFillCreate, "scene"),
    Fill(RoleFiller::Door, "door", "Door", kFillCreate, "scene"),
    NameList("cursor", "Cursor"),
    NameList("bag", "Bag"),
    NameList("menu", "Menu"),
    NameList("credits", "Credits"),
    Fill(RoleFiller::Dialog, "dialog", "Dialog", kFillCreate),
    Fill(RoleFiller::Sentence, "choice", "Choice", kFillCreate, nullptr, "dialog", /*narrow=*/true),
};
constexpr ROLE_ROW kSong[] = {
    Fill(RoleFiller::Song, "song", "Song", kFillCreate),
    Ranged("channel", "Channel", "0", -1, 3),
    Ranged("volume", "Volume", "100", 0, 100),
    Bool("loop", "Loop", "True"),
    Ranged("crossfade", "Crossfade (ms)", "0", 0, kMaxMilliseconds),
    Bool("last", "Last song", "False"),
};
// The animation row has no contextKey, unlike kObjectAnim, so it is not narrowed by "obj". That
// fits RoleEdits.cpp, where this type has no entry and an edit of the object refills nothing.
constexpr ROLE_ROW kTake[] = {
    Fill(RoleFiller::Player, "player", "Player", kFillCreate | kFillDump),
    Fill(RoleFiller::Object, "obj", "Object", kTagged),
    Bool("silent", "Silent", "False"),
    Fill(RoleFiller::Object, "replace", "Replace", kFillCreate),
    Fill(RoleFiller::Anim, "anim", "Animation", kFillCreate),
    kDirection,
    Ranged("frame", "Action frame", "", -1, 249),
};
constexpr ROLE_ROW kPlayer[] = {
    Fill(RoleFiller::Player, "player", "Player", kFillCreate),
    kPlainScene,
    kAnyObject,
    Bool("switch", "Switch", "False"),
    Bool("empty", "Empty", "False"),
    Fill(RoleFiller::Player, "transfer", "Transfer to", kFillCreate),
};
constexpr ROLE_ROW kSelect[] = {
    Fill(RoleFiller::Player, "player", "Player", kTagged),
    kTaggedScene,
    kSceneObject,
    Fill(RoleFiller::SubObject, "sub", "Sub-object", kFillCreate, nullptr, "obj"),
};
constexpr ROLE_ROW kTask[] = {
    Text("name", "Name"),
    Text("arg", "Arg"),
};

// Each type id may appear once: FindRoleRows returns at the first match, so a second pair with the
// same id would never be reached. An array left out of this list is never shown, and its type gets
// an empty span.
constexpr ROLE_ROWS kRows[] = {
    {kRoleActionAnim, kAnim},         {kRoleActionCinematic, kCinematic},
    {kRoleActionDelay, kDelay},       {kRoleActionExamine, kExamine},
    {kRoleActionLight, kLight},       {kRoleActionJump, kJump},
    {kRoleActionPath, kPath},         {kRoleActionPopup, kPopup},
    {kRoleActionRole, kRole},         {kRoleActionInterpolate, kInterpolate},
    {kRoleActionSuccess, kSuccess},   {kRoleActionTalk, kTalk},
    {kRoleActionTimeline, kTimeline}, {kRoleActionWalk, kWalk},
    {kRoleActionCamera, kCamera},     {kRoleActionStop, kStop},
    {kRoleActionShow, kShow},         {kRoleActionSong, kSong},
    {kRoleActionTake, kTake},         {kRoleActionPlayer, kPlayer},
    {kRoleActionSelect, kSelect},     {kRoleActionTask, kTask},
};

} // namespace

std::span<const ROLE_ROWS> GetActionRoleRows() {
    return kRows;
}
