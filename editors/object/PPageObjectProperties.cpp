/*
 * Fills the object page's property grid from JSON records and writes edited cells back into them.
 * FillProperties rebuilds the rows from the selected frame, sub-object and animation and from the
 * object itself, giving the editable rows a key. ApplyProperty later takes an edited cell and uses
 * its key to find the record and member to change. Rule tables link most keys to members, so a row
 * and its rule have to use the same key; names, titles and tags are handled by code of their own.
 */
#include <cstddef>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/geometry/Color.h"
#include "core/text/SStringArray.h"
#include "editors/object/PPageObject.h"
#include "gui/list/PropertyText.h"
#include "gui/list/SGuiCombo.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListCol.h"
#include "gui/list/SGuiListSub.h"
#include "project/LANGUAGE.h"
#include "project/PProjectModel.h"
#include "project/VOCABULARY.h"
#include "shell/PShell.h"

namespace {

constexpr uint32_t kHeaderTextColor = 0x3E484D;
constexpr uint64_t kKindCaption = SGuiListSub::kTypeValue;
constexpr int kTagCount = 4;
constexpr int kIntMax = 2147483647;
constexpr const char* kDefaultSubName = "SUB";
// The record stores an index into this list, not the text: packsize 2 stands for "512". Reordering
// the entries or inserting one changes the meaning of stored objects.
constexpr const char* kPackSizes[] = {"2048", "1024", "512", "256", "128", "64"};
// groupType is stored as an index as well, so the order is fixed here too, and kGroupForScene has
// to stay the index of "Loaded only for scene".
constexpr const char* kGroups[] = {"Loaded with object", "Loaded only for scene",
                                   "Loaded on the fly",  "Loaded on the fly (low)",
                                   "Streaming",          "Streaming (low)"};
constexpr int kGroupForScene = 1;
constexpr int kToleranceCount = 21;
constexpr const char* kFlame = "Flame";

// How a row's text becomes its member, and what the page does after.
enum class VALUE { kInteger, kText, kFlag, kNotFlag, kChoiceIndex };
// Object rules act on the four values from kShiftPlacements to kFramesChanged, animation rules on
// the last two. A rule with a value its table does not handle would still store the text but
// trigger nothing.
enum class AFTER { kNothing, kShiftPlacements, kReloadPreview, kRetint, kFramesChanged, kSave };

// The key names the grid row and the member names the JSON entry. The two can differ: obj_color
// writes speech.
struct KEY_RULE {
    const char* key;
    const char* member;
    VALUE value;
    AFTER after;
};

// A key found here ends the work in ApplyObjectProperty, so the sub-object, animation and frame
// steps do not see it.
constexpr KEY_RULE kObjectRules[] = {
    {"obj_x", "x", VALUE::kInteger, AFTER::kShiftPlacements},
    {"obj_y", "y", VALUE::kInteger, AFTER::kShiftPlacements},
    {"obj_speedX", "speedX", VALUE::kInteger, AFTER::kNothing},
    {"obj_speedY", "speedY", VALUE::kInteger, AFTER::kNothing},
    {"obj_tolerance", "tolerance", VALUE::kInteger, AFTER::kNothing},
    {"obj_avatarOpacity", "avatarOpacity", VALUE::kInteger, AFTER::kNothing},
    {"obj_color", "speech", VALUE::kText, AFTER::kNothing},
    {"obj_avatar", "avatar", VALUE::kText, AFTER::kNothing},
    {"obj_avatarImage", "avatarImage", VALUE::kText, AFTER::kNothing},
    {"obj_avatarText", "avatarText", VALUE::kText, AFTER::kNothing},
    {"obj_avatarTextAlign", "avatarTextAlign", VALUE::kText, AFTER::kNothing},
    {"obj_movie", "speechMovie", VALUE::kFlag, AFTER::kNothing},
    {"obj_enabled", "disabled", VALUE::kNotFlag, AFTER::kNothing},
    {"obj_subEnabled", "subDisabled", VALUE::kNotFlag, AFTER::kNothing},
    {"obj_bbox", "bbox", VALUE::kFlag, AFTER::kNothing},
    {"obj_adjustment", "adjustment", VALUE::kText, AFTER::kReloadPreview},
    {"obj_animation", "animation", VALUE::kText, AFTER::kReloadPreview},
    {"obj_animationSpeed", "animationSpeed", VALUE::kInteger, AFTER::kReloadPreview},
    {"obj_animationScale", "animationScale", VALUE::kInteger, AFTER::kReloadPreview},
    {"obj_monochrome", "monochrome", VALUE::kText, AFTER::kRetint},
    {"obj_packsize", "packsize", VALUE::kChoiceIndex, AFTER::kFramesChanged},
    {"obj_low", "low", VALUE::kFlag, AFTER::kNothing},
    {"obj_trim", "noTrim", VALUE::kNotFlag, AFTER::kFramesChanged},
};

// Applied to the animation whose name is selected at the time of the edit. Mirror is the one row
// here that saves the page at once.
constexpr KEY_RULE kAnimationRules[] = {
    {"anim_flip", "flip", VALUE::kFlag, AFTER::kSave},
    {"anim_turning", "turning", VALUE::kText, AFTER::kNothing},
    {"anim_turningStop", "turningStop", VALUE::kText, AFTER::kNothing},
    {"anim_random", "random", VALUE::kText, AFTER::kNothing},
    {"anim_profile", "profile", VALUE::kText, AFTER::kNothing},
    {"anim_fps", "fps", VALUE::kInteger, AFTER::kNothing},
    {"anim_action", "action", VALUE::kInteger, AFTER::kNothing},
    {"anim_loopCount", "loopCount", VALUE::kInteger, AFTER::kNothing},
    {"anim_loopRangeMin", "loopRangeMin", VALUE::kInteger, AFTER::kNothing},
    {"anim_loopRangeMax", "loopRangeMax", VALUE::kInteger, AFTER::kNothing},
    {"anim_loopRangeCount", "loopRangeCount", VALUE::kInteger, AFTER::kNothing},
    {"anim_groupType", "groupType", VALUE::kChoiceIndex, AFTER::kFramesChanged},
    {"anim_groupScene", "groupScene", VALUE::kText, AFTER::kFramesChanged},
};

// The after-effect is kNothing in these rules because ApplyFrameProperty updates the markers
// itself, whichever of the four members changed.
constexpr KEY_RULE kFrameRules[] = {
    {"frame_x", "x", VALUE::kInteger, AFTER::kNothing},
    {"frame_y", "y", VALUE::kInteger, AFTER::kNothing},
    {"frame_w", "w", VALUE::kInteger, AFTER::kNothing},
    {"frame_h", "h", VALUE::kInteger, AFTER::kNothing},
};

// An integer row: key, label, member, default and range.
struct INT_ROW {
    // defaultValue is handed to the grid when the row is built; it is not written into the record.
    const char* key;
    const char* label;
    const char* member;
    int defaultValue;
    int minimum;
    int maximum;
};

// AddIntRow sets no range when both limits are 0, so a row held to exactly 0 cannot be expressed
// this way. One 0 beside another limit is a real bound, as in 0 to 249.
constexpr int kNoLimit = 0;
constexpr INT_ROW kFrameRows[] = {
    {"frame_x", "Rectangle X", "x", 0, kNoLimit, kNoLimit},
    {"frame_y", "Rectangle Y", "y", 0, kNoLimit, kNoLimit},
    {"frame_w", "Rectangle W", "w", 0, 0, kIntMax},
    {"frame_h", "Rectangle H", "h", 0, 0, kIntMax},
};
constexpr INT_ROW kFramesRows[] = {
    {"anim_fps", "FPS", "fps", 6, -127, 127},
    {"anim_action", "Action frame", "action", -1, -1, 249},
};
constexpr INT_ROW kLoopRows[] = {
    {"anim_loopRangeMin", "Range min", "loopRangeMin", 0, 0, 249},
    {"anim_loopRangeMax", "Range max", "loopRangeMax", -1, -1, 249},
    {"anim_loopRangeCount", "Range loop count", "loopRangeCount", 0, -1, kIntMax},
};
constexpr INT_ROW kMovementRows[] = {
    {"obj_x", "Anchor X", "x", 0, kNoLimit, kNoLimit},
    {"obj_y", "Anchor Y", "y", 0, kNoLimit, kNoLimit},
    {"obj_speedX", "Speed X (px/s)", "speedX", 0, kNoLimit, kNoLimit},
    {"obj_speedY", "Speed Y (px/s)", "speedY", 0, kNoLimit, kNoLimit},
};

// Ignoring case means "OBJ_X" still finds the obj_x rule, in line with the key search in
// StoreTags.
bool SameKey(const SString& key, const char* other) {
    return key.Compare(other, /*caseSensitive=*/false) == 0;
}

// The first match wins, so a key should appear once in a table. Null tells the caller that the key
// is not in this table, which is normal as an edit is offered to several tables in turn.
const KEY_RULE* FindRule(const SString& key, const KEY_RULE* rules, size_t count) {
    for (size_t i = 0; i < count; i++)
        if (SameKey(key, rules[i].key)) return &rules[i];
    return nullptr;
}

template <size_t Count>
const KEY_RULE* FindRule(const SString& key, const KEY_RULE (&rules)[Count]) {
    return FindRule(key, rules, Count);
}

// Writes the cell's value into the record by the rule.
void StoreValue(SJsonObj* record, const KEY_RULE& rule, const SGuiListSub& cell) {
    // The cell is read as text whatever kind of row it came from; the rule alone decides which
    // JSON type is written.
    const char* text = cell.text.GetText();
    switch (rule.value) {
    case VALUE::kInteger:
        record->SetInt(rule.member, ParseIntegerText(text));
        break;
    case VALUE::kText:
        record->SetString(rule.member, text);
        break;
    case VALUE::kFlag:
        record->SetBool(rule.member, ParseFlagText(text));
        break;
    case VALUE::kNotFlag:
        // The record holds the opposite of what the grid shows: turning the obj_enabled row on
        // writes disabled as false. The row builders negate these members in the same way, so both
        // sides have to change together.
        record->SetBool(rule.member, !ParseFlagText(text));
        break;
    case VALUE::kChoiceIndex:
        // The position in the cell's own choice list is stored, so that list has to keep the order
        // of the fixed array: "256" among the pack sizes gives 3. A negative result from Find is
        // stored as 0.
        record->SetInt(rule.member, std::max(cell.choices.Find(text), 0));
        break;
    }
}

template <size_t Count> void FillChoices(SStringArray& list, const char* const (&texts)[Count]) {
    for (const char* text : texts)
        list.Add(text);
}

// The text at the index of a fixed list, empty outside it.
template <size_t Count> const char* TextAt(const char* const (&texts)[Count], int index) {
    // For the six pack sizes, index 5 gives "64" while 6 and -1 give an empty string.
    return index >= 0 && size_t(index) < Count ? texts[index] : "";
}

// A string member of the record, empty when missing or of another type.
SString ReadText(const SJsonObj* record, const char* member) {
    return record ? record->GetString(member) : SString();
}

// A null record reads as false.
bool ReadFlag(const SJsonObj* record, const char* member) {
    return record && record->GetBool(member);
}

// The choice lists of one fill.
struct CHOICES {
    SStringArray packSizes, tolerances, effects, adjustments, groups, objects, animations, scenes;
};

} // namespace

