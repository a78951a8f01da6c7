/*
 * Runs the timeline panel of the scene page: the list of names, the one open timeline, its
 * channel, song, language and title controls, and the script editors. Loading turns the JSON array
 * into owned records, and each list row carries a bare pointer to its record. Control events enter
 * through OnTimelineNotify; a change of selection goes on to OpenTimeline, which closes the old
 * timeline before it loads the next. The records, the JSON objects and the open view refer to the
 * same data, so creating, copying and deleting must keep all three in step.
 */
#include <algorithm>
#include <functional>

#include "core/containers/SHash32.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/time/STimer.h"
#include "editors/scene/PGuiTimeline.h"
#include "editors/scene/PPageScene.h"
#include "editors/scene/PPageSceneTimelineHost.h"
#include "editors/script/PGuiCode.h"
#include "editors/script/PGuiVisual.h"
#include "graphics/SImage.h"
#include "gui/controls/SGuiButton.h"
#include "gui/core/GUIWM.h"
#include "gui/core/SGui.h"
#include "gui/list/SGuiCombo.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListItem.h"
#include "gui/list/SGuiListSub.h"
#include "gui/text/SGuiText.h"
#include "project/DocumentReads.h"
#include "project/LANGUAGE.h"
#include "project/PProjectModel.h"
#include "script/CompletionList.h"
#include "script/FINDCODE.h"
#include "shell/PShell.h"
#include "shell/TextPlace.h"

namespace {
constexpr int kShotPictureHeight = 90;
constexpr float kShotPictureSeconds = 1.0f;
constexpr int kMillisecondsPerTenth = 100;
// Counted in the same tenths as the timeline's times, so 10 is one second.
constexpr int kNewTitleDuration = 10;
constexpr int kTimelineCell = 30;
constexpr const char* kTimeFormat = "m:2s:2y";
constexpr const char* kInvalidName = "The name is invalid";
constexpr const char* kDeleteWhat = "all selected timelines";
constexpr uint32_t kPreviewBackground = 0x000000;
constexpr uint32_t kAreaBackground = 0x1E1E1E;

// The channel buttons and the modes that check them: link, X, Y, zoom, light.
constexpr uint32_t kChannelButtons[] = {
    PPageScene::kTimelineChannelLinkId, PPageScene::kTimelineChannelXId,
    PPageScene::kTimelineChannelYId, PPageScene::kTimelineChannelZoomId,
    PPageScene::kTimelineChannelLightId};
// A row is a mode and a column a button, both in the order of kChannelButtons. OnTimelineNotify
// uses a button's index as the mode, so the buttons, these rows and the table in
// SetTimelineChannel must be reordered together.
constexpr bool kChannelChecks[PPageScene::kChannelModes][std::size(kChannelButtons)] = {
    {true, true, true, true, false},
    {false, true, false, false, false},
    {false, false, true, false, false},
    {false, false, false, true, false},
    {false, false, false, false, true}};
} // namespace

// An empty or malformed name in the JSON is ignored and the record keeps the name it was
// constructed with.
void PPageScene::_PTimeline::LoadName() {
    const SString read = ReadString(json, "name");
    if (!read.IsEmpty() && read.IsIdentifier()) name = read;
}

// Rebuilds records and rows from the open JSON. The host is created once and reused by later
// loads. Rows are sorted a single time after the loop, and the closing call puts the controls into
// their state for no open timeline. A missing array simply gives an empty list.
void PPageScene::LoadTimelines() {
    ClearTimelines();
    if (!timelineHost) timelineHost = std::make_unique<_TimelineHost>(*this);
    if (timeline) timeline->SetHost(timelineHost.get());
    timelineArray = openJson ? openJson->GetArray("timelines") : nullptr;
    for (int i = 0; timelineArray && i < timelineArray->GetCount(); i++) {
        auto record = std::make_unique<_PTimeline>(this, ReadObjAt(timelineArray, i));
        // Remains valid after the move below, since only the owning pointer changes place and not
        // the record itself.
        _PTimeline* held = record.get();
        InsertTimelineRecord(std::move(record));
        held->LoadName();
        AddTimelineRow(held);
    }
    SortTimelineRows();
    CloseTimeline();
}

