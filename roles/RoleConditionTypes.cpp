/*
 * Holds the constant table that tells RoleParams how to handle each condition type: which keys it
 * loads and saves, which lines its summary shows, and which keys name its asset, scene and
 * scenario box. Parameter arrays and line arrays are paired in one row per type id, and
 * FindRoleParamType searches the rows. A line finds its value by key text, so a key missing from
 * the paired parameter array reads as empty and its line shows nothing.
 */
#include <array>

#include "roles/RoleParamLines.h"
#include "roles/RoleTypes.h"

namespace {

using Params = std::span<const ROLE_PARAM>;
using Lines = std::span<const ROLE_LINE>;

// Shared by the bool and list conditions, so a key added here appears in both.
constexpr ROLE_PARAM kVariableParams[] = {Param("variable")};
constexpr ROLE_LINE kVariableLines[] = {PlainLine("variable")};
constexpr ROLE_PARAM kDialogParams[] = {Param("dialog"), Param("sentence")};
constexpr ROLE_LINE kDialogLines[] = {RefLine("dialog", "Dialog"),
                                      LabelledLine("sentence", "Sentence")};
// The order here is the order RoleParams::Save writes the keys; the summary takes its order from
// the lines array instead.
constexpr ROLE_PARAM kObjectParams[] = {Param("scene"), Param("obj"),     Param("anim"),
                                        Param("dir"),   Param("frame"),   Param("cell"),
                                        Param("flag"),  Param("sticker"), Param("visible")};
// With obj "cup", visible "1" and the rest empty, the summary is "cup", then "Show". Visible "0"
// gives "Hide", and an empty visible gives no line.
constexpr ROLE_LINE kObjectLines[] = {RefLine("scene", "Scene"),
                                      RefLine("obj", "Object"),
                                      LabelledLine("anim", "Anim"),
                                      LabelledLine("dir", "Dir"),
                                      LabelledLine("frame", "Frame"),
                                      LabelledLine("cell", "Cell"),
                                      LabelledLine("flag", "Flag"),
                                      LabelledLine("sticker", "Sticker"),
                                      SwitchLine("visible", "Visible", "Show", "Hide")};
// Shared by the player and player item conditions, whose rows differ only in the type id.
constexpr ROLE_PARAM kPlayerParams[] = {Param("player"), Param("obj")};
constexpr ROLE_LINE kPlayerLines[] = {RefLine("player", "Player"), RefLine("obj", "Object")};
constexpr ROLE_PARAM kPuzzleParams[] = {Param("puzzle")};
constexpr ROLE_LINE kPuzzleLines[] = {PlainLine("puzzle")};
constexpr ROLE_PARAM kSceneParams[] = {Param("scene"), Param("scene2")};
// The second scene is labelled even for a plain value, which tells it apart from the first, shown
// bare.
constexpr ROLE_LINE kSceneLines[] = {RefLine("scene", "Scene"), LabelledLine("scene2", "Prev")};
constexpr ROLE_PARAM kSequenceParams[] = {Param("sequence")};
constexpr ROLE_LINE kSequenceLines[] = {PlainLine("sequence")};
constexpr ROLE_PARAM kDialogItemParams[] = {Param("dialog"), Param("choice"), Param("said")};
constexpr ROLE_LINE kDialogItemLines[] = {
    RefLine("dialog", "Dialog"), LabelledLine("choice", "Choice"), LabelledLine("said", "Said")};
constexpr ROLE_PARAM kSceneItemParams[] = {Param("scene"), Param("still"), Param("obj"),
                                           Param("label"), Param("door")};
constexpr ROLE_LINE kSceneItemLines[] = {RefLine("scene", "Scene"), LabelledLine("still", "Still"),
                                         RefLine("obj", "Object"), LabelledLine("label", "Label"),
                                         LabelledLine("door", "Door")};

constexpr ROLE_PARAM_TYPE Condition(int id, Params params, Lines lines, const char* asset = nullptr,
                                    const char* assetFallback = nullptr,
                                    const char* scene = nullptr, const char* scenario = nullptr) {
    // The braces fill ROLE_PARAM_TYPE in member order. The four keys have the same pointer type,
    // so swapping members there would still compile and mix them up here. Conditions get true for
    // both filters, the same answer RoleParams gives for a type without a row.
    return {id, params, lines, asset, assetFallback, scene, scenario, true, true};
}

// The list's "values" and the call's script are read by their own classes.
constexpr std::array kConditionTypes = {
    Condition(kRoleConditionBool, kVariableParams, kVariableLines),
    Condition(kRoleConditionCall, {}, {}),
    Condition(kRoleConditionDialog, kDialogParams, kDialogLines, "dialog"),
    Condition(kRoleConditionList, kVariableParams, kVariableLines),
    Condition(kRoleConditionObject, kObjectParams, kObjectLines, "obj", nullptr, "scene"),
    Condition(kRoleConditionPlayer, kPlayerParams, kPlayerLines, "player", "obj"),
    Condition(kRoleConditionPuzzle, kPuzzleParams, kPuzzleLines, nullptr, nullptr, nullptr,
              "puzzle"),
    Condition(kRoleConditionScene, kSceneParams, kSceneLines, "scene", "scene2"),
    Condition(kRoleConditionSequence, kSequenceParams, kSequenceLines, nullptr, nullptr, nullptr,
              "sequence"),
    Condition(kRoleConditionPlayerItem, kPlayerParams, kPlayerLines, "player", "obj"),
    Condition(kRoleConditionDialogItem, kDialogItemParams, kDialogItemLines, "dialog"),
    Condition(kRoleConditionSceneItem, kSceneItemParams, kSceneItemLines, "scene", nullptr,
              "scene"),
};

} // namespace

std::span<const ROLE_PARAM_TYPE> GetRoleConditionParamTypes() {
    // The span points into a table with static storage, so the row pointers that RoleParams keeps
    // stay valid.
    return kConditionTypes;
}