// A selected entry with empty text counts as no clone. AddObjectRows uses the answer to leave out
// the graphics and optimization rows.
bool PPageObject::IsCloneChosen() const {
    SString chosen;
    if (clone && clone->GetSelection() >= 0) clone->GetText(chosen);
    return !chosen.IsEmpty();
}

void PPageObject::FillProperties() {
    if (!properties) return;
    // Clearing comes before the next check, so a page without an open object ends up with an empty
    // grid instead of the rows of the previous one.
    properties->Clear(/*notify=*/false);
    if (!IsOpen() || !object) return;
    SJsonObj* sub = nullptr;
    const int k = GetSelectedSubObjectIndex();
    // The selected index can be outside the array and the entry can be something other than an
    // object. In both cases sub stays null, and the frame and sub-object sections are left out
    // together.
    if (subs && k >= 0 && k < subs->GetCount() && subs->GetItemAt(k)->IsObj())
        sub = subs->GetObjAt(k);
    if (sub) {
        if (const SJsonObj* frame = GetSelectedSubFrame()) AddFrameRows(frame);
        AddSubObjectRows(sub);
    }
    const SString name = GetSelectedAnimName();
    // Without a record for the selected name the animation section is skipped, but the object
    // section still follows.
    if (const SJsonObj* anim = FindAnim(name.GetText())) AddAnimationRows(anim, name);
    AddObjectRows();
}

