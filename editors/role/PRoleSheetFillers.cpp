/*
 * Builds the choice rows whose entries are names of things in the project, such as scenes, objects
 * or dialogs. AddFillerRow picks the adder for a table row and hands it the scene and context read
 * from the node; the adder checks the show rule, gets its list from m_choices and passes it to
 * PutChoices. There the create bit decides between adding a row under the current heading and
 * giving new choices to an existing one. RefreshRow enters the same path with that bit removed.
 * Adders without a bits parameter always work in create mode.
 */
#include "editors/role/PRoleSheet.h"

#include <cstring>

#include "editors/role/ROLE_ROW.h"
#include "editors/role/RoleRows.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListSub.h"
#include "roles/PRoleBox.h"

namespace {

// Only null takes the fallback; an empty text counts as given and is kept.
const char* Or(const char* given, const char* fallback) {
    return given ? given : fallback;
}

} // namespace

// The rule decides only whether a row is created, so a refresh passes whatever the selection is.
// The adders ask this before building their list, which saves the work for a row that will not be
// shown.
bool PRoleSheet::IsSkipped(int bits, int rule) const {
    return (bits & kFillCreate) && !IsRowShown(rule);
}

SString PRoleSheet::PutChoices(SStringArray choices, const char* key, const char* label,
                               const char* value, int bits, int rule, bool variable) {
    // Done before the two modes part. A refresh keeps a value only if it is among the choices, so
    // without this step a reference such as "$target" would be lost each time the list is rebuilt.
    if (variable && *value == '$') choices.Add(value);
    // A refresh finds the row by key alone; label, rule and current heading play no part. The
    // grid's answer is the value the node must take.
    if (!(bits & kFillCreate)) return m_grid.SetPropertyChoices(key, &choices, value, m_merge);
    const int data = rule == kRuleSameType ? m_type : 0;
    const ID row = m_grid.AddProperty(SGuiListSub::kKindChoice, key, label, value, "", &choices,
                                      data, m_heading, /*expand=*/true);
    if (variable) m_grid.MarkValueCell(row);
    // The empty answer means that a row was added, not that the node's value should be emptied.
    return SString();
}

// The bits come as a separate argument, not from the row, so that RefreshRow can pass them without
// the create bit.
SString PRoleSheet::AddFillerRow(const ROLE_ROW& row, const PRoleBox& node, const SString& value,
                                 int bits) {
    // Both texts stay in locals because the adders receive plain pointers into them. A null key
    // gives an empty text, which stands for no restriction to a scene or object.
    const SString scene = row.sceneKey ? node.GetParam(row.sceneKey) : SString();
    const SString context = row.contextKey ? node.GetParam(row.contextKey) : SString();
    const char* text = value.GetText();
    switch (row.filler) {
    case RoleFiller::Anim:
        return AddAnimRow(context.GetText(), text, bits);
    case RoleFiller::Cell:
        // The narrow field has two meanings: here it limits the list to event cells, and for
        // sentences below to choices.
        return AddCellRow(scene.GetText(), context.GetText(), text, row.narrow, bits, row.label,
                          row.key);
    case RoleFiller::Spot:
        return AddSpotRow(scene.GetText(), context.GetText(), text, bits);
    case RoleFiller::Cinematic:
        return AddCinematicRow(text);
    case RoleFiller::Dialog:
        return AddDialogRow(text, bits);
    case RoleFiller::Door:
        return AddDoorRow(scene.GetText(), text, bits);
    case RoleFiller::Label:
        return AddLabelRow(scene.GetText(), text, bits);
    case RoleFiller::Object:
        return AddObjectRow(scene.GetText(), text, bits, row.label, row.key);
    case RoleFiller::Player:
        return AddPlayerRow(text, bits, row.label, row.key);
    case RoleFiller::Puzzle:
        return AddPuzzleRow(row.rule, text, row.label, row.key);
    case RoleFiller::Role:
        return AddRoleRow(text);
    case RoleFiller::Scene:
        return AddSceneRow(text, bits, row.label, row.key);
    case RoleFiller::Sentence:
        return AddSentenceRow(context.GetText(), text, row.narrow, row.label, row.key, bits);
    case RoleFiller::Sequence:
        return AddSequenceRow(row.rule, text, row.label, row.key);
    case RoleFiller::Shot:
        return AddShotRow(scene.GetText(), text, bits, row.label, row.key);
    case RoleFiller::Still:
        return AddStillRow(scene.GetText(), text, bits);
    case RoleFiller::Song:
        return AddSongRow(text);
    case RoleFiller::SubObject:
        return AddSubObjectRow(context.GetText(), text, bits, row.label);
    case RoleFiller::Timeline:
        return AddTimelineRow(scene.GetText(), text, bits);
    case RoleFiller::None:
        break;
    }
    // A row without a filler hands the value back unchanged, so a refresh leaves the node's
    // parameter as it was.
    return value;
}

