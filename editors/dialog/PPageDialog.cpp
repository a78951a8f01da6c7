/*
 * Runs the editor page for one dialog asset: it builds the controls, loads the asset into the tree
 * view and turns control notifications into edits of the selected box. Init makes the controls,
 * Load fills the language lists and binds the tree, and OnNotify then passes each recognised event
 * to a handler that works on the view's main box. The chosen language indexes pick which text of a
 * box the two editors show. A null m_dialog marks the page as closed, and the tools, Save and the
 * speaker strip then do nothing.
 */
#include "editors/dialog/PPageDialog.h"

#include <cstdlib>
#include <string>

#include "assets/FrameFiles.h"
#include "core/formats/SJsonObj.h"
#include "dialog/BoxSearch.h"
#include "dialog/BoxTexts.h"
#include "dialog/BoxWalk.h"
#include "dialog/DialogBox.h"
#include "editors/dialog/PGuiDialog.h"
#include "graphics/SFont.h"
#include "graphics/SImage.h"
#include "gui/controls/SGuiButton.h"
#include "gui/controls/SGuiThumbnail.h"
#include "gui/core/SWndApp.h"
#include "gui/list/SGuiCombo.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListCol.h"
#include "gui/list/SGuiListSub.h"
#include "gui/text/SGuiText.h"
#include "project/LANGUAGE.h"
#include "project/PProjectHost.h"
#include "project/PProjectModel.h"
#include "shell/EditorIcons.h"
#include "shell/PShell.h"

namespace {

// The order is shared with tools[] and m_toolRows[]: InitTools fills row i from id i, and OnNotify
// turns a matching row back into its id.
constexpr uint32_t kToolRowIds[PPageDialog::kToolRowCount] = {
    PPageDialog::kToolsDialogId, PPageDialog::kToolsBoxId, PPageDialog::kToolsEditId,
    PPageDialog::kToolsAiId};
constexpr uint32_t kCaptionIds[] = {PPageDialog::kCaptionDialogId, PPageDialog::kCaptionBoxId,
                                    PPageDialog::kCaptionEditId, PPageDialog::kCaptionAiId,
                                    PPageDialog::kCaptionLanguageId};
// The position of an icon of an icon row is in the low 16 bits of the parameter.
constexpr LPARAM kIconPositionMask = 0xFFFF;

// The icon is an index into m_toolIcons, not an icon resource number: 7 stands for
// GetEditorIcon(555 + 7), that is 562. The text becomes the icon's tip, with the shortcut after
// the tab.
struct TOOL {
    int icon;
    const char* text;
};
constexpr TOOL kDialogTools[] = {{11, "Open folder"}, {13, "Play sentence\tSpace"}};
constexpr TOOL kBoxTools[] = {
    {0, "New choice\tC"}, {2, "New sentence\tS"}, {1, "New recent speaker\tR"}};
// An entry's position is what RunTool receives, and its number only picks the picture: "Cut box"
// is tool 0 but shows picture 7. Moving an entry means moving its EDITTOOL value too.
constexpr TOOL kEditTools[] = {{7, "Cut box\tCtrl+Shift+X"},  {8, "Cut branch\tCtrl+X"},
                               {5, "Copy box\tCtrl+Shift+C"}, {6, "Copy branch\tCtrl+C"},
                               {12, "Paste\tCtrl+V"},         {9, "Delete box\tDel"},
                               {10, "Delete branch"}};
constexpr TOOL kAiTools[] = {{4, "Validate selected AI sentences"},
                             {3, "Cancel selected AI sentences"}};
// Tools by index.
enum DIALOGTOOL { kToolOpenFolder, kToolPlay };
// The values must follow the order of kAiTools; RunTool takes index 0 as validate and any other
// index as cancel.
enum AITOOL { kToolValidateAi, kToolCancelAi };
enum BOXTOOL { kToolNewChoice, kToolNewSentence, kToolNewRecentSpeaker };
enum EDITTOOL {
    kToolCutBox,
    kToolCutBranch,
    kToolCopyBox,
    kToolCopyBranch,
    kToolPaste,
    kToolDeleteBox,
    kToolDeleteBranch
};

// The second display's marks: two bytes before each line, then a dash and a space.
constexpr const char* kLineMark = "\x01\x01";
// Must equal the length of kLineMark, since ShowSecondText subtracts it when it works out the
// padding of an empty line. The dash and space are two bytes as well, so swapping them in after
// wrapping moves no column.
constexpr int kLineMarkLength = 2;
constexpr const char* kDashSpace = "\x97 ";
constexpr const char* kDashLine = "\x97\x97\x97\x97\x97\x97\x97\x97";
constexpr const char* kLineBreak = "\r\n";
constexpr int kLineBreakLength = 2;
// A new speaker goes to the front of the strip.
constexpr ID kFrontPosition{1};

// The array is taken by reference so that Count follows from the table; a tool added to a table
// needs no separate count. Pictures and tips are added in step, so both lists share the tool's
// index.
template <size_t Count> ID AddToolRow(SGuiList& row, const TOOL (&tools)[Count]) {
    SArray<int> images;
    SStringArray tips;
    for (const TOOL& tool : tools) {
        images.Add(tool.icon);
        tips.Add(tool.text);
    }
    return row.AddPropertyIcons(&images, &tips, SGuiList::kRoot);
}

// A control that could not be made reads as empty text.
SString GetEditorText(const SGuiText* editor) {
    SString text;
    if (editor) editor->GetText(text);
    return text;
}

} // namespace