// The view and the rows are emptied before the records are destroyed, because both refer to data
// reached through them. The array belongs to the open JSON, so its pointer is dropped and not
// deleted.
void PPageScene::ClearTimelines() {
    if (timeline) timeline->Clear();
    if (timelineNames) timelineNames->Clear(/*notify=*/false);
    timelineRecords.clear();
    timelineArray = nullptr;
}

// Keeps the records ordered by address, not by name, so that GetTimelineRecord can search them by
// halves. Adding to the vector in any other way would break that search.
void PPageScene::InsertTimelineRecord(std::unique_ptr<_PTimeline> record) {
    auto place =
        std::lower_bound(timelineRecords.begin(), timelineRecords.end(), record.get(),
                         [](const std::unique_ptr<_PTimeline>& held, const _PTimeline* key) {
                             // std::less gives a total order even for pointers to unrelated
                             // objects, which the plain operator does not promise.
                             return std::less<const _PTimeline*>()(held.get(), key);
                         });
    timelineRecords.insert(place, std::move(record));
}

// The record pointer stored on the row is how selection, renaming and deletion get back from a row
// to its timeline. Rows are added unsorted, so callers follow up with SortTimelineRows.
ID PPageScene::AddTimelineRow(_PTimeline* record) {
    if (!timelineNames) return SGuiList::kNone;
    const ID row = timelineNames->AddTextItem(record->name.GetText(), SGuiList::kRoot,
                                              SGuiList::kNone, SGuiList::kFirst);
    timelineNames->SetSubPtr(row, record, SGuiList::kFirst);
    return row;
}

void PPageScene::SortTimelineRows() {
    if (!timelineNames || !timelineNames->root) return;
    timelineNames->root->SortChildren(0, -1, SGuiList::kFirst, 0, SGuiList::kCompareText);
    timelineNames->UpdateLayout();
    timelineNames->Invalidate();
}

// Turns a row into its record, or null for a row that is gone. The stored pointer is only compared
// by address until it is found among the owned records, so a pointer to a deleted record is never
// dereferenced.
PPageScene::_PTimeline* PPageScene::GetTimelineRecord(ID row) const {
    if (!timelineNames || !timelineNames->GetItem(row)) return nullptr;
    auto* record = static_cast<_PTimeline*>(timelineNames->GetSubPtr(row, SGuiList::kFirst));
    if (!record) return nullptr;
    auto place =
        std::lower_bound(timelineRecords.begin(), timelineRecords.end(), record,
                         [](const std::unique_ptr<_PTimeline>& held, const _PTimeline* key) {
                             return std::less<const _PTimeline*>()(held.get(), key);
                         });
    return place != timelineRecords.end() && place->get() == record ? record : nullptr;
}

// Creates the JSON object, the record and the row together, and writes the default name to the
// JSON so both sides agree. It returns null when no timeline array is loaded. Marking the document
// as modified is left to the caller.
PPageScene::_PTimeline* PPageScene::NewTimeline() {
    if (!timelineArray) return nullptr;
    SJsonObj* object = timelineArray->AddObj(-1);
    object->SetInt("id", TakeNextId());
    auto record = std::make_unique<_PTimeline>(this, object);
    _PTimeline* held = record.get();
    object->SetString("name", held->name);
    InsertTimelineRecord(std::move(record));
    AddTimelineRow(held);
    SortTimelineRows();
    return held;
}