// Scene and context are read from the node, so a changed scene must already be stored there before
// the rows that depend on it are refreshed. The node is const: the caller has to store the answer
// itself.
SString PRoleSheet::RefreshRow(const PRoleBox& node, const char* key, const SString& value) {
    for (const ROLE_ROW& row : FindRoleRows(node.GetType()))
        if (row.kind == RoleRowKind::Filler && std::strcmp(row.key, key) == 0)
            return AddFillerRow(row, node, value, row.bits & ~kFillCreate);
    return value;
}

// The list call takes no bits, so only the create bit matters here; the same holds for cells,
// spots, shots, sub-objects and timelines. The key is fixed, so a table row using this filler has
// to carry the key "anim" for a refresh to reach it.
SString PRoleSheet::AddAnimRow(const char* object, const char* value, int bits) {
    if (IsSkipped(bits, kRuleSameType)) return SString();
    return PutChoices(m_choices.ListAnims(object), "anim", "Animation", value, bits, kRuleSameType,
                      /*variable=*/true);
}

// The optional key and label let one node type hold several cell rows, since the grid tells rows
// apart by key.
SString PRoleSheet::AddCellRow(const char* scene, const char* object, const char* value,
                               bool eventsOnly, int bits, const char* label, const char* key) {
    if (IsSkipped(bits, kRuleSameType)) return SString();
    return PutChoices(m_choices.ListCells(scene, object, eventsOnly), Or(key, "cell"),
                      Or(label, "Cell"), value, bits, kRuleSameType, /*variable=*/true);
}

SString PRoleSheet::AddSpotRow(const char* scene, const char* object, const char* value, int bits) {
    if (IsSkipped(bits, kRuleSameType)) return SString();
    return PutChoices(m_choices.ListSpots(scene, object), "spot", "Spot", value, bits,
                      kRuleSameType, /*variable=*/true);
}

// With no bits parameter, the create bit is passed as a constant to both the rule test and
// PutChoices.
SString PRoleSheet::AddCinematicRow(const char* value) {
    if (IsSkipped(kFillCreate, kRuleSameType)) return SString();
    return PutChoices(m_choices.ListCinematics(), "cinematic", "Cinematic", value, kFillCreate,
                      kRuleSameType, /*variable=*/true);
}

// The bits serve twice: ListDialogs takes them as list options, and PutChoices looks at the create
// bit.
SString PRoleSheet::AddDialogRow(const char* value, int bits) {
    if (IsSkipped(bits, kRuleSameType)) return SString();
    return PutChoices(m_choices.ListDialogs(bits), "dialog", "Dialog", value, bits, kRuleSameType,
                      /*variable=*/true);
}

SString PRoleSheet::AddDoorRow(const char* scene, const char* value, int bits) {
    if (IsSkipped(bits, kRuleSameType)) return SString();
    return PutChoices(m_choices.ListDoors(scene, bits), "door", "Door", value, bits, kRuleSameType,
                      /*variable=*/true);
}

SString PRoleSheet::AddLabelRow(const char* scene, const char* value, int bits) {
    if (IsSkipped(bits, kRuleSameType)) return SString();
    return PutChoices(m_choices.ListLabels(scene, bits), "label", "Label", value, bits,
                      kRuleSameType, /*variable=*/true);
}

SString PRoleSheet::AddObjectRow(const char* scene, const char* value, int bits, const char* label,
                                 const char* key) {
    if (IsSkipped(bits, kRuleSameType)) return SString();
    return PutChoices(m_choices.ListObjects(scene, bits), Or(key, "obj"), Or(label, "Object"),
                      value, bits, kRuleSameType, /*variable=*/true);
}

// Besides the table rows, AddEventGroup calls this with its own label and the key "curPlayer". The
// same-type rule applies to that call as well.
SString PRoleSheet::AddPlayerRow(const char* value, int bits, const char* label, const char* key) {
    if (IsSkipped(bits, kRuleSameType)) return SString();
    return PutChoices(m_choices.ListPlayers(bits), Or(key, "player"), Or(label, "Player"), value,
                      bits, kRuleSameType, /*variable=*/true);
}

