#pragma once
#include <cstdint>
#include <span>

#include "core/formats/Forward.h"
#include "core/text/SString.h"

// The rows of a dialog box's property sheet and how an edited row writes back.
// The table is the sheet's display order; the page adds headings, tag rows and
// choice lists around it.

// What a row shows and edits.
enum BOXROWKIND {
    kBoxRowReadOnly,
    kBoxRowTags,
    kBoxRowFlag,
    kBoxRowNumber,
    kBoxRowText,
    kBoxRowChoice
};
// Which choice list a choice row offers.
enum BOXROWLIST {
    kBoxListNone,
    kBoxListObjects,
    kBoxListObjectsAndPlayers,
    kBoxListSpeakers,
    kBoxListDirections,
    kBoxListRoles,
    kBoxListPuzzles,
    kBoxListAnims
};
// The boxes a row is shown for.
constexpr uint8_t kBoxOfSentence = 0x01;
constexpr uint8_t kBoxOfChoice = 0x02;

struct BOX_ROW {
    // Null for the first heading, "Sentence" or "Choice".
    const char* heading;
    const char* label;
    const char* key;
    const char* member;
    BOXROWKIND kind;
    BOXROWLIST list;
    uint8_t boxes;
    // A flag row that shows the opposite of its member.
    bool inverted;
    // What a flag row shows for an absent member.
    bool defaultFlag;
};

constexpr const char* kTrueText = "True";
constexpr const char* kFalseText = "False";
// The "Visible" row's key, and the one whose puzzle hides a choice.
constexpr const char* kVisibleKey = "visible";
constexpr const char* kShowOnSuccessKey = "onSuccess";
constexpr const char* kSpeakerKey = "speaker";
constexpr const char* kAnimKey = "anim";
constexpr const char* kTagsKey = "tags";

std::span<const BOX_ROW> GetBoxRows();
// The row of the key, without regard to case; null for none.
const BOX_ROW* FindBoxRow(const char* key);
// The value the row shows for the box: "True"/"False", a decimal number or a text.
SString ReadBoxRowValue(const SJsonObj* box, const BOX_ROW& row);
// "1" or "True" in any case.
bool IsTrueText(const SString& value);

// A "tags:N" key stores the value as tag N of the object (four strings always);
// false for any other key or a slot outside 0..3.
bool ApplyTagKey(SJsonObj& object, const char* key, const SString& value);
// One edited row into the box: a tag key, or a row of the table by its member,
// numbers read as decimal integers saturated to 32 bits. A choice given a
// "Show on success" puzzle is hidden. The speaker is the tree's to set: false
// for its key, as for keys of no row.
bool ApplyBoxRow(SJsonObj& box, const char* key, const SString& value);