// Copies the timeline of the current row, and fails when several rows are selected because
// GetCurrentTimelineId then gives no row. The open timeline is saved first, since the copy is made
// from JSON and would otherwise lack its latest edits.
bool PPageScene::DuplicateTimeline() {
    if (timeline) timeline->Save();
    const ID current = GetCurrentTimelineId();
    const _PTimeline* source = GetTimelineRecord(current);
    if (!source || !source->json) return false;
    _PTimeline* copy = NewTimeline();
    if (!copy) return false;
    copy->name = source->name;
    copy->json->CopyFrom(*source->json);
    // CopyFrom has just brought over the source's content, so the id is set again afterwards to
    // keep the two timelines apart. A duplicate therefore takes two ids, one in NewTimeline and
    // one here.
    copy->json->SetInt("id", TakeNextId());
    if (timelineNames) {
        // The row still shows the default name from NewTimeline. It is looked up by record pointer
        // because names need not be unique: the copy has the same name as its source.
        const ID row = timelineNames->FindItemByPtr(copy, SGuiList::kFirst, SGuiList::kRoot);
        timelineNames->SetSubText(row, copy->name.GetText(), SGuiList::kFirst);
    }
    SortTimelineRows();
    SetModified();
    return true;
}

// Empty text stands for the default name, and accepted names are stored in upper case. On false
// nothing has changed, and OnTimelineNotify passes the refusal back to the list as -1.
bool PPageScene::RenameTimeline(ID row, const SString& text) {
    _PTimeline* record = GetTimelineRecord(row);
    if (!record) return false;
    SString name = text.IsEmpty() ? SString(kDefaultTimelineName) : text;
    if (!name.IsIdentifier()) {
        if (HasApp()) GetApp().ShowMessage(kInvalidName);
        return false;
    }
    name.MakeUpper();
    record->name = name;
    if (record->json) record->json->SetString("name", name);
    // No null check is needed for the list here: GetTimelineRecord has already returned null if
    // there is none.
    timelineNames->SetSubText(row, name.GetText(), SGuiList::kFirst);
    SortTimelineRows();
    SetModified();
    return true;
}

// Accepts null or an unknown pointer and returns false for it. The order matters: the view lets go
// of the JSON object before the array removes it, and the record is erased last because its json
// and its address are needed up to then.
bool PPageScene::DeleteTimeline(_PTimeline* record) {
    auto place = std::find_if(
        timelineRecords.begin(), timelineRecords.end(),
        [record](const std::unique_ptr<_PTimeline>& held) { return held.get() == record; });
    if (!record || place == timelineRecords.end()) return false;
    if (timeline && timeline->json == record->json) timeline->Clear();
    if (timelineArray) timelineArray->Remove(record->json);
    if (timelineNames) {
        const ID row = timelineNames->FindItemByPtr(record, SGuiList::kFirst, SGuiList::kRoot);
        if (row != SGuiList::kNone) timelineNames->RemoveItem(row, /*notify=*/false, nullptr);
    }
    timelineRecords.erase(place);
    return true;
}

void PPageScene::DeleteSelectedTimelines() {
    if (!timelineNames || !HasApp() || !GetApp().ConfirmDelete(kDeleteWhat, nullptr)) return;
    SArray<ID> rows = timelineNames->GetSelection();
    // The current row can lie outside the selection, for instance when Delete is pressed on it,
    // and is then deleted too. The ids are collected before the first removal, so the loop does
    // not walk a changing selection.
    if (timelineNames->currentRow != SGuiList::kNone &&
        !timelineNames->IsSelected(timelineNames->currentRow))
        rows.Add(timelineNames->currentRow);
    for (int i = 0; i < rows.GetCount(); i++)
        DeleteTimeline(GetTimelineRecord(rows[i]));
    // The rows were removed without notification, so the buttons and the open timeline are brought
    // up to date here.
    OnTimelineSelection();
    SetModified();
}

// Several selected rows count as no current timeline, which makes OpenTimeline close the panel
// instead of choosing one of them.
ID PPageScene::GetCurrentTimelineId() const {
    if (!timelineNames || !timelineNames->GetItem(timelineNames->currentRow) ||
        timelineNames->GetSelectionCount() > 1)
        return SGuiList::kNone;
    return timelineNames->currentRow;
}

// Gives null while the page is not shown, or when the control is missing or not a button, so
// callers test the result each time.
SGuiButton* PPageScene::GetTimelineButton(uint32_t id) const {
    return IsShown() ? dynamic_cast<SGuiButton*>(FindControl(id)) : nullptr;
}

