/*
 * Describes the property sheet of a dialog box as one table and moves values between its rows and
 * the box's JSON members. ReadBoxRowValue turns a member into the text a row shows, and
 * ApplyBoxRow takes an edited text back by the row's key. Both switch on the row's kind, so a new
 * property of an existing kind needs just a table entry. Tags go through ApplyTagKey instead, as
 * one tag row stands for several slots.
 */
#include "dialog/BoxProperties.h"

#include <iterator>

#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"
#include "dialog/DialogBox.h"

namespace {

constexpr uint8_t kBoth = kBoxOfSentence | kBoxOfChoice;
constexpr char kKeySeparator = ':';

// The key names the row in edits, while the member is the name in the JSON; they can differ, as in
// "look" and "lookat". "Visible" is stored as its opposite, "hidden", hence inverted, and its
// default of true makes a choice without that member show as visible.
constexpr BOX_ROW kRows[] = {
    {nullptr, "ID", "id", "id", kBoxRowReadOnly, kBoxListNone, kBoth, false, false},
    {nullptr, "Tags", kTagsKey, kTagsKey, kBoxRowTags, kBoxListNone, kBoth, false, false},
    {nullptr, "Visible", kVisibleKey, "hidden", kBoxRowFlag, kBoxListNone, kBoxOfChoice, true,
     true},
    {nullptr, "Do not say", "doNotSay", "doNotSay", kBoxRowFlag, kBoxListNone, kBoxOfChoice, false,
     false},
    {nullptr, "Never hide", "neverHide", "neverHide", kBoxRowFlag, kBoxListNone, kBoxOfChoice,
     false, false},
    {nullptr, "Locked", "locked", "locked", kBoxRowFlag, kBoxListNone, kBoxOfChoice, false, false},
    {nullptr, "Entry point", "default", "defaultIfEmpty", kBoxRowFlag, kBoxListNone, kBoxOfSentence,
     false, false},
    {nullptr, "Duration (seconds)", "duration", "duration", kBoxRowNumber, kBoxListNone,
     kBoxOfSentence, false, false},
    {nullptr, "Randomly", "random", "randomly", kBoxRowFlag, kBoxListNone, kBoth, false, false},
    {nullptr, "Mutual show", "mutual", "mutualShow", kBoxRowText, kBoxListNone, kBoth, false,
     false},
    {nullptr, "Hide branch", "hide", "hideBranch", kBoxRowFlag, kBoxListNone, kBoth, false, false},
    {nullptr, "Go to", "goto", "goto", kBoxRowNumber, kBoxListNone, kBoth, false, false},
    {nullptr, "Exit", "exit", "exit", kBoxRowFlag, kBoxListNone, kBoth, false, false},
    {"Content", "Icon", "icon", "icon", kBoxRowChoice, kBoxListObjects, kBoxOfChoice, false, false},
    {"Object", "Speaker", kSpeakerKey, kSpeakerKey, kBoxRowChoice, kBoxListSpeakers, kBoxOfSentence,
     false, false},
    {"Object", "Direction", "dir", "dir", kBoxRowChoice, kBoxListDirections, kBoth, false, false},
    {"Object", "Look at", "look", "lookat", kBoxRowChoice, kBoxListObjectsAndPlayers, kBoth, false,
     false},
    {"Object", "Keep new direction", "keepDir", "keepDir", kBoxRowFlag, kBoxListNone, kBoth, false,
     false},
    {"Object", "Animation", kAnimKey, kAnimKey, kBoxRowChoice, kBoxListAnims, kBoth, false, false},
    {"Object", "Keep new animation", "keepAnim", "keepAnim", kBoxRowFlag, kBoxListNone, kBoth,
     false, false},
    {"Puzzle", "Success on say", "onSay", "onSay", kBoxRowChoice, kBoxListPuzzles, kBoth, false,
     false},
    {"Puzzle", "Success on show", "onShow", "onShow", kBoxRowChoice, kBoxListPuzzles, kBoxOfChoice,
     false, false},
    {"Puzzle", "Show on success", kShowOnSuccessKey, kShowOnSuccessKey, kBoxRowChoice,
     kBoxListPuzzles, kBoxOfChoice, false, false},
    {"Task", "Role", "taskRole", "taskRole", kBoxRowChoice, kBoxListRoles, kBoth, false, false},
    {"Task", "Name", "taskName", "taskName", kBoxRowText, kBoxListNone, kBoth, false, false},
    {"Task", "Argument", "taskArg", "taskArg", kBoxRowText, kBoxListNone, kBoth, false, false},
};

} // namespace