// The rule is a parameter because the event options show puzzles for a whole category, while table
// rows bring their own rule. Passing variable as false means a "$" value is not added to the
// choices and the cell is not marked.
SString PRoleSheet::AddPuzzleRow(int rule, const char* value, const char* label, const char* key) {
    if (IsSkipped(kFillCreate, rule)) return SString();
    return PutChoices(m_choices.ListPuzzles(), Or(key, "puzzle"), Or(label, "Puzzle"), value,
                      kFillCreate, rule, /*variable=*/false);
}

SString PRoleSheet::AddRoleRow(const char* value) {
    if (IsSkipped(kFillCreate, kRuleSameType)) return SString();
    return PutChoices(m_choices.ListRoles(), "role", "Role", value, kFillCreate, kRuleSameType,
                      /*variable=*/true);
}

// AddEventGroup also uses this for its "curScene" row, with the create and tags bits.
SString PRoleSheet::AddSceneRow(const char* value, int bits, const char* label, const char* key) {
    if (IsSkipped(bits, kRuleSameType)) return SString();
    return PutChoices(m_choices.ListScenes(bits), Or(key, "scene"), Or(label, "Scene"), value, bits,
                      kRuleSameType, /*variable=*/true);
}

SString PRoleSheet::AddSentenceRow(const char* dialog, const char* value, bool choicesOnly,
                                   const char* label, const char* key, int bits) {
    if (IsSkipped(bits, kRuleSameType)) return SString();
    SString shown;
    // Kept as a statement of its own because ListSentences fills shown. Inside the PutChoices call
    // the order of evaluating arguments is not fixed, and shown could be read before it is set.
    SStringArray choices = m_choices.ListSentences(dialog, choicesOnly, value, bits, shown);
    // The row gets shown instead of the raw value, so the test for a leading "$" and the answer of
    // a refresh both work on that text.
    return PutChoices(std::move(choices), Or(key, "sentence"), Or(label, "Sentence"),
                      shown.GetText(), bits, kRuleSameType, /*variable=*/true);
}

// Follows the puzzle row: the caller chooses the rule, and variable references are not offered.
SString PRoleSheet::AddSequenceRow(int rule, const char* value, const char* label,
                                   const char* key) {
    if (IsSkipped(kFillCreate, rule)) return SString();
    return PutChoices(m_choices.ListSequences(), Or(key, "sequence"), Or(label, "Sequence"), value,
                      kFillCreate, rule, /*variable=*/false);
}

SString PRoleSheet::AddShotRow(const char* scene, const char* value, int bits, const char* label,
                               const char* key) {
    if (IsSkipped(bits, kRuleSameType)) return SString();
    return PutChoices(m_choices.ListShots(scene), Or(key, "shot"), Or(label, "Shot"), value, bits,
                      kRuleSameType, /*variable=*/true);
}

SString PRoleSheet::AddStillRow(const char* scene, const char* value, int bits) {
    if (IsSkipped(bits, kRuleSameType)) return SString();
    return PutChoices(m_choices.ListStills(scene, bits), "still", "Still", value, bits,
                      kRuleSameType, /*variable=*/true);
}

SString PRoleSheet::AddSongRow(const char* value) {
    if (IsSkipped(kFillCreate, kRuleSameType)) return SString();
    return PutChoices(m_choices.ListSongs(), "song", "Song", value, kFillCreate, kRuleSameType,
                      /*variable=*/true);
}

// The label can be replaced but the key stays "sub", so a node type can have only one such row
// that a refresh can address.
SString PRoleSheet::AddSubObjectRow(const char* object, const char* value, int bits,
                                    const char* label) {
    if (IsSkipped(bits, kRuleSameType)) return SString();
    return PutChoices(m_choices.ListSubObjects(object), "sub", Or(label, "Sub-object"), value, bits,
                      kRuleSameType, /*variable=*/true);
}

// The list depends on the scene, so this row needs a refresh after the node's scene parameter
// changes.
SString PRoleSheet::AddTimelineRow(const char* scene, const char* value, int bits) {
    if (IsSkipped(bits, kRuleSameType)) return SString();
    return PutChoices(m_choices.ListTimelines(scene), "timeline", "Timeline", value, bits,
                      kRuleSameType, /*variable=*/true);
}