// The language list is not covered here; FillTimelineLanguages enables it once it has been filled.
void PPageScene::EnableTimelineControls(bool on) {
    for (uint32_t id : {kTimelineRuleId, kTimelineSkipId})
        if (SGuiButton* button = GetTimelineButton(id)) button->Enable(on);
    for (uint32_t id : kChannelButtons)
        if (SGuiButton* button = GetTimelineButton(id)) button->Enable(on);
    if (songCombo) songCombo->Enable(on);
    if (timelineTitle) timelineTitle->Enable(on);
}

// The old timeline is closed even when the new one can't be opened, so a false result leaves an
// empty, disabled panel. Languages are filled before the song is selected, because
// SelectTimelineSong reads the language from that list.
bool PPageScene::OpenTimeline(ID row) {
    CloseTimeline();
    _PTimeline* record = GetTimelineRecord(row);
    if (!record || !timeline || !timeline->Load(record->json)) return false;
    EnableTimelineControls(true);
    FillTimelineLanguages();
    SelectTimelineSong();
    // The button is checked for a timeline that can't be skipped, the reverse of the skippable
    // field that OnTimelineNotify sets from it.
    if (SGuiButton* skip = GetTimelineButton(kTimelineSkipId))
        skip->SetChecked(ReadBool(record->json, "noskip"), /*notify=*/false);
    RefreshTimelineShots();
    return true;
}

void PPageScene::FillTimelineLanguages() {
    if (!languageCombo) return;
    // Read before the list is cleared, so the chosen language carries over from one timeline to
    // the next. If the project no longer has it, the native language is selected.
    SString remembered;
    languageCombo->GetText(remembered);
    languageCombo->Clear();
    if (const PProjectModel* project = GetProject()) {
        const SArray<LANGUAGE*>& languages = project->GetProjectLanguages();
        for (int i = 0; i < languages.GetCount(); i++)
            languageCombo->AddItem(languages[i]->displayName.GetText(), -1);
        if (!languageCombo->SelectText(remembered.GetText())) {
            const LANGUAGE* native = project->GetNativeLanguage();
            languageCombo->SelectText(native ? native->displayName.GetText() : "");
        }
    }
    languageCombo->Enable(true);
}

void PPageScene::FillSongs() {
    if (!songCombo) return;
    songCombo->Clear();
    SStringArray songs;
    if (const PProjectModel* project = GetProject()) GetProjectOggFiles(*project, songs);
    songCombo->AddItems(&songs);
    // The empty entry goes to index 0, which SelectTimelineSong and CloseTimeline select to show
    // that there is no song.
    songCombo->AddItem("", 0);
    songCombo->Enable(false);
    if (timelineTitle) timelineTitle->Enable(false);
}

// Songs are kept per language, so this runs on opening and again when the language changes. A song
// that is not in the list is shown as the empty entry.
void PPageScene::SelectTimelineSong() {
    if (!songCombo || !timeline || !timeline->IsOpen()) return;
    const LANGUAGE* language = GetTimelineLanguage();
    const SString& song = timeline->song[size_t(language ? language->index : 0)];
    if (!songCombo->SelectText(song.GetText())) songCombo->SetSelection(0);
}

void PPageScene::CloseTimeline() {
    for (uint32_t id : {kTimelineRuleId, kTimelineSkipId})
        if (SGuiButton* button = GetTimelineButton(id)) button->Enable(false);
    for (uint32_t id : kChannelButtons)
        if (SGuiButton* button = GetTimelineButton(id)) button->Enable(false);
    if (timeline) timeline->Clear();
    if (timelineTitle) {
        timelineTitle->SetText("");
        timelineTitle->Enable(false);
    }
    if (songCombo) {
        // The empty entry: no song of a timeline no longer open stays shown.
        songCombo->SetSelection(0);
        songCombo->Enable(false);
    }
    if (languageCombo) languageCombo->Enable(false);
    // Must follow the view's Clear above, so that the preview is drawn for no open timeline.
    UpdateTimelineTime();
    ClearScriptViews();
}