namespace {

ID AddHeader(SGuiList* grid, const char* label) {
    const ID row = grid->AddPropertyTitle(label);
    grid->SetSubColor(row, kHeaderTextColor, SGuiList::kRoot);
    grid->CenterSub(row, SGuiList::kRoot);
    return row;
}

// The default is an argument of its own instead of being read from the rule, because the loop
// count row chooses its default while the grid is being filled.
ID AddIntRow(SGuiList* grid, const INT_ROW& rule, const SJsonObj* record, int defaultValue,
             ID parent = SGuiList::kNone) {
    const ID row = grid->AddPropertyInt(rule.key, rule.label, record->GetInt(rule.member),
                                        defaultValue, parent);
    if (rule.minimum != kNoLimit || rule.maximum != kNoLimit)
        grid->SetRangeInt(row, rule.minimum, rule.maximum, 1);
    return row;
}

template <size_t Count>
void AddIntRows(SGuiList* grid, const INT_ROW (&rows)[Count], const SJsonObj* record) {
    for (const INT_ROW& rule : rows)
        AddIntRow(grid, rule, record, rule.defaultValue);
}

ID AddChoiceRow(SGuiList* grid, const char* key, const char* label, const char* value,
                const char* defaultValue, const SStringArray& choices, ID parent, bool expand) {
    return grid->AddProperty(SGuiListSub::kKindChoice, key, label, value, defaultValue, &choices, 0,
                             parent, expand);
}

// A choice shown as the text of a stored index: empty, not the default, for an
// index outside the list.
template <size_t Count>
ID AddIndexRow(SGuiList* grid, const char* key, const char* label, int index,
               const char* const (&texts)[Count], const SStringArray& choices, bool expand) {
    // Index 2 in kPackSizes shows "512", while 9 passes an empty value. The first text of the list
    // serves as the row's default.
    const ID row = AddChoiceRow(grid, key, label, TextAt(texts, index), texts[0], choices,
                                SGuiList::kNone, expand);
    // The cell is blanked once more after the row exists, so a bad index does not show up as the
    // default choice. This needs a second column, since columns[1] is the one holding values.
    if ((index < 0 || size_t(index) >= Count) && grid->columns.size() >= 2)
        grid->SetSubText(row, "", grid->columns[1]->id);
    return row;
}

ID AddTextRow(SGuiList* grid, const char* key, const char* label, const char* value,
              const char* defaultValue, ID parent) {
    return grid->AddPropertyText2(key, label, value, defaultValue, 0, parent);
}

} // namespace