PPageDialog::PPageDialog() = default;

PPageDialog::~PPageDialog() = default;

std::unique_ptr<SGuiBase> PPageDialog::CreateControl(uint32_t type, uint32_t id, SJsonObj*) {
    // Other controls are declined with null. Without an application there is no project to hand to
    // the view, so the view is declined too.
    if (type == kTypeUser && id == kViewId && HasApp())
        return std::make_unique<PGuiDialog>(GetApp().GetProject());
    return nullptr;
}

void PPageDialog::Init() {
    MakeNavigatorHead(
        {kAssetsId, kNavigatorId, kNavInputId, kNavPreviewId, kNavClearId, kLabelFileId},
        kAssetsTitle);
    InitCaptions();
    // A control of another type casts to null, here and for the controls below, which is why the
    // rest of the page tests each pointer before using it.
    m_view = dynamic_cast<PGuiDialog*>(
        MakeControl(kViewId, [] { return std::make_unique<PGuiDialog>(GetApp().GetProject()); }));
    if (m_view) m_view->hScroll = m_view->vScroll = true;
    speakers = dynamic_cast<SGuiThumbnail*>(MakeThumbnailView(kSpeakersId));
    if (speakers) {
        speakers->backgroundColor = kSpeakersBackground;
        // A press on a speaker acts at once; the strip keeps no selection.
        speakers->option |= SGuiThumbnail::kOptionNoSelect;
    }
    properties = MakePropertyGrid(kPropertyId, kPropertyLabelWidth);
    language = dynamic_cast<SGuiCombo*>(MakeCombo(kLanguageId));
    secondLanguage = dynamic_cast<SGuiCombo*>(MakeCombo(kSecondLanguageId));
    sentence = dynamic_cast<SGuiText*>(MakeText(kSentenceId));
    secondSentence = dynamic_cast<SGuiText*>(MakeText(kSecondSentenceId));
    aiModes = dynamic_cast<SGuiThumbnail*>(MakeThumbnailView(kAiModesId));
    InitAiModes();
    // The settings' labels are title rows of their own.
    aiProperties = MakePropertyGrid(kAiPropertyId, 0);
    aiApply = dynamic_cast<SGuiButton*>(MakeButton(kAiApplyId));
    // The button and both editors start disabled; ShowTexts enables the editors once there is a
    // box to edit.
    if (aiApply) aiApply->Enable(false);
    if (sentence) sentence->Enable(false);
    if (secondSentence) secondSentence->Enable(false);
    InitTools();
    PPageAsset::Init();
}

