/*
 * Holds, as tables built at compile time, the parameters of each role action and the text lines
 * that present them. An action has a ROLE_PARAM list with keys and starting values, and a
 * ROLE_LINE list with labels; the two are tied by key alone, so a renamed key must change in both.
 * Action joins the lists with an id and the keys of the parameters that play a special part, such
 * as the asset or the scene. GetRoleActionParamTypes hands out the finished rows, which never
 * change while the program runs.
 */
#include <array>

#include "roles/RoleParamLines.h"
#include "roles/RoleTypes.h"

namespace {

using Params = std::span<const ROLE_PARAM>;
using Lines = std::span<const ROLE_LINE>;
using enum RoleLineKind;

// Numbers that load as "0" when missing, whatever a new node holds.
constexpr ROLE_PARAM Number(const char* key, const char* initial = "0") {
    // The second argument of Param is what a new node holds and the third is what a missing key
    // loads as. Number("scale", "75") therefore starts a new node at 75, yet a saved node without
    // the key loads 0.
    return Param(key, initial, "0");
}

// Values are texts, flags included: a flag's starting value is spelled "True" or "False", as
// reverse shows here, and not given as a bool.
constexpr ROLE_PARAM kAnimParams[] = {Param("scene"),
                                      Param("obj"),
                                      Param("anim"),
                                      Param("dir"),
                                      Param("reverse", "False"),
                                      Param("startFrame"),
                                      Param("actionFrame")};
// A switch line takes one text for each state, the one for "True" first: reverse reads "Backward"
// when set and "Forward" when not.
constexpr ROLE_LINE kAnimLines[] = {RefLine("scene", "Scene"),
                                    RefLine("obj", "Object"),
                                    LabelledLine("anim", "Anim"),
                                    RefLine("dir", "Dir"),
                                    SwitchLine("reverse", "Reverse", "Backward", "Forward"),
                                    LabelledLine("startFrame", "Start"),
                                    LabelledLine("actionFrame", "Action")};
constexpr ROLE_PARAM kCinematicParams[] = {Param("cinematic")};
constexpr ROLE_LINE kCinematicLines[] = {RefLine("cinematic", "Cinematic")};
constexpr ROLE_PARAM kDelayParams[] = {Number("duration")};
constexpr ROLE_LINE kDelayLines[] = {KindLine("duration", DurationRef, "Duration")};
constexpr ROLE_PARAM kExamineParams[] = {Param("obj"), Param("anim"), Param("dir"),
                                         Number("scale", "75"), Number("opacity", "100")};
constexpr ROLE_LINE kExamineLines[] = {RefLine("obj", "Object"), LabelledLine("anim", "Anim"),
                                       RefLine("dir", "Dir"), LabelledLine("scale", "Scale"),
                                       LabelledLine("opacity", "Opacity")};
// Only visible is given a starting value, so a new node begins as one that shows the light.
constexpr ROLE_PARAM kLightParams[] = {Param("scene"),   Param("obj"),     Param("visible", "True"),
                                       Param("ambient"), Param("diffuse"), Param("angle"),
                                       Param("dir"),     Param("dist"),    Param("attn")};
constexpr ROLE_LINE kLightLines[] = {RefLine("scene", "Scene"),
                                     RefLine("obj", "Object"),
                                     SwitchLine("visible", "Visible", "Show", "Hide"),
                                     RefLine("ambient", "Ambient"),
                                     RefLine("diffuse", "Diffuse"),
                                     RefLine("angle", "Angle"),
                                     RefLine("dir", "Dir"),
                                     RefLine("dist", "Dist"),
                                     RefLine("attn", "Attn")};
// The three durations are separate keys, and as each is made by Number, any of them missing from a
// saved node loads as 0 on its own.
constexpr ROLE_PARAM kJumpParams[] = {Param("scene"), Number("durationOut"), Number("durationWait"),
                                      Number("durationIn")};
constexpr ROLE_LINE kJumpLines[] = {RefLine("scene", "Scene"),
                                    KindLine("durationOut", DurationRef, "DurationOut"),
                                    KindLine("durationWait", DurationRef, "DurationWait"),
                                    KindLine("durationIn", DurationRef, "DurationIn")};
// An empty loop and a missing one are different cases: a new node holds an empty text, while a
// saved node without the key loads "-1". Number would not do here, since its value for a missing
// key is "0".
constexpr ROLE_PARAM kPathParams[] = {Param("scene"), Param("obj"), Param("path"), Param("spot"),
                                      Param("loop", "", "-1")};
constexpr ROLE_LINE kPathLines[] = {RefLine("scene", "Scene"), RefLine("obj", "Object"),
                                    LabelledLine("path", "Path"), LabelledLine("spot", "Spot"),
                                    LabelledLine("loop", "Loop")};
constexpr ROLE_PARAM kPopupParams[] = {Param("title"), Param("message"), Param("style")};
// The key is "style" although the label reads "Type". The label can be reworded freely, but the
// key must stay the same as in the parameter list.
constexpr ROLE_LINE kPopupLines[] = {KindLine("title", Abbreviated, "Title"),
                                     KindLine("message", Abbreviated, "Message"),
                                     RefLine("style", "Type")};
constexpr ROLE_PARAM kRoleParams[] = {Param("role")};
constexpr ROLE_LINE kRoleLines[] = {RefLine("role", "Role")};
// Only duration goes through Number. The "0" given to min, loop and pause is just the starting
// value of a new node, so it says nothing about a missing key. The variable starts with the text
// "value", not empty.
constexpr ROLE_PARAM kInterpolateParams[] = {
    Number("duration"),      Param("min", "0"),        Param("max", "100"),
    Param("loop", "0"),      Param("pause", "0"),      Param("reverse", "False"),
    Param("easeIn", "True"), Param("easeOut", "True"), Param("variable", "value")};
// The two times use different kinds, DurationNever for duration and DurationAlways for pause,
// where delay, jump, walk, camera and song use DurationRef. A line copied from one of those tables
// would bring the wrong kind along. The duration and variable lines pass no label.
constexpr ROLE_LINE kInterpolateLines[] = {KindLine("duration", DurationNever),
                                           LabelledLine("min", "Min"),
                                           LabelledLine("max", "Max"),
                                           LabelledLine("loop", "Loop"),
                                           KindLine("pause", DurationAlways, "Pause"),
                                           FlagLine("reverse", "Reverse"),
                                           FlagLine("easeIn", "Ease IN"),
                                           FlagLine("easeOut", "Ease OUT"),
                                           PlainLine("variable")};
constexpr ROLE_PARAM kSuccessParams[] = {Param("puzzle")};
constexpr ROLE_LINE kSuccessLines[] = {PlainLine("puzzle")};
constexpr ROLE_PARAM kTalkParams[] = {Param("dialog"), Param("sentence"), Param("sentence2")};
// Each sentence key has two lines, a labelled one and, right after it, an Excerpt line without a
// label. The pairs must stay together, or an excerpt would follow the wrong sentence. Three
// parameters thus give five lines, so the two lists cannot be matched by position.
constexpr ROLE_LINE kTalkLines[] = {RefLine("dialog", "Dialog"), LabelledLine("sentence", "From"),
                                    KindLine("sentence", Excerpt), LabelledLine("sentence2", "To"),
                                    KindLine("sentence2", Excerpt)};
constexpr ROLE_PARAM kTimelineParams[] = {Param("scene"), Param("timeline")};
constexpr ROLE_LINE kTimelineLines[] = {RefLine("scene", "Scene"),
                                        LabelledLine("timeline", "Timeline")};
// The plain keys cell, px and py are where the walk ends, and those with a 2 are where it starts,
// as the labels in kWalkLines show. The camera's keys work the other way round, so take care when
// moving code between the two.
constexpr ROLE_PARAM kWalkParams[] = {Param("scene"),
                                      Param("obj"),
                                      Param("cell"),
                                      Param("px"),
                                      Param("py"),
                                      Param("cell2"),
                                      Param("px2"),
                                      Param("py2"),
                                      Param("anim"),
                                      Param("dir"),
                                      Param("straight", "False"),
                                      Number("duration"),
                                      Param("easeIn", "True"),
                                      Param("easeOut", "True")};
// The start is listed before the destination, although the parameters hold them in the opposite
// order; key lookup makes this possible. The Gate line for straight stands directly before
// duration and the two ease flags, so a line added between them would come under what follows the
// gate.
constexpr ROLE_LINE kWalkLines[] = {RefLine("scene", "Scene"),
                                    RefLine("obj", "Object"),
                                    LabelledLine("cell2", "From cell"),
                                    LabelledLine("px2", "From x"),
                                    LabelledLine("py2", "From y"),
                                    LabelledLine("cell", "To cell"),
                                    LabelledLine("px", "To x"),
                                    LabelledLine("py", "To y"),
                                    LabelledLine("anim", "Anim"),
                                    RefLine("dir", "Dir"),
                                    KindLine("straight", Gate, "Straight"),
                                    KindLine("duration", DurationRef, "Duration"),
                                    FlagLine("easeIn", "Ease IN"),
                                    FlagLine("easeOut", "Ease OUT")};
// Here the plain keys shot, obj, cell and zoom are the "From" side and those with a 2 the "To"
// side, the reverse of the walk's cell and cell2. The offsets dx and dy come as a pair, and each
// loads as 0 when missing.
constexpr ROLE_PARAM kCameraParams[] = {Param("scene"),
                                        Param("shot"),
                                        Param("obj"),
                                        Param("cell"),
                                        Param("zoom"),
                                        Param("shot2"),
                                        Param("obj2"),
                                        Param("cell2"),
                                        Param("zoom2"),
                                        Number("dx"),
                                        Number("dy"),
                                        Param("axis"),
                                        Param("fadeout", "False"),
                                        Param("fadein", "False"),
                                        Number("duration"),
                                        Param("endless", "False")};
// Sixteen parameters give fifteen lines: dy has no line under its own key, and the one offset line
// is keyed to dx with the kind CameraOffset. Whoever looks for a parameter's line must allow for
// there being none.
constexpr ROLE_LINE kCameraLines[] = {
    RefLine("scene", "Scene"),          LabelledLine("shot", "From shot"),
    LabelledLine("obj", "From object"), LabelledLine("cell", "From cell"),
    LabelledLine("zoom", "From zoom"),  LabelledLine("shot2", "To shot"),
    LabelledLine("obj2", "To object"),  LabelledLine("cell2", "To cell"),
    LabelledLine("zoom2", "To zoom"),   KindLine("dx", CameraOffset, "To offset"),
    LabelledLine("axis", "Axis"),       FlagLine("fadeout", "FO"),
    FlagLine("fadein", "FI"),           KindLine("duration", DurationRef, "Duration"),
    FlagLine("endless", "Endless")};
// The four flags start as "False", so a new node asks to stop none of them until one is set.
constexpr ROLE_PARAM kStopParams[] = {Param("obj"),
                                      Param("role"),
                                      Param("camera", "False"),
                                      Param("dialog", "False"),
                                      Param("timeline", "False"),
                                      Param("cinematic", "False"),
                                      Param("song")};
// The song key is labelled "Channel" here, while in kSongLines the same key is labelled "Song" and
// the channel has a key of its own. A label must therefore be looked up in the action's own list,
// not by key across actions.
constexpr ROLE_LINE kStopLines[] = {
    RefLine("obj", "Object"),         RefLine("role", "Role"),
    FlagLine("camera", "Camera"),     FlagLine("dialog", "Dialog"),
    FlagLine("timeline", "Timeline"), FlagLine("cinematic", "Cinematic"),
    LabelledLine("song", "Channel")};
// One action covers many targets, each under its own key, with visible and duration common to
// them. visible starts as "True", whereas cursor, bag, menu and credits are given no starting
// value, so a new node does not name a state for those.
constexpr ROLE_PARAM kShowParams[] = {Param("visible", "True"),
                                      Number("duration"),
                                      Param("brightness"),
                                      Param("scene"),
                                      Param("layer"),
                                      Param("still"),
                                      Param("obj"),
                                      Param("light"),
                                      Param("label"),
                                      Param("door"),
                                      Param("cursor"),
                                      Param("bag"),
                                      Param("menu"),
                                      Param("credits"),
                                      Param("dialog"),
                                      Param("choice")};
// The four switches after door carry their target in both texts, such as "Open menu" and "Close
// menu", so they read clearly beside the general "Show" or "Hide" of visible. The choice key has
// two lines, its Excerpt line directly after the labelled one, which makes seventeen lines for
// sixteen parameters.
constexpr ROLE_LINE kShowLines[] = {
    SwitchLine("visible", "Visible", "Show", "Hide"),
    KindLine("duration", DurationAlways, "Duration"),
    LabelledLine("brightness", "Brightness"),
    RefLine("scene", "Scene"),
    LabelledLine("layer", "Layer"),
    LabelledLine("still", "Still"),
    RefLine("obj", "Object"),
    RefLine("light", "Light"),
    LabelledLine("label", "Label"),
    LabelledLine("door", "Door"),
    SwitchLine("cursor", "Cursor", "Show cursor", "Hide cursor"),
    SwitchLine("bag", "Bag", "Show bag", "Hide bag"),
    SwitchLine("menu", "Menu", "Open menu", "Close menu"),
    SwitchLine("credits", "Credits", "Open credits", "Close credits"),
    RefLine("dialog", "Dialog"),
    LabelledLine("choice", "Choice"),
    KindLine("choice", Excerpt)};
// A new node starts at volume 100, but a saved node without the key loads 0, so the volume has to
// be written even when it is left at its starting value.
constexpr ROLE_PARAM kSongParams[] = {Param("song"),           Number("channel"),
                                      Number("volume", "100"), Param("loop", "True"),
                                      Number("crossfade"),     Param("last", "False")};
constexpr ROLE_LINE kSongLines[] = {LabelledLine("song", "Song"),
                                    LabelledLine("channel", "Channel"),
                                    LabelledLine("volume", "Volume"),
                                    FlagLine("loop", "Loop"),
                                    KindLine("crossfade", DurationRef, "Crossfade"),
                                    FlagLine("last", "Reuse last song")};
constexpr ROLE_PARAM kTakeParams[] = {Param("player"),  Param("obj"),  Param("silent", "False"),
                                      Param("replace"), Param("anim"), Param("dir"),
                                      Param("frame")};
constexpr ROLE_LINE kTakeLines[] = {
    RefLine("player", "Player"),        RefLine("obj", "Object"),     FlagLine("silent", "Silent"),
    LabelledLine("replace", "Replace"), LabelledLine("anim", "Anim"), RefLine("dir", "Dir"),
    LabelledLine("frame", "Frame")};
// The switch and empty flags start as "False", so a new node requests neither until it is set.
constexpr ROLE_PARAM kPlayerParams[] = {
    Param("player"),          Param("scene"),          Param("obj"),
    Param("switch", "False"), Param("empty", "False"), Param("transfer")};
constexpr ROLE_LINE kPlayerLines[] = {
    RefLine("player", "Player"), RefLine("scene", "Scene"),
    RefLine("obj", "Object"),    FlagLine("switch", "Switch"),
    FlagLine("empty", "Empty"),  LabelledLine("transfer", "Transfer to")};
constexpr ROLE_PARAM kSelectParams[] = {Param("player"), Param("scene"), Param("obj"),
                                        Param("sub")};
constexpr ROLE_LINE kSelectLines[] = {RefLine("player", "Player"), RefLine("scene", "Scene"),
                                      RefLine("obj", "Object"), LabelledLine("sub", "Sub-object")};
constexpr ROLE_PARAM kTaskParams[] = {Param("name"), Param("arg")};
constexpr ROLE_LINE kTaskLines[] = {LabelledLine("name", "Name"), LabelledLine("arg", "Arg")};

// The order of these arguments is not the order of the fields: scene comes before assetFallback
// here and after it in ROLE_PARAM_TYPE. Seven rows pass a scene key and only one a fallback, so
// most rows can leave the last arguments out. All four are plain texts, and swapping two of them
// would still compile.
constexpr ROLE_PARAM_TYPE Action(int id, Params params, Lines lines, const char* asset,
                                 const char* scene = nullptr, const char* assetFallback = nullptr,
                                 const char* scenario = nullptr) {
    // The values are placed by position, so the fields of ROLE_PARAM_TYPE must keep this order.
    // Both closing flags are the same for every action.
    return {id, params, lines, asset, assetFallback, scene, scenario, true, true};
}

// Each key passed to a row must be in that row's own parameter list; null means the action has no
// such parameter. Having a "scene" parameter does not by itself set the scene key: jump gives it
// as the asset only, and show and player leave it out. The select row uses all three, with scene
// as asset and scene key and player as fallback. The array takes its size from the rows, so a new
// action needs no count changed.
constexpr std::array kActionTypes = {
    Action(kRoleActionAnim, kAnimParams, kAnimLines, "obj", "scene"),
    Action(kRoleActionCinematic, kCinematicParams, kCinematicLines, "cinematic"),
    Action(kRoleActionDelay, kDelayParams, kDelayLines, nullptr),
    Action(kRoleActionExamine, kExamineParams, kExamineLines, "obj"),
    Action(kRoleActionLight, kLightParams, kLightLines, "scene", "scene"),
    Action(kRoleActionJump, kJumpParams, kJumpLines, "scene"),
    Action(kRoleActionPath, kPathParams, kPathLines, "scene", "scene"),
    Action(kRoleActionPopup, kPopupParams, kPopupLines, nullptr),
    Action(kRoleActionRole, kRoleParams, kRoleLines, "role"),
    Action(kRoleActionInterpolate, kInterpolateParams, kInterpolateLines, nullptr),
    Action(kRoleActionSuccess, kSuccessParams, kSuccessLines, nullptr, nullptr, nullptr, "puzzle"),
    Action(kRoleActionTalk, kTalkParams, kTalkLines, "dialog"),
    Action(kRoleActionTimeline, kTimelineParams, kTimelineLines, "scene", "scene"),
    Action(kRoleActionWalk, kWalkParams, kWalkLines, "scene", "scene"),
    Action(kRoleActionCamera, kCameraParams, kCameraLines, "obj", "scene"),
    Action(kRoleActionStop, kStopParams, kStopLines, "obj"),
    Action(kRoleActionShow, kShowParams, kShowLines, "obj"),
    Action(kRoleActionSong, kSongParams, kSongLines, "song"),
    Action(kRoleActionTake, kTakeParams, kTakeLines, "player"),
    Action(kRoleActionPlayer, kPlayerParams, kPlayerLines, "player"),
    Action(kRoleActionSelect, kSelectParams, kSelectLines, "scene", "scene", "player"),
    Action(kRoleActionTask, kTaskParams, kTaskLines, nullptr),
};

} // namespace

// The span points into an array with static storage, as do the spans inside its rows, so callers
// may keep them without copying.
std::span<const ROLE_PARAM_TYPE> GetRoleActionParamTypes() {
    return kActionTypes;
}