void PPageObject::AddFrameRows(const SJsonObj* frame) {
    AddHeader(properties, "Frame");
    properties->AddPropertyTitle("Interaction");
    AddIntRows(properties, kFrameRows, frame);
}

// The default name shown here is also the one ApplySubObjectProperty puts in when the name is
// emptied, which is why both use kDefaultSubName.
void PPageObject::AddSubObjectRows(SJsonObj* sub) {
    AddHeader(properties, "Sub-object");
    properties->AddPropertyTitle("ID");
    AddTextRow(properties, "sub_name", "Name", sub->GetString("name").GetText(), kDefaultSubName,
               SGuiList::kNone);
    AddTitleRows("sub_title", sub->GetObj("title"));
}

void PPageObject::AddAnimationRows(const SJsonObj* anim, const SString& name) {
    const VOCABULARY& vocabulary = GetApp().GetProject().GetVocabulary();
    SStringArray animations;
    // The blank entry comes first so that "If STOP is" can be set back to nothing.
    animations.Add("");
    if (openJson) GetApp().GetProject().ListObjectAnims(openJson, animations, false);
    AddHeader(properties, "Animation");
    properties->AddPropertyTitle("Direction");
    properties->AddPropertyBool("anim_flip", "Mirror", ReadFlag(anim, "flip"), false,
                                SGuiList::kNone, true);
    const SString turning = ReadText(anim, "turning");
    // The row is the parent of "If STOP is" and starts unfolded when a turning is already stored.
    const ID turningRow = AddChoiceRow(properties, "anim_turning", "Turning to", turning.GetText(),
                                       "", vocabulary.directionNames, SGuiList::kNone,
                                       /*expand=*/!turning.IsEmpty());
    AddChoiceRow(properties, "anim_turningStop", "If STOP is",
                 ReadText(anim, "turningStop").GetText(), "", animations, turningRow, true);
    properties->AddPropertyTitle("Frames");
    AddIntRows(properties, kFramesRows, anim);
    // A name found at the top level of listDef, ignoring case, makes -1 the default loop count;
    // other names, or a missing listDef, get 0. The stored value is shown either way.
    const bool standard =
        listDef &&
        listDef->FindItemByText(name.GetText(), SGuiList::kRoot, SGuiList::kRoot,
                                /*recursive=*/false, /*matchCase=*/false) != SGuiList::kNone;
    AddIntRow(properties, {"anim_loopCount", "Loop count", "loopCount", 0, -1, kIntMax}, anim,
              standard ? -1 : 0);
    AddIntRows(properties, kLoopRows, anim);
    AddChoiceRow(properties, "anim_random", "Random", ReadText(anim, "random").GetText(), "",
                 vocabulary.animationModes, SGuiList::kNone, true);
    AddChoiceRow(properties, "anim_profile", "Profile", ReadText(anim, "profile").GetText(), "",
                 vocabulary.moodNames, SGuiList::kNone, true);
    // The default animation gets no group rows, so rows it should also have must be added above
    // this return.
    if (IsDefaultAnimSelected()) return;
    SStringArray groups, scenes;
    FillChoices(groups, kGroups);
    scenes.Add("");
    GetApp().GetProject().ListAssets(scenes, "S", /*unique=*/true);
    properties->AddPropertyTitle("Optimization");
    const int groupType = anim->GetInt("groupType");
    // The scene row hangs below the group row, which starts unfolded for index 1, the group that
    // is loaded for a scene.
    const ID groupRow = AddIndexRow(properties, "anim_groupType", "Group", groupType, kGroups,
                                    groups, /*expand=*/groupType == kGroupForScene);
    AddChoiceRow(properties, "anim_groupScene", "Scene", ReadText(anim, "groupScene").GetText(), "",
                 scenes, groupRow, true);
}