void PPageDialog::InitCaptions() {
    for (uint32_t id : kCaptionIds)
        MakeColoredText(id, kCaptionBackground, kCaptionText);
    MakeColoredText(kAiLabelId, kAiLabelBackground, kLabelText);
}

void PPageDialog::InitTools() {
    // The rows keep a pointer to m_toolIcons, so the list is a member that lives as long as the
    // page, and it is filled before any row refers to it.
    m_toolIcons.RemoveAll();
    for (int i = 0; i < kToolIconCount; i++)
        m_toolIcons.Add(GetEditorIcon(kFirstToolIcon + i));
    for (int i = 0; i < kToolRowCount; i++) {
        tools[i] = dynamic_cast<SGuiList*>(MakeList(kToolRowIds[i]));
        SGuiList* row = tools[i];
        if (!row) continue;
        row->rowHeight = kToolRowHeight;
        row->imageSize = kToolRowHeight;
        row->backgroundColor = kToolsBackground;
        row->imageList = &m_toolIcons;
        row->AddCol("", -1, 0, SGuiList::kLast);
    }
    // Written out row by row because each table has its own length and so its own instance of
    // AddToolRow. Row i must get the table that belongs to kToolRowIds[i].
    if (tools[0]) m_toolRows[0] = AddToolRow(*tools[0], kDialogTools);
    if (tools[1]) m_toolRows[1] = AddToolRow(*tools[1], kBoxTools);
    if (tools[2]) m_toolRows[2] = AddToolRow(*tools[2], kEditTools);
    if (tools[3]) m_toolRows[3] = AddToolRow(*tools[3], kAiTools);
}

// Opening and closing.

bool PPageDialog::Load(SJsonObj* json) {
    // The base page loads last in this test, so a null document or a missing view leaves it
    // untouched.
    if (!json || !m_view || !PPageAsset::Load(json)) return false;
    // Set before the strip is pruned below, because PruneSpeakerStrip returns at once while
    // m_dialog is null.
    m_dialog = json->GetObj("dialog");
    m_view->scroll = VEC2{0, 0};
    m_view->GetTree().Load(json);
    if (properties) properties->RemoveItem(SGuiList::kAll, /*notify=*/false, nullptr);
    // Clears and refills both combos, so a language chosen for the previous asset falls back to
    // the native one.
    FillLanguages();
    m_view->RefreshSpeakerMenus();
    PruneSpeakerStrip();
    ShowTexts(nullptr);
    // ShowTexts(nullptr) empties the control but not the remembered text; without this, a later
    // ShowSecondText(nullptr) would bring back a sentence of the previous dialog.
    m_secondText = SString();
    m_view->Invalidate();
    return true;
}

void PPageDialog::Close() {
    // Cleared first, so that from here on Save and RunTool find no dialog and return.
    m_dialog = nullptr;
    if (properties) properties->RemoveItem(SGuiList::kAll, /*notify=*/false, nullptr);
    if (m_view) m_view->Reset();
    PPageAsset::Close();
}

void PPageDialog::Save() {
    // The texts are already in the document, because OnSentenceEdited writes them as they change;
    // only the tree has something left to write.
    if (m_dialog && m_view) m_view->GetTree().Save();
}

void PPageDialog::ShowPlace(const char* place) {
    if (!m_view || !place) return;
    // atoi gives 0 for text that does not start with a number, so such a place looks for box 0. An
    // id that no box has leaves selection and scroll position alone.
    SJsonObj* box = m_view->GetTree().FindBoxById(std::atoi(place));
    if (!box) return;
    m_view->GetTree().SelectBox(box);
    m_view->ScrollToBox(box);
}

// Search.

void PPageDialog::Find() {
    // Forgotten before the question, so even a cancelled Find makes the next FindNext start at the
    // root.
    SetLastHit(nullptr, -1);
    // The box edits a copy that starts with the previous search text; m_searchText changes only
    // when the user confirms.
    SString text = m_searchText;
    if (!HasApp() || !GetApp().GetProject().GetHost().ShowInputBox(kFindCaption, text, 0, 0))
        return;
    m_searchText = text;
    FindNext();
}