void PPageScene::ClearScriptViews() {
    if (code) code->Clear();
    if (!visual) return;
    visual->Clear();
    visual->shown = false;
    visual->Invalidate();
}

void PPageScene::UpdateTimelineTime() {
    if (!timelinePreview) return;
    // Black frames a picture; without a timeline the panel is the area's own grey.
    const bool open = timeline && timeline->IsOpen();
    timelinePreview->backgroundColor = open ? kPreviewBackground : kAreaBackground;
    timelinePreview->Invalidate();
    if (!open) {
        timelinePreview->SetText("");
        timelinePreview->SetImage(nullptr);
        return;
    }
    STimer timer;
    // The current time is in tenths of a second: 25 becomes 2500 milliseconds.
    timer.SetDuration(timeline->currentTime * kMillisecondsPerTenth);
    // The string carries the format in and the finished text out.
    SString text(kTimeFormat);
    timer.FormatDuration(&text);
    timelinePreview->SetText(text.GetText());
    // The picture is owned here and freed on return, which is why the preview is given a copy.
    // With no picture, or one without pixels, the old image is removed so that it does not stay on
    // show.
    std::unique_ptr<SImage> image = timeline->GetPreviewImage(timeline->currentTime);
    if (image && image->pixels)
        timelinePreview->SetImageCopy(image.get());
    else
        timelinePreview->SetImage(nullptr);
}

// Replaces the shot pictures the view holds and redraws. With no timeline open the old pictures
// are still dropped, and none are rendered.
void PPageScene::RefreshTimelineShots() {
    if (!timeline) return;
    timeline->shotImages.clear();
    if (timeline->IsOpen()) {
        SHash32<SImage*> images;
        // Passes -1 where the host's RenderShot passes a single shot's id, and takes in every
        // picture that comes back.
        RenderShots(images, -1, /*onlyTimeline=*/true, nullptr, kShotPictureHeight,
                    kShotPictureSeconds);
        images.Begin();
        while (images.Next()) {
            uint32_t id = 0;
            images.GetKey(id);
            // Ownership moves to the view here, so the table must not be emptied with DeleteAll as
            // RenderShot does.
            timeline->SetShotImage(int(id), std::unique_ptr<SImage>(*images.GetValue()));
        }
    }
    UpdateTimelineTime();
    timeline->Invalidate();
}

// Null means that no script is selected and clears both editors. An empty string is a real script
// without text: it is loaded into the editor, but not checked for errors. Only the editor of the
// current view, blocks or text, is filled.
void PPageScene::ShowTimelineScript(const SString* text) {
    if (!text) {
        ClearScriptViews();
        return;
    }
    if (HasApp() && GetApp().IsBlockViewOn()) {
        if (!visual) return;
        visual->Clear();
        visual->mode = PGuiVisual::kModeNormal;
        visual->SetCode(text->GetText(), /*clearUndo=*/true);
        return;
    }
    if (!code) return;
    code->Reset();
    code->SetText(text->GetText());
    if (!text->IsEmpty()) code->CheckErrors();
}

// Modes outside the table are ignored. Mode 2, for example, checks only the Y button, makes Y the
// active channel and turns linking off. Linked mode checks four buttons and uses X as the active
// channel.
void PPageScene::SetTimelineChannel(int mode) {
    if (mode < kChannelLinked || mode >= kChannelModes) return;
    for (size_t i = 0; i < std::size(kChannelButtons); i++)
        if (SGuiButton* button = GetTimelineButton(kChannelButtons[i]))
            button->SetChecked(kChannelChecks[mode][i], /*notify=*/false);
    if (!timeline) return;
    // The first channel checked in the order X, Y, zoom, light.
    constexpr int kChannelOfMode[kChannelModes] = {
        PTimelineModel::kChannelX, PTimelineModel::kChannelX, PTimelineModel::kChannelY,
        PTimelineModel::kChannelZoom, PTimelineModel::kChannelLight};
    timeline->activeChannel = kChannelOfMode[mode];
    timeline->linkChannels = mode == kChannelLinked;
    timeline->Invalidate();
}