void PPageObject::AddObjectRows() {
    PProjectModel& project = GetApp().GetProject();
    const VOCABULARY& vocabulary = project.GetVocabulary();
    AddHeader(properties, "Object");
    properties->AddPropertyTitle("ID");
    AddTagRows(object->GetArray("tags"));
    AddTitleRows("obj_title", object->GetObj("title"));

    properties->AddPropertyTitle("Movement");
    AddIntRows(properties, kMovementRows, object);
    SStringArray tolerances;
    // Offers the texts "0" to "20". The choice is stored through a kInteger rule, so its text is
    // parsed back into a number, not turned into a list index.
    for (int t = 0; t < kToleranceCount; t++)
        tolerances.Add(SString(t).GetText());
    AddChoiceRow(properties, "obj_tolerance", "Walk tolerance (cells)",
                 SString(object->GetInt("tolerance")).GetText(), "0", tolerances, SGuiList::kNone,
                 true);

    properties->AddPropertyTitle("Speaking");
    const SString speech = ReadText(object, "speech");
    // An empty speech member is shown as "White" without being written; the record changes when
    // the row is edited.
    AddChoiceRow(properties, "obj_color", "Color", speech.IsEmpty() ? "White" : speech.GetText(),
                 "White", vocabulary.colorNames, SGuiList::kNone, true);
    properties->AddPropertyBool("obj_movie", "Movie style", ReadFlag(object, "speechMovie"), false,
                                SGuiList::kNone, true);
    SStringArray objects;
    objects.Add("");
    SStringArray names;
    project.ListAssets(names, "O", /*unique=*/true);
    // The open object is left out, so it is not offered as its own avatar.
    for (int i = 0; i < names.GetCount(); i++)
        if (!names.GetString(i).Equals(openName.GetText()))
            objects.Add(names.GetString(i).GetText());
    AddChoiceRow(properties, "obj_avatar", "Avatar", ReadText(object, "avatar").GetText(), "",
                 objects, SGuiList::kNone, true);

    properties->AddPropertyTitle("Avatar");
    AddTextRow(properties, "obj_avatarImage", "Image layout (X,Y,W,H)",
               ReadText(object, "avatarImage").GetText(), "", SGuiList::kNone);
    AddTextRow(properties, "obj_avatarText", "Text layout (X,Y,W,H)",
               ReadText(object, "avatarText").GetText(), "", SGuiList::kNone);
    AddChoiceRow(properties, "obj_avatarTextAlign", "Text align",
                 ReadText(object, "avatarTextAlign").GetText(), "", vocabulary.textAlignNames,
                 SGuiList::kNone, true);
    AddIntRow(properties, {"obj_avatarOpacity", "Darkness", "avatarOpacity", 0, 0, 100}, object, 0);

    properties->AddPropertyTitle("Interaction");
    // The member says disabled while the row says enabled, so it is negated here and again by the
    // kNotFlag rule on storing. Sub-objects and Trim frames work the same way.
    properties->AddPropertyBool("obj_enabled", "Enabled", !ReadFlag(object, "disabled"), true,
                                SGuiList::kNone, true);
    properties->AddPropertyBool("obj_bbox", "Bounding box", ReadFlag(object, "bbox"), true,
                                SGuiList::kNone, true);
    properties->AddPropertyBool("obj_subEnabled", "Sub-objects", !ReadFlag(object, "subDisabled"),
                                true, SGuiList::kNone, true);
    // With a clone chosen the graphics and optimization sections are left out, so a row that
    // clones need as well belongs above this return.
    if (IsCloneChosen()) return;

    properties->AddPropertyTitle("Graphics");
    SStringArray adjustments, effects;
    adjustments.Add("");
    project.ListAdjustments(adjustments);
    effects.Add("");
    effects.Add(kFlame);
    AddChoiceRow(properties, "obj_adjustment", "Adjustment",
                 ReadText(object, "adjustment").GetText(), "", adjustments, SGuiList::kNone, true);
    const SString animation = ReadText(object, "animation");
    // Speed and scale become children of this row, which starts folded while no effect is stored.
    const ID animationRow =
        AddChoiceRow(properties, "obj_animation", "Animated FX", animation.GetText(), "", effects,
                     SGuiList::kNone, /*expand=*/!animation.IsEmpty());
    for (const INT_ROW& rule :
         {INT_ROW{"obj_animationSpeed", "Speed (%)", "animationSpeed", 100, 1, 100},
          INT_ROW{"obj_animationScale", "Scale (%)", "animationScale", 100, 1, 100}})
        AddIntRow(properties, rule, object, rule.defaultValue, animationRow);
    // The grid gets a decoded colour, but the obj_monochrome rule stores the cell's text as it
    // stands, so that text has to stay in a form HexRGBAToColor can read.
    properties->AddPropertyColorAlpha("obj_monochrome", "Monochrome tint",
                                      HexRGBAToColor(ReadText(object, "monochrome").GetText()), 0,
                                      SGuiList::kNone);

    properties->AddPropertyTitle("Optimization");
    SStringArray packSizes;
    FillChoices(packSizes, kPackSizes);
    AddIndexRow(properties, "obj_packsize", "Pack size", object->GetInt("packsize"), kPackSizes,
                packSizes, true);
    properties->AddPropertyBool("obj_low", "Low quality", ReadFlag(object, "low"), false,
                                SGuiList::kNone, true);
    properties->AddPropertyBool("obj_trim", "Trim frames", !ReadFlag(object, "noTrim"), true,
                                SGuiList::kNone, true);
}