void PPageDialog::FindNext() {
    if (m_searchText.IsEmpty() || !m_view) return;
    PDialogTree& tree = m_view->GetTree();
    BOX_PLACE place;
    // FindPlace must succeed before the hit is used, since the box may have been deleted after it
    // was found. If it is gone, or nothing follows it within its parent, control falls through to
    // the search from the root.
    if (m_lastHit && tree.FindPlace(m_lastHit, place) &&
        m_view->FindText(place.parent, m_searchText, m_lastHit, m_lastHitEnd))
        return;
    m_view->FindText(tree.GetRoot(), m_searchText, nullptr, 0);
}

void PPageDialog::GoToBoxId() {
    if (!m_view || !HasApp()) return;
    PDialogTree& tree = m_view->GetTree();
    SJsonObj* main = tree.GetMainBox();
    SString text;
    // The question is prefilled with the main box's id, or left empty when there is no main box.
    if (main) text.Format("%d", GetBoxId(main));
    if (!GetApp().GetProject().GetHost().ShowInputBox(kGoToCaption, text, 0, 0)) return;
    const int id = ParseBoxId(text);
    // A negative result from ParseBoxId counts as no id, and the tree is not searched.
    SJsonObj* box = id >= 0 ? tree.FindBoxById(id) : nullptr;
    if (!box) return;
    // When the id is that of the main box, the selection is left as it is and the view only
    // scrolls.
    if (box != main) tree.SelectBox(box);
    m_view->ScrollToBox(box);
}

void PPageDialog::SetLastHit(const SJsonObj* box, int end) {
    m_lastHit = box;
    m_lastHitEnd = end;
}

void PPageDialog::SelectInSentence(int index, int length) {
    if (!sentence) return;
    int line = 0, column = index;
    while (line + 1 < sentence->GetLineCount() && column > sentence->GetLine(line).GetLength())
        column -= sentence->GetLine(line++).GetLength() + kLineBreakLength;
    sentence->SetFocus();
    sentence->Select(line, column + length, line, column, -1);
}

// Languages.

void PPageDialog::FillLanguages() {
    // m_languageKeys and the items of both combos are filled in the same order, so a selected
    // index can be looked up in the key list. The combos show each language's key, while the list
    // keeps its id, under which box texts are stored.
    m_languageKeys.Free();
    if (language) language->Clear();
    if (secondLanguage) secondLanguage->Clear();
    if (!HasApp()) return;
    const PProjectModel& project = GetApp().GetProject();
    const SArray<LANGUAGE*>& languages = project.GetProjectLanguages();
    for (int i = 0; i < languages.GetCount(); i++) {
        if (language) language->AddItem(languages[i]->key.GetText(), -1);
        if (secondLanguage) secondLanguage->AddItem(languages[i]->key.GetText(), -1);
        m_languageKeys.Add(languages[i]->id.GetText());
    }
    // Both choices start on the native language, or on none if the project has no native one. The
    // const_cast only matches the element type that Find compares; the record is not changed.
    const LANGUAGE* native = project.GetNativeLanguage();
    for (SGuiCombo* combo : {language, secondLanguage})
        if (combo) combo->SetSelection(native ? languages.Find(const_cast<LANGUAGE*>(native)) : -1);
}

LANGUAGE* PPageDialog::GetLanguage() const {
    const SString key = GetLanguageKey();
    // Goes from index to id to record, so the project is asked afresh on each call and no LANGUAGE
    // pointer is kept here.
    return key.IsEmpty() || !HasApp() ? nullptr : GetApp().GetProject().FindLanguage(key.GetText());
}

LANGUAGE* PPageDialog::GetSecondLanguage() const {
    const SString key = GetSecondLanguageKey();
    return key.IsEmpty() || !HasApp() ? nullptr : GetApp().GetProject().FindLanguage(key.GetText());
}

SString PPageDialog::GetLanguageKey() const {
    const int index = language ? language->GetSelection() : -1;
    // No selection, a missing combo and an index beyond the list all give an empty key, so callers
    // need no range check.
    return index >= 0 && index < m_languageKeys.GetCount() ? m_languageKeys.GetAt(index)
                                                           : SString();
}