// The language list is matched by its displayed text, ignoring case, so that text is the only
// record of the choice. An empty or unknown text falls back to the native language; without a
// project the result is null.
const LANGUAGE* PPageScene::GetTimelineLanguage() const {
    const PProjectModel* project = const_cast<PPageScene*>(this)->GetProject();
    if (!project) return nullptr;
    SString shown;
    if (languageCombo) languageCombo->GetText(shown);
    const SArray<LANGUAGE*>& languages = project->GetProjectLanguages();
    for (int i = 0; i < languages.GetCount(); i++)
        if (!shown.IsEmpty() &&
            languages[i]->displayName.Compare(shown, /*caseSensitive=*/false) == 0)
            return languages[i];
    return project->GetNativeLanguage();
}

// Goes to a timeline by its JSON id, then optionally to a time and a stretch of script. A time of
// -1 stops after the selection, an offset of -1 after the script is shown. False means only that
// no such timeline is listed; true does not promise that the time or text was reached.
bool PPageScene::SelectTimelineItem(int id, int time, int offset, int length) {
    if (!timelineNames || !timelineNames->root) return false;
    ID found = SGuiList::kNone;
    for (const auto& child : timelineNames->root->children) {
        const _PTimeline* record = GetTimelineRecord(child->id);
        if (record && ReadInt(record->json, "id") == id) {
            found = child->id;
            break;
        }
    }
    if (found == SGuiList::kNone) return false;
    if (window) window->ShowCell(kTimelineCell, true);
    // Notification is on because OnTimelineSelection is what opens the timeline, and the steps
    // below need it open.
    timelineNames->SelectItem(found, /*show=*/true, /*user=*/false, /*notify=*/true);
    if (time == -1 || !timeline || !timeline->IsOpen()) return true;
    timeline->SetTime(time);
    auto script = timeline->scriptTimes.find(time);
    // A script that is already selected is not loaded again, which would reset the editor.
    if (script != timeline->scriptTimes.end() && script->second != timeline->selectedScript) {
        timeline->selectedScript = script->second;
        ShowTimelineScript(&script->second->script);
        timeline->Invalidate();
    }
    if (offset == -1 || !code) return true;
    const SString* text = timeline->selectedScript ? &timeline->selectedScript->script : nullptr;
    const LINECOLUMN place = GetTextPlace(text ? text->GetText() : "", offset);
    code->SetFocus();
    // Passes the end of the match first and its start second: column 4 with length 5 gives 9, then
    // 4, on the same line.
    code->Select(place.line, place.column + length, place.line, place.column, /*mode=*/1);
    return true;
}

void PPageScene::ShowFindResult(const FINDCODE_RESULT* result) {
    // A timeline id of 0 marks a result that lies outside the timelines, so it is left alone.
    if (!result || !result->item || result->item->timelineId == 0) return;
    SelectTimelineItem(result->item->timelineId, result->item->time, result->position,
                       result->length);
}

void PPageScene::OnTimelineSelection() {
    if (!timelineNames) return;
    const int selected = timelineNames->GetSelectionCount();
    if (SGuiButton* duplicate = GetTimelineButton(kTimelineDuplicateId))
        duplicate->Enable(selected == 1);
    if (SGuiButton* remove = GetTimelineButton(kTimelineDeleteId)) remove->Enable(selected >= 1);
    // With none or several selected this closes the open timeline, in step with the buttons above.
    OpenTimeline(GetCurrentTimelineId());
}

// Writes the typed text into the title at the current time, in the slot of the chosen language. If
// there is no title there, one is added first.
void PPageScene::OnTimelineTitleChanged() {
    if (!timeline || !timeline->IsOpen() || !timelineTitle) return;
    const int now = timeline->currentTime;
    PTimelineModel::_TITLE* title = timeline->GetTitleAt(now);
    if (!title) {
        // A new title is cut short so that it does not run into the next. At time 40 with the next
        // title at 46, room is 6 and the title lasts 6 instead of 10. The minimum is taken in 64
        // bits before narrowing to int.
        const int64_t room = timeline->NextTitleStart(now) - now;
        title = timeline->AddTitle(now, int(std::min<int64_t>(kNewTitleDuration, room)));
    }
    const LANGUAGE* language = GetTimelineLanguage();
    if (title && language) {
        SString text;
        timelineTitle->GetText(text);
        title->text[size_t(language->index)] = text;
    }
    timeline->Invalidate();
    SetModified();
}

