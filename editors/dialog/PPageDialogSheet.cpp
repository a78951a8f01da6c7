/*
 * Fills the property sheet for the main box, or for the dialog itself when there is no such box,
 * and takes edited values back. FillBoxProperties walks the table of box rows and lets the kind of
 * each row decide what is added, with ListBoxChoices supplying the lists. ApplyBoxProperty goes
 * the other way, from a key and a text to the box. The two share m_heading, the title new rows go
 * under, and m_visibleRow, which is remembered while filling and used while applying.
 */
#include <climits>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "dialog/BoxProperties.h"
#include "dialog/DialogBox.h"
#include "editors/dialog/PGuiDialog.h"
#include "editors/dialog/PPageDialog.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListCol.h"
#include "gui/list/SGuiListSub.h"
#include "project/AssetNames.h"
#include "project/PProjectHost.h"
#include "project/PProjectModel.h"
#include "project/VOCABULARY.h"
#include "shell/PShell.h"

namespace {

constexpr const char* kDialogHeading = "Dialog";
constexpr const char* kSentenceHeading = "Sentence";
constexpr const char* kChoiceHeading = "Choice";
// The sheet shows this many tag rows, however many tags are stored.
constexpr int kTagCount = 4;
// The scenario boxes whose names are puzzles.
constexpr int kPuzzleBoxType = 256;
// Entries of a list that come before the sorted names: the empty one.
constexpr int kAfterEmpty = 1;

// Starts a choice list with an empty entry, so that a value can be set back to nothing.
SStringArray StartList() {
    SStringArray list;
    list.Add("");
    return list;
}

} // namespace

// Without a parent the row goes under m_heading, so AddHeading has to run first. The sheet itself
// is not checked here; the callers do that.
ID PPageDialog::AddSheetRow(uint64_t kind, const char* key, const char* label, const char* value,
                            const char* defaultValue, const SStringArray* choices, ID parent) {
    return properties->AddProperty(kind, key, label, value, defaultValue, choices, 0,
                                   parent == SGuiList::kNone ? m_heading : parent,
                                   /*expand=*/true);
}

// Reuses a title that already has this text, so rows with the same heading end up together even if
// others lie between them in the table. Only the top level is searched, so a property row deeper
// down is not taken for a title.
void PPageDialog::AddHeading(const char* label) {
    if (!properties) return;
    m_heading = properties->FindItemByText(label, SGuiList::kRoot, SGuiList::kRoot,
                                           /*recursive=*/false, /*matchCase=*/false);
    if (m_heading == SGuiList::kNone) m_heading = properties->AddPropertyTitle(label);
}

void PPageDialog::AddTagRows(SJsonObj& owner) {
    if (!properties) return;
    const ID tags =
        AddSheetRow(SGuiListSub::kTypeValue, kTagsKey, "Tags", "", "", nullptr, SGuiList::kNone);
    const SJsonArray* array = owner.GetArray(kTagsKey);
    bool empty = true;
    for (int i = 0; i < kTagCount; i++) {
        const SString value = array->GetStringAt(i);
        empty = empty && value.IsEmpty();
        // Each tag needs a key of its own to be told apart when edited. The key counts from 0 and
        // the label from 1: the third tag has a key ending in ":2" and the label "3".
        const SString key = SString(kTagsKey) + ":" + SString(i);
        AddSheetRow(SGuiListSub::kKindText, key.GetText(), SString(i + 1).GetText(),
                    value.GetText(), "", nullptr, tags);
    }
    // The parent row was added expanded; it is folded when all its tags are empty.
    if (empty) properties->ExpandItem(tags, false, false, false, /*update=*/true);
}

// Gives just the empty entry when the speaker is not an object or can't be found. ApplySpeaker
// relies on this: one entry means there is nothing to choose.
SStringArray PPageDialog::ListSpeakerAnims(const SString& speaker) const {
    SStringArray list = StartList();
    if (!HasApp() || GetAssetKindOfName(speaker.GetText()) != kAssetObject) return list;
    const PProjectModel& project = GetApp().GetProject();
    if (const SJsonObj* object = project.FindAsset(speaker.GetText()))
        project.ListObjectAnims(object, list, /*perDirection=*/false);
    return list;
}

// Builds the choices for one kind of list, starting from the empty entry. Without an app that
// entry is all there is. The box matters only for the animations.
SStringArray PPageDialog::ListBoxChoices(int list, const SJsonObj* box) const {
    SStringArray choices = StartList();
    if (!HasApp()) return choices;
    PProjectModel& project = GetApp().GetProject();
    switch (list) {
    case kBoxListObjects:
        project.ListAssets(choices, "O", /*unique=*/true);
        break;
    case kBoxListObjectsAndPlayers:
        project.ListAssets(choices, "OP", /*unique=*/true);
        break;
    case kBoxListSpeakers:
        project.ListAssets(choices, "OP", /*unique=*/true);
        choices.Add(kVoiceOver, kAfterEmpty);
        break;
    case kBoxListDirections:
        choices.Assign(project.GetVocabulary().directionNames);
        break;
    case kBoxListRoles:
        project.ListAssets(choices, "R", /*unique=*/true);
        break;
    case kBoxListPuzzles:
        project.GetHost().ListScenarioBoxNames(choices, kPuzzleBoxType);
        break;
    case kBoxListAnims:
        // A sentence offers the animations of its own speaker, so its list goes stale when the
        // speaker changes, and ApplySpeaker replaces it. A choice box doesn't depend on a speaker
        // here.
        if (!IsChoiceBox(box)) return ListSpeakerAnims(box ? box->GetString(kSpeakerKey) : "");
        project.ListChildNames(choices, "anims");
        break;
    default:
        break;
    }
    return choices;
}