SString PPageDialog::GetSecondLanguageKey() const {
    const int index = secondLanguage ? secondLanguage->GetSelection() : -1;
    return index >= 0 && index < m_languageKeys.GetCount() ? m_languageKeys.GetAt(index)
                                                           : SString();
}

// The editors.

void PPageDialog::ShowTexts(SJsonObj* box) {
    // Runs for both cases, so a box enables the editors and null disables them before their text
    // is set.
    for (SGuiText* editor : {sentence, secondSentence})
        if (editor) editor->Enable(box != nullptr);
    if (box) {
        BOX_TEXTS texts;
        // The same record is filled twice, once per language; the first text is already in its
        // editor when the second call overwrites it.
        GetBoxTexts(box, GetLanguageKey(), texts);
        if (sentence) sentence->SetText(texts.text.GetText());
        GetBoxTexts(box, GetSecondLanguageKey(), texts);
        ShowSecondText(texts.text.GetText());
    } else {
        if (sentence) sentence->SetText("");
        if (secondSentence) secondSentence->SetText("");
    }
    // Comes last and runs without a box too, because the sheet then shows the dialog's own rows.
    FillBoxProperties();
}

void PPageDialog::ShowSecondText(const char* text) {
    if (!secondSentence) return;
    // Keeps the unwrapped text, so a null call can wrap it again, for instance after the control's
    // width has changed.
    if (text) m_secondText = text;
    const SFont* font = secondSentence->font ? secondSentence->font : &secondSentence->ownFont;
    const float charWidth = font->averageCharWidth;
    // A font without an average width gives 0 columns instead of a division by zero, and the next
    // line raises the width to at least 1.
    const int columns = charWidth > 0 ? int(float(secondSentence->GetViewRect().w) / charWidth) : 0;
    const int width = std::max(columns, 1);
    SStringArray lines;
    // Empty lines are kept, since they have to appear as dash lines further down.
    m_secondText.SplitLines(&lines, /*skipEmpty=*/false);
    SString marked;
    for (int i = 0; i < lines.GetCount(); i++) {
        if (i > 0) marked += kLineBreak;
        // The mark goes in before wrapping, so only the start of a paragraph carries it; the
        // continuation lines that WrapText makes get no dash.
        marked += kLineMark;
        marked += lines.GetAt(i);
    }
    marked.WrapText(0, width - 1, /*padRight=*/true);
    // A marked empty line is the marks and the padding; it shows as a dash line.
    SString emptyLine(kLineMark);
    // Builds the exact form an empty paragraph has after wrapping. With a width of 20, lines are
    // padded to 19 characters: 2 marks and 20 - 1 - 2 = 17 spaces, then the line break. If the
    // wrap width changes, this count must change with it.
    emptyLine.InsertChars(' ', -1, std::max(width - 1 - kLineMarkLength, 0));
    emptyLine += kLineBreak;
    // Must come before the marks are replaced, because the pattern it looks for begins with them.
    marked.Replace(emptyLine.GetText(), (SString(kDashLine) + kLineBreak).GetText(), false);
    marked.Replace(kLineMark, kDashSpace, false);
    secondSentence->SetText(marked.GetText());
}

void PPageDialog::OnSentenceEdited() {
    SJsonObj* main = m_view ? m_view->GetMainBox() : nullptr;
    if (!main) return;
    const SString text = GetEditorText(sentence);
    // The text goes straight into the box in the document, without waiting for focus to leave the
    // editor.
    main->GetObj("text")->SetString(GetLanguageKey().GetText(), text);
    // The layout is dropped as well as the picture, because a longer or shorter text can change
    // the space a box needs.
    m_view->InvalidateLayout();
    m_view->Invalidate();
    // With the same language in both combos, as after Load, the reference display follows the
    // typing.
    if (language && secondLanguage && language->GetSelection() == secondLanguage->GetSelection())
        ShowSecondText(text.GetText());
    if (HasApp()) GetApp().SetModified(true);
}

