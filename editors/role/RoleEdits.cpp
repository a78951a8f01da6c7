/*
 * Describes what an edit of a property row does beyond storing its text, and supplies the text
 * conversions for it. kEdits maps a node type to its ROLE_EDIT entries, each giving a key, a
 * conversion and the keys of the rows to refill. FindRoleEdit picks the entry for a type and key;
 * null means that the text is stored as it is. The keys have to match those of the row tables
 * letter by letter.
 */
#include "editors/role/RoleEdits.h"

#include <cstring>

#include "roles/RoleTypes.h"

namespace {

using enum RoleConversion;

// ROLE_EDIT holds its refresh keys as a span, which owns nothing, so the lists need names and
// static storage of their own.
constexpr const char* kObj[] = {"obj"};
constexpr const char* kAnim[] = {"anim"};
constexpr const char* kSpot[] = {"spot"};
constexpr const char* kSub[] = {"sub"};
constexpr const char* kCell[] = {"cell"};
constexpr const char* kCell2[] = {"cell2"};
constexpr const char* kDoor[] = {"door"};
constexpr const char* kLabel[] = {"label"};
constexpr const char* kChoice[] = {"choice"};
constexpr const char* kSentence[] = {"sentence"};
constexpr const char* kTimeline[] = {"timeline"};
constexpr const char* kObjSpot[] = {"obj", "spot"};
constexpr const char* kObjSub[] = {"obj", "sub"};
constexpr const char* kObjCell[] = {"obj", "cell"};
constexpr const char* kAnimCell[] = {"anim", "cell"};
constexpr const char* kObjAnimCell[] = {"obj", "anim", "cell"};
constexpr const char* kCellsAnim[] = {"cell", "cell2", "anim"};
constexpr const char* kObjCellsAnim[] = {"obj", "cell", "cell2", "anim"};
constexpr const char* kSentences[] = {"sentence", "sentence2"};
constexpr const char* kChoiceSaid[] = {"choice", "said"};
// Refills run in list order, so each object comes before the cell that takes it as context: "obj"
// before "cell", "obj2" before "cell2".
constexpr const char* kCameraScene[] = {"shot", "obj", "cell", "shot2", "obj2", "cell2"};
constexpr const char* kShowScene[] = {"obj", "light", "label"};
constexpr const char* kSceneItems[] = {"still", "obj", "label", "door"};

constexpr ROLE_EDIT kActionAnim[] = {{"scene", Text, kObj}, {"obj", Text, kAnim}};
constexpr ROLE_EDIT kActionExamine[] = {{"obj", Text, kAnim}};
constexpr ROLE_EDIT kActionLight[] = {{"scene", Text, kObj}};
constexpr ROLE_EDIT kActionPath[] = {{"scene", Text, kObjSpot}, {"obj", Text, kSpot}};
// The sentence entries have no refresh list: no other row depends on them, but their text still
// has to be cut down to the number.
constexpr ROLE_EDIT kActionTalk[] = {
    {"dialog", Text, kSentences}, {"sentence", Sentence}, {"sentence2", Sentence}};
constexpr ROLE_EDIT kActionTimeline[] = {{"scene", Text, kTimeline}};
constexpr ROLE_EDIT kActionWalk[] = {{"scene", Text, kObjCellsAnim}, {"obj", Text, kCellsAnim}};
constexpr ROLE_EDIT kActionCamera[] = {
    {"scene", Text, kCameraScene}, {"obj", Text, kCell}, {"obj2", Text, kCell2}};
constexpr ROLE_EDIT kActionShow[] = {
    {"scene", Text, kShowScene}, {"dialog", Text, kChoice}, {"choice", Sentence}};
// Used for both the select action and the select event, whose rows share the keys "scene", "obj"
// and "sub".
constexpr ROLE_EDIT kSelect[] = {{"scene", Text, kObjSub}, {"obj", Text, kSub}};

constexpr ROLE_EDIT kConditionDialog[] = {{"dialog", Text, kSentence}, {"sentence", Sentence}};
constexpr ROLE_EDIT kConditionObject[] = {{"scene", Text, kObjAnimCell}, {"obj", Text, kAnimCell}};
constexpr ROLE_EDIT kConditionPlayer[] = {{"player", Guarded}, {"obj", Guarded}};
constexpr ROLE_EDIT kConditionScene[] = {{"scene", Guarded}, {"scene2", Guarded}};
constexpr ROLE_EDIT kConditionPlayerItem[] = {{"obj", Guarded}};
constexpr ROLE_EDIT kConditionDialogItem[] = {
    {"dialog", Text, kChoiceSaid}, {"choice", Sentence}, {"said", Sentence}};
constexpr ROLE_EDIT kConditionSceneItem[] = {{"scene", Text, kSceneItems}};

constexpr ROLE_EDIT kEventCell[] = {{"scene", Text, kObjCell}, {"obj", Text, kCell}};
constexpr ROLE_EDIT kEventDoor[] = {{"scene", Text, kDoor}};
// The cell is refilled after a change of mode too, although its row names only the scene as
// context.
constexpr ROLE_EDIT kEventEnterScene[] = {{"scene", Text, kCell}, {"mode", Text, kCell}};
constexpr ROLE_EDIT kEventLabel[] = {{"scene", Text, kLabel}};
constexpr ROLE_EDIT kEventSay[] = {{"dialog", Text, kSentence}, {"sentence", Sentence}};
// The sub-object belongs to the second object, so an edit of "obj" needs no entry.
constexpr ROLE_EDIT kEventUse[] = {{"obj2", Text, kSub}};
constexpr ROLE_EDIT kEventDrag[] = {{"obj", Text, kSub}};
constexpr ROLE_EDIT kEventSpot[] = {{"scene", Text, kObjSpot}, {"obj", Text, kSpot}};
constexpr ROLE_EDIT kEventWalk[] = {{"scene", Text, kObj}};
constexpr ROLE_EDIT kEventShow[] = {{"dialog", Text, kChoice}, {"choice", Sentence}};

constexpr ROLE_EDITS kEdits[] = {
    {kRoleActionAnim, kActionAnim},
    {kRoleActionExamine, kActionExamine},
    {kRoleActionLight, kActionLight},
    {kRoleActionPath, kActionPath},
    {kRoleActionTalk, kActionTalk},
    {kRoleActionTimeline, kActionTimeline},
    {kRoleActionWalk, kActionWalk},
    {kRoleActionCamera, kActionCamera},
    {kRoleActionShow, kActionShow},
    {kRoleActionSelect, kSelect},
    {kRoleConditionDialog, kConditionDialog},
    {kRoleConditionObject, kConditionObject},
    {kRoleConditionPlayer, kConditionPlayer},
    {kRoleConditionScene, kConditionScene},
    {kRoleConditionPlayerItem, kConditionPlayerItem},
    {kRoleConditionDialogItem, kConditionDialogItem},
    {kRoleConditionSceneItem, kConditionSceneItem},
    {kRoleEventCell, kEventCell},
    {kRoleEventDoor, kEventDoor},
    {kRoleEventEnterScene, kEventEnterScene},
    {kRoleEventLabel, kEventLabel},
    {kRoleEventSay, kEventSay},
    {kRoleEventSelect, kSelect},
    {kRoleEventUse, kEventUse},
    {kRoleEventUseLabel, kEventLabel},
    {kRoleEventDrag, kEventDrag},
    {kRoleEventSpot, kEventSpot},
    {kRoleEventWalk, kEventWalk},
    {kRoleEventShow, kEventShow},
};

// Explicit ASCII ranges keep the result independent of the locale and defined for negative char
// values, which isalnum does not promise.
bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

} // namespace