// Adds a caption with one text row per project language. The row key is the given key, a colon and
// the language id; ApplyProperty splits it at the first colon, so the given key must not hold a
// colon itself.
void PPageObject::AddTitleRows(const char* key, SJsonObj* titles) {
    if (!properties || !titles || !HasApp()) return;
    const ID caption =
        properties->AddProperty(kKindCaption, key, "Title", "", "", nullptr, 0, SGuiList::kNone,
                                /*expand=*/false);
    bool any = false;
    const SArray<LANGUAGE*>& languages = GetApp().GetProject().GetProjectLanguages();
    for (int i = 0; i < languages.GetCount(); i++) {
        const LANGUAGE* language = languages[i];
        const SString value = titles->GetString(language->id.GetText());
        any = any || !value.IsEmpty();
        AddTextRow(properties, (SString(key) + ":" + language->id).GetText(),
                   language->displayName.GetText(), value.GetText(), "", caption);
    }
    // Folding is decided after the loop, once it is known whether a language has text: with no
    // title in any of them the caption stays closed.
    properties->ExpandItem(caption, any, /*withChildren=*/false, /*withParents=*/false,
                           /*update=*/true);
}

// Adds four rows whatever the array holds. Keys count from 0 and labels from 1, so the row
// labelled "3" has the key "obj_tags:2".
void PPageObject::AddTagRows(SJsonArray* tags) {
    if (!properties || !tags) return;
    const ID caption = properties->AddProperty(kKindCaption, "obj_tags", "Tags", "", "", nullptr, 0,
                                               SGuiList::kNone, /*expand=*/false);
    bool any = false;
    for (int i = 0; i < kTagCount; i++) {
        const SString value = tags->GetStringAt(i);
        any = any || !value.IsEmpty();
        AddTextRow(properties, SString().Format("obj_tags:%d", i).GetText(),
                   SString(i + 1).GetText(), value.GetText(), "", caption);
    }
    properties->ExpandItem(caption, any, /*withChildren=*/false, /*withParents=*/false,
                           /*update=*/true);
}