void PPageDialog::OnLanguageChosen(bool second) {
    SJsonObj* main = m_view ? m_view->GetMainBox() : nullptr;
    if (!main) return;
    // Only the editor of the combo that changed is refilled. The new text is read from the main
    // box, so without one nothing is shown.
    const SString key = second ? GetSecondLanguageKey() : GetLanguageKey();
    const SString text = main->GetObj("text")->GetString(key.GetText());
    if (second)
        ShowSecondText(text.GetText());
    else if (sentence)
        sentence->SetText(text.GetText());
}

// The speaker strip.

ID PPageDialog::FindSpeakerItem(const SString& name) const {
    // Names match regardless of case, so "Anna" finds an item stored as "ANNA". Header items are
    // passed over, and an ID of 0 means not found.
    if (!speakers) return ID();
    for (const auto& item : speakers->items)
        if (!item->header && item->dataText.Compare(name, /*caseSensitive=*/false) == 0)
            return item->id;
    return ID();
}

void PPageDialog::AddRecentSpeaker(const SString& name) {
    if (!m_dialog || !speakers || !HasApp() || name.IsEmpty()) return;
    SImage image;
    // The picture is loaded before the strip is touched: if that fails, a known speaker keeps its
    // place and old picture, and an unknown one is not added.
    const bool loaded = LoadAssetThumbnail(GetApp().GetProject(), name.GetText(), image);
    const ID found = FindSpeakerItem(name);
    if (found.value != 0) {
        // It moves to the front; its picture is taken anew on the way.
        if (!loaded) return;
        speakers->RemoveItem(found);
    } else if (!loaded) {
        return;
    }
    const ID item = speakers->AddItem(&image, "", kFrontPosition, /*fill=*/false);
    // The name is stored as item data because FindSpeakerItem, PruneSpeakerStrip and
    // OnSpeakerPressed read it from there; the visible label stays empty.
    speakers->SetItemData(item, name.GetText());
    speakers->SetItemTip(item, name.GetText());
    speakers->Invalidate();
}

void PPageDialog::UpdateSpeakerThumbnail(const char* name) {
    if (!m_dialog || !speakers || !HasApp() || !name) return;
    const ID item = FindSpeakerItem(SString(name));
    if (item.value == 0) return;
    SImage image;
    if (LoadAssetThumbnail(GetApp().GetProject(), name, image))
        speakers->SetItemImage(item, &image);
    else
        speakers->RemoveItem(item);
    speakers->Invalidate();
}

void PPageDialog::PruneSpeakerStrip() {
    if (!m_dialog || !speakers || !HasApp()) return;
    // The ids are collected first, since removing an item inside the loop would change the list
    // being walked.
    std::vector<ID> gone;
    for (const auto& item : speakers->items)
        if (!item->header && !GetApp().GetProject().FindAsset(item->dataText.GetText()))
            gone.push_back(item->id);
    for (ID item : gone)
        speakers->RemoveItem(item);
}

void PPageDialog::OnSpeakerPressed(ID item, int button) {
    const SGuiThumbnail::_SItem* found = speakers ? speakers->FindItem(item) : nullptr;
    if (!found || found->dataText.IsEmpty() || !m_view) return;
    // Copied out of the item, so the name no longer depends on the strip while the view's calls
    // below run.
    const SString name = found->dataText;
    m_view->SetFocus();
    SJsonObj* box = m_view->GetMainBox();
    // The left button gives the speaker to the main box; any other button first makes a new
    // sentence box from it and gives the speaker to that one.
    if (button != SWndApp::kButtonLeft) box = m_view->NewBox(box, /*choice=*/false);
    m_view->SetSpeaker(box, name, /*refresh=*/true);
}

// Notifications and tools.