std::span<const BOX_ROW> GetBoxRows() {
    return kRows;
}

// Returns a pointer into the static table, so it stays valid for the whole run and two lookups of
// one key can be compared by address, as ApplyBoxRow does.
const BOX_ROW* FindBoxRow(const char* key) {
    if (!key) return nullptr;
    for (const BOX_ROW& row : kRows)
        if (SString(row.key).Compare(key, /*caseSensitive=*/false) == 0) return &row;
    return nullptr;
}

bool IsTrueText(const SString& value) {
    return value.Equals("1") || value.Compare(kTrueText, /*caseSensitive=*/false) == 0;
}

SString ReadBoxRowValue(const SJsonObj* box, const BOX_ROW& row) {
    const SJsonItem* member = box ? box->Get(row.member) : nullptr;
    switch (row.kind) {
    case kBoxRowFlag: {
        // Comparing with inverted flips the value for such rows: hidden = true on the "Visible"
        // row gives "False". The default is for an absent member or a null box and is already in
        // the row's own sense, so it is not flipped.
        const bool flag = member ? box->GetBool(row.member) != row.inverted : row.defaultFlag;
        return flag ? kTrueText : kFalseText;
    }
    case kBoxRowReadOnly:
    case kBoxRowNumber:
        return SString(box ? box->GetInt(row.member) : 0);
    case kBoxRowText:
    case kBoxRowChoice:
        return box ? box->GetString(row.member) : SString();
    // A tags row has no single value to show and reads as an empty text.
    case kBoxRowTags:
        break;
    }
    return SString();
}

bool ApplyTagKey(SJsonObj& object, const char* key, const SString& value) {
    const SString text(key ? key : "");
    const int colon = text.FindChar(kKeySeparator);
    // For "tags:2" the colon is at 4, the left part matches without regard to case, and the number
    // is parsed from the character after it. A plain "tags" has no colon and is refused.
    if (colon < 0 || text.Left(colon).Compare(kTagsKey, /*caseSensitive=*/false) != 0) return false;
    return SetBoxTag(object, ParseInt(text.GetText() + colon + 1), value);
}

bool ApplyBoxRow(SJsonObj& box, const char* key, const SString& value) {
    // A tag key with a bad slot falls through to the lookup below, finds no row with the colon in
    // its key and ends as false.
    if (ApplyTagKey(box, key, value)) return true;
    const BOX_ROW* row = FindBoxRow(key);
    if (!row || row->kind == kBoxRowReadOnly || row->kind == kBoxRowTags ||
        row == FindBoxRow(kSpeakerKey))
        return false;
    switch (row->kind) {
    case kBoxRowFlag:
        // The same flip as in reading: "True" for "Visible" writes hidden = false. Any text that
        // IsTrueText does not accept counts as false, and the member is written in either case,
        // not removed.
        box.SetBool(row->member, IsTrueText(value) != row->inverted);
        break;
    case kBoxRowNumber:
        box.SetInt(row->member, ParseInt(value.GetText()));
        break;
    // Text and choice rows store the value as given, without checking it against the row's list.
    default:
        box.SetString(row->member, value);
        break;
    }
    // Choosing a puzzle hides the choice, but clearing it again leaves "hidden" as it was.
    if (row == FindBoxRow(kShowOnSuccessKey) && IsChoiceBox(&box) && !value.IsEmpty())
        box.SetTrue("hidden");
    return true;
}