// Rebuilds the whole array from the grid, not just the edited tag, so the grid must already hold
// the new text when this runs. The key is that of the caption row, whose direct children are the
// tags.
void PPageObject::StoreTags(SJsonArray* tags, const char* key) {
    if (!properties || !tags || properties->columns.empty()) return;
    const ID valueColumn =
        properties->columns.size() >= 2 ? properties->columns[1]->id : properties->columns[0]->id;
    const ID row = properties->FindItemByKey(key, valueColumn, SGuiList::kRoot,
                                             /*recursive=*/true, /*matchCase=*/false);
    if (row == SGuiList::kNone) return;
    SArray<ID> children;
    properties->GetChildren(&children, row, /*recursive=*/false);
    // The old tags are cleared after the caption has been found, so a missing row leaves the
    // stored array as it was.
    tags->Clear();
    // The index is the child's position, not the number in its key. Empty rows are written too,
    // which keeps later tags in place: with the first row empty and "B" in the second, "B" stays
    // at index 1.
    for (int i = 0; i < children.GetCount(); i++)
        tags->SetStringAt(i, properties->GetSubText(children[i], valueColumn).GetText());
}

// Offers the cell to the object, sub-object, animation and frame in that order. False comes back
// just when the sub-object step refuses the text; a key that nothing handles, or a page without an
// open object, still returns true.
bool PPageObject::ApplyProperty(SGuiListSub* cell) {
    if (!cell || !IsOpen() || !object) return true;
    const SString key = cell->key;
    // "obj_tags:2" gives the prefix "obj_tags". A key without a colon gets an empty prefix, which
    // matches neither the title nor the tag keys.
    const int colon = key.FindChar(':');
    const SString prefix = colon >= 0 ? key.Left(colon) : SString();
    // False means the opposite in the next two calls: here the edit is finished and accepted,
    // there it is refused. Swapping the results would reject valid object edits.
    if (!ApplyObjectProperty(cell, key, prefix)) return true;
    if (!ApplySubObjectProperty(cell, key, prefix)) return false;
    ApplyAnimationProperty(cell, key);
    ApplyFrameProperty(cell, key);
    return true;
}

