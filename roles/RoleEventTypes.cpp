/*
 * Holds the constant table of the event types, pairing each type id with its saved keys, its
 * summary lines and the keys that name its asset and scene. Event() builds a row and works out the
 * scene key and the scene filter from the first parameter, so the order of a parameter array
 * decides behaviour as well as saving order. RoleParams reaches the rows through FindRoleParamType
 * and reads values by key. Several types share one pair of arrays, so a change to such a pair
 * touches each of them.
 */
#include <array>
#include <string_view>

#include "roles/RoleParamLines.h"
#include "roles/RoleTypes.h"

namespace {

using Params = std::span<const ROLE_PARAM>;
using Lines = std::span<const ROLE_LINE>;
using enum RoleLineKind;

// "IN" is only the text of a new node. There is no fallback, so a saved node whose mode is empty
// loads with it empty.
constexpr ROLE_PARAM kCellParams[] = {Param("scene"), Param("obj"), Param("cell"),
                                      Param("mode", "IN")};
// Mode is a reference line here, so a plain value stands without its label: scene "hall", obj
// "mat" and mode "IN" read as "hall", "mat", "IN".
constexpr ROLE_LINE kCellLines[] = {RefLine("scene", "Scene"), RefLine("obj", "Object"),
                                    LabelledLine("cell", "Cell"), RefLine("mode", "Mode")};
constexpr ROLE_PARAM kObjParams[] = {Param("obj")};
constexpr ROLE_LINE kObjLines[] = {RefLine("obj", "Object")};
constexpr ROLE_PARAM kDoorParams[] = {Param("scene"), Param("door"), Param("mode", "WALK")};
// Mode is labelled here, so a new door event reads "Mode: WALK".
constexpr ROLE_LINE kDoorLines[] = {RefLine("scene", "Scene"), LabelledLine("door", "Door"),
                                    LabelledLine("mode", "Mode")};
constexpr ROLE_PARAM kEnterSceneParams[] = {Param("scene"), Param("mode", "JUMP"), Param("cell")};
constexpr ROLE_LINE kEnterSceneLines[] = {RefLine("scene", "Scene"), LabelledLine("mode", "Mode"),
                                          LabelledLine("cell", "Cell")};
constexpr ROLE_PARAM kLabelParams[] = {Param("scene"), Param("label")};
constexpr ROLE_LINE kLabelLines[] = {RefLine("scene", "Scene"), LabelledLine("label", "Label")};
constexpr ROLE_PARAM kSayParams[] = {Param("dialog"), Param("sentence"), Param("said"),
                                     Param("sub")};
// The lines follow their own order, not the saving order, and read "sentence" twice: once for the
// id and once for the text it names. With sentence "12" the summary has "Sentence: 12" and then
// that sentence's text, if the view finds one. The excerpt also needs the "dialog" key, which
// RoleParams::AppendExcerpt reads by name.
constexpr ROLE_LINE kSayLines[] = {RefLine("dialog", "Dialog"),
                                   SwitchLine("said", "Said", "Already said", "Not said yet"),
                                   LabelledLine("sub", "Sub"), LabelledLine("sentence", "Sentence"),
                                   KindLine("sentence", Excerpt)};
constexpr ROLE_PARAM kSelectParams[] = {Param("scene"), Param("obj"), Param("sub"), Param("mode")};
constexpr ROLE_LINE kSelectLines[] = {RefLine("scene", "Scene"), RefLine("obj", "Object"),
                                      LabelledLine("sub", "Sub"), LabelledLine("mode", "Mode")};
constexpr ROLE_PARAM kSongParams[] = {Param("song")};
constexpr ROLE_LINE kSongLines[] = {RefLine("song", "Song")};
constexpr ROLE_PARAM kSwitchParams[] = {Param("player"), Param("player2")};
constexpr ROLE_LINE kSwitchLines[] = {RefLine("player", "Player"),
                                      LabelledLine("player2", "Previous")};
constexpr ROLE_PARAM kUseParams[] = {Param("obj"), Param("obj2"), Param("sub")};
// Both objects are always labelled, since two bare names would not show which is which.
constexpr ROLE_LINE kUseLines[] = {LabelledLine("obj", "A"), LabelledLine("obj2", "B"),
                                   LabelledLine("sub", "Sub")};
constexpr ROLE_PARAM kUseLabelParams[] = {Param("scene"), Param("obj"), Param("label")};
constexpr ROLE_LINE kUseLabelLines[] = {RefLine("scene", "Scene"), RefLine("obj", "Object"),
                                        LabelledLine("label", "Label")};
// Shared by the layout and input events.
constexpr ROLE_PARAM kButtonParams[] = {Param("button")};
constexpr ROLE_LINE kButtonLines[] = {LabelledLine("button", "Button")};
constexpr ROLE_PARAM kSceneParams[] = {Param("scene")};
constexpr ROLE_LINE kSceneLines[] = {RefLine("scene", "Scene")};
// The numbers need "0" as fallback as well as initial text: the screen line is hidden only when
// all four are exactly "0". If rx stayed empty, the summary would show ", 0  0, 0".
constexpr ROLE_PARAM kClickParams[] = {Param("scene"), Param("rx", "0", "0"), Param("ry", "0", "0"),
                                       Param("rw", "0", "0"), Param("rh", "0", "0")};
// The "rx" key only marks the line. RoleParams::AppendScreen reads rx, ry, rw and rh by fixed
// names, so they must keep these names in the parameter array.
constexpr ROLE_LINE kClickLines[] = {RefLine("scene", "Scene"), KindLine("rx", Screen, "Screen")};
constexpr ROLE_PARAM kDragParams[] = {Param("scene"), Param("obj"), Param("sub")};
constexpr ROLE_LINE kDragLines[] = {RefLine("scene", "Scene"), RefLine("obj", "Object"),
                                    LabelledLine("sub", "Sub")};
constexpr ROLE_PARAM kDropParams[] = {Param("scene"), Param("obj")};
constexpr ROLE_LINE kDropLines[] = {RefLine("scene", "Scene"), RefLine("obj", "Object")};
constexpr ROLE_PARAM kSpotParams[] = {Param("scene"), Param("obj"), Param("spot")};
constexpr ROLE_LINE kSpotLines[] = {RefLine("scene", "Scene"), RefLine("obj", "Object"),
                                    LabelledLine("spot", "Spot")};
constexpr ROLE_PARAM kWalkParams[] = {Param("scene"), Param("obj"), Param("mode", "ENTER")};
constexpr ROLE_LINE kWalkLines[] = {RefLine("scene", "Scene"), RefLine("obj", "Object"),
                                    LabelledLine("mode", "Mode")};
constexpr ROLE_PARAM kShowParams[] = {Param("dialog"), Param("choice")};
// The choice is shown as its id, then looked up as a sentence id of "dialog" for the excerpt.
constexpr ROLE_LINE kShowLines[] = {RefLine("dialog", "Dialog"), LabelledLine("choice", "Choice"),
                                    KindLine("choice", Excerpt)};
// An empty or missing duration loads as "0".
constexpr ROLE_PARAM kRepeatParams[] = {Param("duration", "0", "0")};
constexpr ROLE_LINE kRepeatLines[] = {KindLine("duration", DurationRef, "Duration")};
constexpr ROLE_PARAM kPuzzleParams[] = {Param("puzzle")};
constexpr ROLE_LINE kPuzzleLines[] = {PlainLine("puzzle")};
// Shared by the enter dialog and exit dialog events.
constexpr ROLE_PARAM kDialogParams[] = {Param("dialog")};
constexpr ROLE_LINE kDialogLines[] = {RefLine("dialog", "Dialog")};

// A type whose first parameter is the scene takes the page's scene and has no
// scene filter row.
constexpr ROLE_PARAM_TYPE Event(int id, Params params, Lines lines, const char* asset,
                                const char* assetFallback = nullptr, bool playerFilter = true) {
    // Compares the text, not the pointer. The parameter list must not be empty, since its first
    // element is read; the table is a constant expression, so an empty list would fail to compile.
    const bool scene = std::string_view(params[0].key) == "scene";
    // The scene key and the scene filter exclude each other. A cell event starts with "scene", so
    // it gets that key and no filter; a use event starts with "obj", so it gets a null key and
    // keeps the filter. The scenario key is null for events, so GetScenarioBoxName gives an empty
    // text for them.
    return {id,      params,       lines, asset, assetFallback, scene ? "scene" : nullptr,
            nullptr, playerFilter, !scene};
}

// The fourth argument is the key whose value names the asset, and it need not be the first
// parameter: cell, drag, drop, spot and walk events start with the scene but name "obj". The
// switch event alone drops the player filter and has a second key to fall back on.
constexpr std::array kEventTypes = {
    Event(kRoleEventCell, kCellParams, kCellLines, "obj"),
    Event(kRoleEventDetach, kObjParams, kObjLines, "obj"),
    Event(kRoleEventDoor, kDoorParams, kDoorLines, "scene"),
    Event(kRoleEventEnterScene, kEnterSceneParams, kEnterSceneLines, "scene"),
    Event(kRoleEventLabel, kLabelParams, kLabelLines, "scene"),
    Event(kRoleEventSay, kSayParams, kSayLines, "dialog"),
    Event(kRoleEventSelect, kSelectParams, kSelectLines, "scene"),
    Event(kRoleEventSong, kSongParams, kSongLines, nullptr),
    Event(kRoleEventSwitch, kSwitchParams, kSwitchLines, "player", "player2",
          /*playerFilter=*/false),
    Event(kRoleEventUse, kUseParams, kUseLines, "obj"),
    Event(kRoleEventUseLabel, kUseLabelParams, kUseLabelLines, "scene"),
    Event(kRoleEventLayout, kButtonParams, kButtonLines, nullptr),
    Event(kRoleEventExitScene, kSceneParams, kSceneLines, "scene"),
    Event(kRoleEventClick, kClickParams, kClickLines, "scene"),
    Event(kRoleEventDrag, kDragParams, kDragLines, "obj"),
    Event(kRoleEventDrop, kDropParams, kDropLines, "obj"),
    Event(kRoleEventSpot, kSpotParams, kSpotLines, "obj"),
    Event(kRoleEventInput, kButtonParams, kButtonLines, nullptr),
    Event(kRoleEventWalk, kWalkParams, kWalkLines, "obj"),
    Event(kRoleEventShow, kShowParams, kShowLines, "dialog"),
    Event(kRoleEventRepeat, kRepeatParams, kRepeatLines, nullptr),
    Event(kRoleEventPuzzle, kPuzzleParams, kPuzzleLines, nullptr),
    Event(kRoleEventEnterDialog, kDialogParams, kDialogLines, "dialog"),
    Event(kRoleEventExitDialog, kDialogParams, kDialogLines, "dialog"),
};

} // namespace

std::span<const ROLE_PARAM_TYPE> GetRoleEventParamTypes() {
    // The rows live as long as the program, so callers may keep pointers to them.
    return kEventTypes;
}