int64_t PPageDialog::OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                              XPARAM* x) {
    if (sender) {
        if (code == kNotifyFocusLost && sender == sentence) {
            // Leaving the text editor saves only when something is modified, so merely clicking
            // through the page writes nothing.
            if (HasApp() && GetApp().IsModified()) Save();
        } else if (code == SGuiCombo::kNotifySelection && wParam != 0 &&
                   (sender == language || sender == secondLanguage)) {
            OnLanguageChosen(sender == secondLanguage);
        } else if (code == SGuiList::kNotifyPart) {
            // The sender is known to be non-null here, so a row that could not be made cannot
            // match.
            for (int i = 0; i < kToolRowCount; i++)
                if (sender == tools[i]) RunTool(kToolRowIds[i], int(lParam & kIconPositionMask));
        } else if (code == SGuiText::kNotifyChanged && sender == sentence) {
            OnSentenceEdited();
        } else if (code == SGuiThumbnail::kNotifyPressed && sender == speakers) {
            OnSpeakerPressed(ID(uint32_t(wParam)), int(lParam));
        } else if (code == SGuiList::kNotifyValueChanged && sender == properties && wParam) {
            const auto* cell = reinterpret_cast<const SGuiListSub*>(wParam);
            // A refused value returns -1 at once, skipping both the modified flag and the base
            // page. Other events, handled or not, still reach PPageAsset at the end.
            if (!ApplyBoxProperty(cell->key.GetText(), cell->text)) return -1;
            if (HasApp()) GetApp().SetModified(true);
        } else if (code == SGuiThumbnail::kNotifySelected && sender == aiModes) {
            FillAiSettings();
        } else if (code == SGuiButton::kNotifyClicked && sender == aiApply) {
            ApplyAi();
        }
    }
    return PPageAsset::OnNotify(sender, code, wParam, lParam, x);
}

void PPageDialog::RunTool(uint32_t rowId, int index) {
    if (!m_view || !m_dialog) return;
    SJsonObj* main = m_view->GetMainBox();
    if (rowId == kToolsDialogId) {
        if (index == kToolOpenFolder) OpenVoiceFolder();
        if (index == kToolPlay) m_view->PlaySentence(main);
    } else if (rowId == kToolsBoxId) {
        if (index == kToolNewChoice || index == kToolNewSentence)
            m_view->NewBox(main, index == kToolNewChoice);
        if (index == kToolNewRecentSpeaker) m_view->NewRecentSpeakerBox();
    } else if (rowId == kToolsEditId) {
        switch (index) {
        case kToolCutBox:
        case kToolCutBranch: {
            const bool branch = index == kToolCutBranch;
            // The question comes before the copy, so a refusal leaves both the clipboard and the
            // tree as they were. Without an application nobody can be asked, and nothing is cut.
            if (!HasApp() ||
                !GetApp().ConfirmDelete(
                    branch ? PGuiDialog::kAskMainBranch : PGuiDialog::kAskMainBox, nullptr))
                break;
            // The copy must precede the deletion, while the box is still in the tree.
            CopyBoxToClipboard(main, branch);
            if (branch)
                m_view->DeleteBranch(main, /*refresh=*/true);
            else
                m_view->DeleteBox(main, /*refresh=*/true);
            break;
        }
        case kToolCopyBox:
        case kToolCopyBranch:
            CopyBoxToClipboard(main, index == kToolCopyBranch);
            break;
        case kToolPaste:
            m_view->Paste(main);
            break;
        case kToolDeleteBox:
            m_view->DeleteBox(main, /*refresh=*/true);
            break;
        case kToolDeleteBranch:
            m_view->DeleteBranch(main, /*refresh=*/true);
            break;
        default:
            break;
        }
    } else if (rowId == kToolsAiId) {
        // A copy: resolving may refresh the page, never the selection.
        const std::vector<SJsonObj*> selection = m_view->GetTree().GetSelection();
        for (SJsonObj* box : selection)
            m_view->ResolveAiText(box, index == kToolValidateAi);
    }
    // Repaints after any tool, including one that did nothing, so the branches above need no
    // repaint of their own.
    m_view->Invalidate();
}

void PPageDialog::OpenVoiceFolder() {
    if (!HasApp()) return;
    const SString folder = GetApp().GetProject().GetAssetVoiceFolder(openName.GetText());
    // An asset without a voice folder, or one whose folder is not on disk, makes the tool do
    // nothing, without a message.
    if (folder.IsEmpty() || !disk.FolderExists(folder.GetText())) return;
    disk.OpenFolder(folder.GetText());
}