// The editor's text goes straight into the selected script, so the script is current after each
// change and needs no separate step to apply it.
void PPageScene::OnTimelineCodeChanged() {
    if (timeline && timeline->selectedScript && code)
        code->GetText(timeline->selectedScript->script);
    if (code) code->CheckErrors();
    SetModified();
}

// Returns true when the event was dealt with here and false to let the caller try elsewhere. The
// answer is written only for a rename, where 0 accepts the new text and -1 refuses it.
bool PPageScene::OnTimelineNotify(SGuiBase* sender, uint32_t notification, WPARAM wParam, LPARAM,
                                  int64_t& answer) {
    if (!sender) return false;
    const uint32_t id = sender->id;
    if (sender == timelineNames) {
        if (notification == SGuiList::kNotifySelection) {
            OnTimelineSelection();
        } else if (notification == SGuiList::kNotifyValueChanged) {
            auto* cell = reinterpret_cast<SGuiListSub*>(wParam);
            SString text = cell ? cell->text : SString();
            answer = RenameTimeline(timelineNames->currentRow, text) ? 0 : -1;
        } else if (notification == kNotifyKeyDown && wParam == VK_DELETE &&
                   timelineNames->currentRow != SGuiList::kNone) {
            DeleteSelectedTimelines();
        } else {
            return false;
        }
        return true;
    }
    if (notification == SGuiButton::kNotifyClicked) {
        if (id == kTimelineNewId) {
            if (NewTimeline()) SetModified();
        } else if (id == kTimelineDeleteId) {
            DeleteSelectedTimelines();
        } else if (id == kTimelineDuplicateId) {
            DuplicateTimeline();
        } else if (id == kTimelineRuleId && timeline) {
            timeline->SetTime(0);
            timeline->scrollTenths = 0;
            timeline->Invalidate();
        } else {
            return false;
        }
        return true;
    }
    if (notification == SGuiButton::kNotifyChecked) {
        const auto* channel = std::find(std::begin(kChannelButtons), std::end(kChannelButtons), id);
        if (channel != std::end(kChannelButtons)) {
            // The button's index serves as the mode: the Y button is third, so it gives mode 2.
            SetTimelineChannel(int(channel - std::begin(kChannelButtons)));
        } else if (id == kTimelineSkipId && timeline) {
            if (auto* skip = dynamic_cast<SGuiButton*>(sender))
                timeline->skippable = !skip->checked;
            SetModified();
        } else {
            return false;
        }
        return true;
    }
    if (notification == SGuiCombo::kNotifySelection && sender == languageCombo) {
        if (!timeline) return true;
        // The time stays the same, but is set again because the titles, like the song selected
        // next, differ by language.
        timeline->SetTime(timeline->currentTime);
        SelectTimelineSong();
        return true;
    }
    if (notification == SGuiCombo::kNotifySelection && sender == songCombo) {
        const LANGUAGE* language = GetTimelineLanguage();
        if (wParam && timeline && timeline->IsOpen() && language) {
            songCombo->GetText(timeline->song[size_t(language->index)]);
            SetModified();
        }
        return true;
    }
    if (notification == SGuiText::kNotifyChanged && sender == timelineTitle) {
        OnTimelineTitleChanged();
        return true;
    }
    if (notification == SGuiText::kNotifyChanged && sender == code) {
        OnTimelineCodeChanged();
        return true;
    }
    if (notification == PGuiVisual::kNotifyBlocksChanged && sender == visual) {
        // The block editor returns its content as script text, so both editors store into the same
        // field.
        if (timeline && timeline->selectedScript)
            timeline->selectedScript->script = visual->GetCode(/*selectedOnly=*/false);
        SetModified();
        return true;
    }
    return false;
}
