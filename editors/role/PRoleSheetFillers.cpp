#include "editors/role/PRoleSheet.h"
#include "editors/role/ROLE_ROW.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListSub.h"
#include "roles/PRoleBox.h"

namespace {

const char* Or(const char* given, const char* fallback) {
    return given ? given : fallback;
}

} // namespace

bool PRoleSheet::IsSkipped(int bits, int rule) const {
    return (bits & kFillCreate) && !IsRowShown(rule);
}

SString PRoleSheet::PutChoices(SStringArray choices, const char* key, const char* label,
                               const char* value, int bits, int rule, bool variable) {
    if (variable && *value == '$') choices.Add(value);
    if (!(bits & kFillCreate)) return m_grid.SetPropertyChoices(key, &choices, value, m_merge);
    const int data = rule == kRuleSameType ? m_type : 0;
    const ID row = m_grid.AddProperty(SGuiListSub::kKindChoice, key, label, value, "", &choices,
                                      data, m_heading, /*expand=*/true);
    if (variable) m_grid.MarkValueCell(row);
    return SString();
}

void PRoleSheet::AddFillerRow(const ROLE_ROW& row, PRoleBox& node, const SString& value) {
    const SString scene = row.sceneKey ? node.GetParam(row.sceneKey) : SString();
    const SString context = row.contextKey ? node.GetParam(row.contextKey) : SString();
    const char* text = value.GetText();
    switch (row.filler) {
    case RoleFiller::Anim:
        AddAnimRow(context.GetText(), text, row.bits);
        break;
    case RoleFiller::Cell:
        AddCellRow(scene.GetText(), context.GetText(), text, row.narrow, row.bits, row.label,
                   row.key);
        break;
    case RoleFiller::Spot:
        AddSpotRow(scene.GetText(), context.GetText(), text, row.bits);
        break;
    case RoleFiller::Cinematic:
        AddCinematicRow(text);
        break;
    case RoleFiller::Dialog:
        AddDialogRow(text, row.bits);
        break;
    case RoleFiller::Door:
        AddDoorRow(scene.GetText(), text, row.bits);
        break;
    case RoleFiller::Label:
        AddLabelRow(scene.GetText(), text, row.bits);
        break;
    case RoleFiller::Object:
        AddObjectRow(scene.GetText(), text, row.bits, row.label, row.key);
        break;
    case RoleFiller::Player:
        AddPlayerRow(text, row.bits, row.label, row.key);
        break;
    case RoleFiller::Puzzle:
        AddPuzzleRow(row.rule, text, row.label, row.key);
        break;
    case RoleFiller::Role:
        AddRoleRow(text);
        break;
    case RoleFiller::Scene:
        AddSceneRow(text, row.bits, row.label, row.key);
        break;
    case RoleFiller::Sentence:
        AddSentenceRow(context.GetText(), text, row.narrow, row.label, row.key, row.bits);
        break;
    case RoleFiller::Sequence:
        AddSequenceRow(row.rule, text, row.label, row.key);
        break;
    case RoleFiller::Shot:
        AddShotRow(scene.GetText(), text, row.bits, row.label, row.key);
        break;
    case RoleFiller::Still:
        AddStillRow(scene.GetText(), text, row.bits);
        break;
    case RoleFiller::Song:
        AddSongRow(text);
        break;
    case RoleFiller::SubObject:
        AddSubObjectRow(context.GetText(), text, row.bits, row.label);
        break;
    case RoleFiller::Timeline:
        AddTimelineRow(scene.GetText(), text, row.bits);
        break;
    case RoleFiller::None:
        break;
    }
}

SString PRoleSheet::AddAnimRow(const char* object, const char* value, int bits) {
    if (IsSkipped(bits, kRuleSameType)) return SString();
    return PutChoices(m_choices.ListAnims(object), "anim", "Animation", value, bits, kRuleSameType,
                      /*variable=*/true);
}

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

SString PRoleSheet::AddCinematicRow(const char* value) {
    if (IsSkipped(kFillCreate, kRuleSameType)) return SString();
    return PutChoices(m_choices.ListCinematics(), "cinematic", "Cinematic", value, kFillCreate,
                      kRuleSameType, /*variable=*/true);
}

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

SString PRoleSheet::AddPlayerRow(const char* value, int bits, const char* label, const char* key) {
    if (IsSkipped(bits, kRuleSameType)) return SString();
    return PutChoices(m_choices.ListPlayers(bits), Or(key, "player"), Or(label, "Player"), value,
                      bits, kRuleSameType, /*variable=*/true);
}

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

SString PRoleSheet::AddSceneRow(const char* value, int bits, const char* label, const char* key) {
    if (IsSkipped(bits, kRuleSameType)) return SString();
    return PutChoices(m_choices.ListScenes(bits), Or(key, "scene"), Or(label, "Scene"), value, bits,
                      kRuleSameType, /*variable=*/true);
}

SString PRoleSheet::AddSentenceRow(const char* dialog, const char* value, bool choicesOnly,
                                   const char* label, const char* key, int bits) {
    if (IsSkipped(bits, kRuleSameType)) return SString();
    SString shown;
    SStringArray choices = m_choices.ListSentences(dialog, choicesOnly, value, bits, shown);
    return PutChoices(std::move(choices), Or(key, "sentence"), Or(label, "Sentence"),
                      shown.GetText(), bits, kRuleSameType, /*variable=*/true);
}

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

SString PRoleSheet::AddSubObjectRow(const char* object, const char* value, int bits,
                                    const char* label) {
    if (IsSkipped(bits, kRuleSameType)) return SString();
    return PutChoices(m_choices.ListSubObjects(object), "sub", Or(label, "Sub-object"), value, bits,
                      kRuleSameType, /*variable=*/true);
}

SString PRoleSheet::AddTimelineRow(const char* scene, const char* value, int bits) {
    if (IsSkipped(bits, kRuleSameType)) return SString();
    return PutChoices(m_choices.ListTimelines(scene), "timeline", "Timeline", value, bits,
                      kRuleSameType, /*variable=*/true);
}