std::span<const ROLE_EDITS> GetRoleEdits() {
    return kEdits;
}

// The key must not be null, as strcmp reads it; the comparison is case-sensitive. The pointer
// returned leads into the static table, so callers must not free it.
const ROLE_EDIT* FindRoleEdit(int type, const char* key) {
    for (const ROLE_EDITS& edits : kEdits) {
        // The scan goes on after a matching type that lacks the key, so it ends with null only
        // when no entry fits.
        if (edits.type != type) continue;
        for (const ROLE_EDIT& edit : edits.edits)
            if (std::strcmp(edit.key, key) == 0) return &edit;
    }
    return nullptr;
}

bool ReadFlagValue(const SString& text) {
    return text.Equals("1") || text.Compare("true", /*caseSensitive=*/false) == 0;
}

int ReadIntegerValue(const SString& text) {
    return ParseInt(text.GetText());
}

// For "12: Hello" the colon is at offset 2, so Mid(0, 2) gives "12". A text already reduced to
// "12" has no colon and comes back unchanged, so converting twice does no harm.
SString ReadSentenceNumber(const SString& text) {
    const char* whole = text.GetText();
    const char* colon = std::strchr(whole, ':');
    return colon ? text.Mid(0, int(colon - whole)) : text;
}

// Despite the name, ordinary text passes too: "door" and the empty text give true, "$door_1" gives
// true, "$" and "$my door" give false.
bool IsVariableValue(const SString& value) {
    const char* text = value.GetText();
    if (*text != '$' && *text != '@') return true;
    // Needed before the loop, which would accept a lone mark because it finds no character to
    // reject.
    if (text[1] == '\0') return false;
    for (const char* p = text + 1; *p; ++p)
        if (!IsNameCharacter(*p)) return false;
    return true;
}