// False when the key was the object's and is done.
bool PPageObject::ApplyObjectProperty(SGuiListSub* cell, const SString& key,
                                      const SString& prefix) {
    // The edited cell is not used for tags; StoreTags reads the rows again as a set.
    if (SameKey(prefix, "obj_tags")) {
        StoreTags(object->GetArray("tags"), "obj_tags");
        return false;
    }
    if (SameKey(prefix, "obj_title")) {
        // The extra 1 skips the colon, so what remains of the key is the language id that
        // AddTitleRows put there.
        object->GetObj("title")->SetString(key.Mid(prefix.GetLength() + 1).GetText(), cell->text);
        return false;
    }
    const KEY_RULE* rule = FindRule(key, kObjectRules);
    if (!rule) return true;
    // The value goes into the record before the after-effect runs, so a reload or a redraw works
    // with the new value.
    StoreValue(object, *rule, *cell);
    switch (rule->after) {
    case AFTER::kShiftPlacements:
        ShiftScenePlacements();
        break;
    case AFTER::kReloadPreview:
        // The rows are not refreshed here, as the edit came from the grid and it already holds the
        // new text.
        ReloadPreview(/*refreshProperties=*/false);
        break;
    case AFTER::kRetint:
        // With the preview switched off the tint is just stored.
        if (HasApp() && GetApp().IsPreviewOn()) ShowAnimation(/*refreshProperties=*/false);
        break;
    case AFTER::kFramesChanged:
        framesChanged = true;
        break;
    default:
        break;
    }
    return false;
}

// False refuses the edit.
bool PPageObject::ApplySubObjectProperty(SGuiListSub* cell, const SString& key,
                                         const SString& prefix) {
    // Without a valid sub-object the step passes instead of refusing, because the key may belong
    // to the animation handled next.
    const int k = GetSelectedSubObjectIndex();
    if (!subs || k < 0 || k >= subs->GetCount() || !subs->GetItemAt(k)->IsObj()) return true;
    SJsonObj* sub = subs->GetObjAt(k);
    if (SameKey(key, "sub_name")) {
        // The replacement comes before the identifier test, so clearing the name gives "SUB"
        // instead of a refusal.
        if (cell->text.IsEmpty()) cell->text = kDefaultSubName;
        // Refusing here leaves the record untouched, and ApplyProperty passes the false on to its
        // caller.
        if (!cell->text.IsIdentifier()) return false;
        // The cell itself is changed, so grid, record and list get the same text: "door" becomes
        // "DOOR" in all three.
        cell->text.MakeUpper();
        sub->SetString("name", cell->text);
        // The list label is replaced when there is a current row and at most one row is selected;
        // with several selected it keeps its old text, though the record has the new name.
        if (subList && subList->currentRow != SGuiList::kNone && subList->GetSelectionCount() <= 1)
            subList->SetSubText(subList->currentRow, cell->text.GetText(), SGuiList::kRoot);
    } else if (SameKey(prefix, "sub_title")) {
        sub->GetObj("title")->SetString(key.Mid(prefix.GetLength() + 1).GetText(), cell->text);
    }
    return true;
}

// The animation is looked up again by the selected name at each edit instead of being kept from
// the time the rows were filled. Without a record or a matching rule nothing is stored.
void PPageObject::ApplyAnimationProperty(const SGuiListSub* cell, const SString& key) {
    SJsonObj* anim = FindAnim(GetSelectedAnimName().GetText());
    const KEY_RULE* rule = anim ? FindRule(key, kAnimationRules) : nullptr;
    if (!rule) return;
    StoreValue(anim, *rule, *cell);
    // The flag is set before Save runs, so a changed Mirror setting is already marked when the
    // page is saved.
    if (rule->after == AFTER::kFramesChanged || rule->after == AFTER::kSave) framesChanged = true;
    if (rule->after == AFTER::kSave) Save();
}

// Writes to the sub-object's record for the selected frame, the same source FillProperties used
// for these rows. With no such record the edit is dropped without a refusal.
void PPageObject::ApplyFrameProperty(const SGuiListSub* cell, const SString& key) {
    SJsonObj* frame = GetSelectedSubFrame();
    const KEY_RULE* rule = frame ? FindRule(key, kFrameRules) : nullptr;
    if (!rule) return;
    StoreValue(frame, *rule, *cell);
    // Runs after the store, so the markers are updated from the new rectangle.
    UpdateSubObjectMarkers();
}