void PPageDialog::FillBoxProperties() {
    if (!properties) return;
    properties->RemoveItem(SGuiList::kAll, /*notify=*/false, nullptr);
    // Both ids belong to rows that were just removed. Clearing them keeps ApplyBoxProperty from
    // writing to a row that is gone when the new sheet has no visible row.
    m_heading = SGuiList::kNone;
    m_visibleRow = SGuiList::kNone;
    if (!m_dialog || !m_view) return;
    SJsonObj* box = m_view->GetMainBox();
    // With no main box the sheet shows the tags of the dialog, matching ApplyBoxProperty, which
    // then applies the key to the dialog.
    if (!box) {
        AddHeading(kDialogHeading);
        AddTagRows(*m_dialog);
        return;
    }
    const bool choice = IsChoiceBox(box);
    const uint8_t shownFor = choice ? kBoxOfChoice : kBoxOfSentence;
    for (const BOX_ROW& row : GetBoxRows()) {
        // The boxes of a row are bits, so one row can serve both sentences and choices.
        if ((row.boxes & shownFor) == 0) continue;
        // Must come before the row is added, as AddSheetRow puts it under the current heading.
        // Rows without a heading of their own go under the one for the type of box.
        AddHeading(row.heading ? row.heading : choice ? kChoiceHeading : kSentenceHeading);
        const SString value = ReadBoxRowValue(box, row);
        switch (row.kind) {
        case kBoxRowTags:
            AddTagRows(*box);
            break;
        case kBoxRowReadOnly:
            AddSheetRow(SGuiListSub::kTypeValue, row.key, row.label, value.GetText(), "", nullptr,
                        SGuiList::kNone);
            break;
        case kBoxRowFlag: {
            const ID added =
                AddSheetRow(SGuiListSub::kKindFlag, row.key, row.label, value.GetText(),
                            row.defaultFlag ? kTrueText : kFalseText, nullptr, SGuiList::kNone);
            // Kept because ApplyBoxProperty may have to change the text of this row without
            // refilling the sheet.
            if (SString(row.key).Equals(kVisibleKey)) m_visibleRow = added;
            break;
        }
        case kBoxRowNumber: {
            const ID added = AddSheetRow(SGuiListSub::kKindInteger, row.key, row.label,
                                         value.GetText(), "0", nullptr, SGuiList::kNone);
            properties->SetRangeInt(added, 0, INT_MAX, 1);
            break;
        }
        case kBoxRowText:
            AddSheetRow(SGuiListSub::kKindText, row.key, row.label, value.GetText(), "", nullptr,
                        SGuiList::kNone);
            break;
        case kBoxRowChoice: {
            const SStringArray choices = ListBoxChoices(row.list, box);
            AddSheetRow(SGuiListSub::kKindChoice, row.key, row.label, value.GetText(), "", &choices,
                        SGuiList::kNone);
            break;
        }
        }
    }
}

// Changes the speaker and then renews the animation choices, whether or not the change was taken;
// the result tells which. A player leaves only the empty entry, a count of 1, so null is passed.
// An object with two listed animations gives 3 entries, and the list is passed. The box's
// animation is read after SetSpeaker, so the row shows what the box holds now.
bool PPageDialog::ApplySpeaker(SJsonObj* box, const SString& value) {
    const bool taken = m_view->SetSpeaker(box, value, /*refresh=*/false);
    const SStringArray anims = ListSpeakerAnims(value);
    properties->SetPropertyChoices(kAnimKey, anims.GetCount() > 1 ? &anims : nullptr,
                                   box->GetString(kAnimKey).GetText(), 0);
    return taken;
}

// Writes one edited value to the main box, or to the dialog's tags if there is none. The speaker
// takes its own path because another row depends on it.
bool PPageDialog::ApplyBoxProperty(const char* key, const SString& value) {
    if (!m_dialog || !m_view || !properties) return false;
    SJsonObj* box = m_view->GetMainBox();
    if (!box) return ApplyTagKey(*m_dialog, key, value);
    const BOX_ROW* row = FindBoxRow(key);
    bool applied = false;
    // The test for null matters: a key without a row gives null and must not count as the speaker,
    // even if the speaker had no row either.
    if (row && row == FindBoxRow(kSpeakerKey))
        applied = ApplySpeaker(box, value);
    else
        applied = ApplyBoxRow(*box, key, value);
    // If the box is hidden once this row has been applied, the visible row would still show its
    // old text, as the sheet isn't refilled here. Its value, in the second column, is therefore
    // set directly.
    if (applied && row == FindBoxRow(kShowOnSuccessKey) && box->GetBool("hidden") &&
        m_visibleRow != SGuiList::kNone && properties->columns.size() > 1)
        properties->SetSubText(m_visibleRow, kFalseText, properties->columns[1]->id);
    m_view->UpdateScrollSizes();
    return applied;
}
