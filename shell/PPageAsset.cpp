/*
 * Runs the navigator of an asset page: keys, clicks and menu choices reach OnNotify, which turns
 * them into commands that the project model or the application carries out. GetSelectedNames is
 * their common input, with the current row first, so a command for one asset takes the first name.
 * The Make functions fill the control pointers and Init dresses only those already set, so the
 * controls have to be made before Init. Load takes the document alone and reads openName as it
 * stands, while Close empties both.
 */
#include "shell/PPageAsset.h"

#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "gui/controls/SGuiButton.h"
#include "gui/controls/SGuiSlider.h"
#include "gui/controls/SGuiTab.h"
#include "gui/controls/SGuiThumbnail.h"
#include "gui/core/SGui.h"
#include "gui/list/SGuiCombo.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListCol.h"
#include "gui/list/SGuiListItem.h"
#include "gui/text/SGuiText.h"
#include "platform/MessageLoop.h"
#include "project/AssetNames.h"
#include "project/PProjectModel.h"
#include "shell/EditorIcons.h"
#include "shell/PShell.h"

namespace {

// Rows up to this identifier are the list's own (root, titles), never assets.
constexpr uint32_t kLastReservedRow = 30;
// What a property grid's values keep when its column is narrow: the labels give way.
constexpr int kLeastValueWidth = 80;
constexpr int kKeyEnter = 13;
constexpr int kKeyDelete = 46;
constexpr int kKeyRename = 113;   // F2
constexpr int kKeyFindCode = 114; // F3
// A right button press, as a list tells its clicks.
constexpr int32_t kRightClick = GUICLICK::kRight | GUICLICK::kDown;
constexpr int kMenuOffset = 4;
// Replaces the first character of an asset's name to form the name of its role in CreateRoles.
constexpr char kRolePrefix = 'R';

} // namespace

// Depends on its arguments alone, and the kind is that of the current row only. With a scene
// current and two more rows selected, the count is 3: Create role and both exports are enabled,
// while Open, Rename, Duplicate, Clone and Explore are not, whatever the other two rows are.
std::vector<PPageAsset::MENUSTATE> PPageAsset::GetMenuStates(int selectionCount, int currentKind,
                                                             int pageKind) {
    const bool one = selectionCount == 1;
    const bool some = selectionCount >= 1;
    const bool sceneOrObject = currentKind == kAssetScene || currentKind == kAssetObject;
    return {
        {kCommandOpen, one},
        {kCommandFix, pageKind != kDialogPage},
        {kCommandRename, one},
        {kCommandDuplicate, one},
        {kCommandClone, one && currentKind == kAssetObject},
        {kCommandCreateRole, some && currentKind == kAssetScene},
        {kCommandExport, some && sceneOrObject},
        {kCommandExportZip, some && sceneOrObject},
        {kCommandDelete, true},
        {kCommandExplore, one && currentKind != kAssetRole && currentKind != kAssetEffect},
    };
}

// Can run again: the menu is created once but its items are rebuilt, and a control that was not
// made is skipped.
void PPageAsset::Init() {
    if (list) list->rowHeight = kRowHeight;
    if (clearFilter) {
        // Off until FilterList finds text in the filter box.
        clearFilter->Enable(false);
        clearFilter->SetSurface(GetEditorIcon(kClearFilterIcon));
    }
    if (thumbnail) thumbnail->backgroundColor = kPreviewColor;
    // The main window owns the menu, so without an application the creation waits for a later
    // Init.
    if (!menu.created && HasApp()) {
        menu.ownerHandle = GetApp().GetMainWindow().handle;
        menu.Create(0);
        menu.SetPage(this);
    }
    // Clearing first keeps a repeated Init from doubling the items. The text after a tab only
    // names a key; OnNotify handles the key itself, apart from the menu.
    menu.Clear();
    menu.AddItem(kCommandOpen, "Open\tEnter", false, -1);
    menu.AddSeparator(-1);
    menu.AddItem(kCommandFix, "Fix", false, -1);
    menu.AddItem(kCommandRename, "Rename\tF2", false, -1);
    menu.AddItem(kCommandDuplicate, "Duplicate", false, -1);
    menu.AddItem(kCommandClone, "Clone", false, -1);
    menu.AddItem(kCommandCreateRole, "Create role", false, -1);
    menu.AddItem(kCommandExport, "Export library", false, -1);
    menu.AddItem(kCommandExportZip, "Export library as zip", false, -1);
    menu.AddSeparator(-1);
    menu.AddItem(kCommandDelete, "Delete\tDel", false, -1);
    menu.AddSeparator(-1);
    menu.AddItem(kCommandExplore, "Explore folder", false, -1);
    if (title) {
        title->backgroundColor = kTitleColor;
        title->textColor = kTitleTextColor;
        title->SetText(openName.GetText());
    }
}

// A null document returns before anything changes, so the asset that was open stays open. The
// title shows openName, which the caller has to set before this call.
bool PPageAsset::Load(SJsonObj* json) {
    if (!json) return false;
    changedOnDisk = false;
    openJson = json;
    if (instance == kShownInstance && title) title->SetText(openName.GetText());
    return true;
}

// The empty openName is what makes IsOpen false. The document is only let go here, not deleted.
void PPageAsset::Close() {
    changedOnDisk = false;
    observer.Stop();
    openName = SString();
    openJson = nullptr;
}

// Empty without an application.
SString PPageAsset::GetOpenAssetFolder() const {
    return HasApp() ? GetApp().GetProject().GetAssetFolder(openName.GetText()) : SString();
}

// Gives none for a missing list too. Row 30 is still reserved, so row 31 is the first that can be
// an asset.
ID PPageAsset::GetCurrentAsset() const {
    return list && list->currentRow.value > kLastReservedRow ? list->currentRow : SGuiList::kNone;
}

// The current row is counted apart from extraSelection: a current asset with two extra rows gives
// 3. When the current row is no asset the count is 0, whatever the extra selection holds.
int PPageAsset::GetSelectionCount() const {
    if (GetCurrentAsset() == SGuiList::kNone) return 0;
    return list->extraSelection.GetCount() + 1;
}

// Holds as many names as GetSelectionCount counts, since both start from the same test of the
// current row.
SStringArray PPageAsset::GetSelectedNames() const {
    SStringArray names;
    if (GetCurrentAsset() == SGuiList::kNone) return names;
    names.Add(list->GetSubText(list->currentRow, SGuiList::kRoot).GetText());
    for (int i = 0; i < list->extraSelection.GetCount(); i++)
        names.Add(list->GetSubText(list->extraSelection[i], SGuiList::kRoot).GetText());
    return names;
}

// A row that the filter hides, or a name not in the list, leaves the selection as it was.
void PPageAsset::SelectOpenRow() {
    if (!list || openName.IsEmpty()) return;
    const ID row = list->FindItemByText(openName.GetText(), SGuiList::kRoot, SGuiList::kRoot,
                                        /*recursive=*/false, /*matchCase=*/true);
    // The item can be null when no row was found, so it is tested before its visible flag is read.
    const SGuiListItem* item = list->GetItem(row);
    if (row != SGuiList::kNone && item && item->visible)
        list->SelectItem(row, /*show=*/true, /*user=*/false, /*notify=*/true);
}

void PPageAsset::ShowSelectedThumbnail() {
    if (!thumbnail) return;
    if (GetSelectionCount() == 1 && HasApp()) {
        SString name = GetSelectedNames().GetFirst();
        SString path;
        SMem file;
        // The path found is relative to the project folder, which goes in front of it for the
        // load.
        if (GetApp().GetAssetThumbnailFile(name.GetText(), &path) &&
            file.LoadFile((GetApp().GetProject().GetProjectFolder() + path).GetText())) {
            thumbnail->LoadImage(&file);
            // A file that was read may still give no image, and then the icon below is shown.
            if (thumbnail->image) return;
        }
    }
    // Reached with no or several assets selected, without a thumbnail file, and when loading it
    // fails.
    thumbnail->SetSurface(GetEditorIcon(kNoPreviewIcon));
}

// What sets off the selection may make the thumbnail meanwhile (a new asset
// opened and saved), and of a run of selections only the last needs one.
void PPageAsset::OnSelectionChanged() {
    // Only a single asset whose thumbnail file is lacking goes on to the posted message; the other
    // cases can be shown at once.
    if (!thumbnail || !HasApp() || GetSelectionCount() != 1 ||
        GetApp().HasAssetThumbnailFile(GetSelectedNames().GetFirst().GetText())) {
        ShowSelectedThumbnail();
        return;
    }
    // The icon stands in until the posted message is handled. Posting returns at once, and the
    // page kind sent along tells the receiver which page is meant.
    thumbnail->SetSurface(GetEditorIcon(kNoPreviewIcon));
    platform::PostMessage(GetApp().GetMainWindow().handle, WM_TASK_DONE, kTaskShowThumbnail,
                          LPARAM(GetPageKind()));
}

// Empty text shows all rows and leaves the selection alone. Other text also takes the rows it
// hides out of the selection, so that a command cannot act on a row the user does not see. With
// rows 31 and 32 selected and a text that matches 32 and 40, row 31 is deselected, 32 stays
// selected and 40 is merely shown.
void PPageAsset::FilterList() {
    if (!list) return;
    SString text;
    if (filter) filter->GetText(text);
    if (text.IsEmpty()) {
        list->ShowItem(SGuiList::kAll, true, false, false, true);
    } else {
        // Starts as the whole selection and loses each row that matches, so what remains is
        // selected but hidden.
        SArray<ID> hidden = list->GetSelection();
        // Hiding all rows first also removes those that an earlier text had shown and this one
        // does not match.
        list->ShowItem(SGuiList::kAll, false, false, false, false);
        SArray<ID> found;
        list->FindItemsContaining(text.GetText(), SGuiList::kRoot, SGuiList::kRoot, false,
                                  /*matchCase=*/false, &found);
        for (int i = 0; i < found.GetCount(); i++) {
            list->ShowItem(found[i], true, false, false, false);
            // Runs from the end, so a removal does not shift the entries still to be compared.
            for (int j = hidden.GetCount() - 1; j >= 0; j--)
                if (hidden[j] == found[i]) hidden.RemoveAt(j);
        }
        for (int i = 0; i < hidden.GetCount(); i++)
            list->RemoveFromSelection(hidden[i], false);
        // Rows were switched one by one above; the layout follows once, after the last change.
        list->UpdateLayout();
    }
    if (clearFilter) clearFilter->Enable(!text.IsEmpty());
}

// The role's name is the asset's with its first character replaced: an asset named S12 gives R12.
// Returns 0 without an application or a selection.
int PPageAsset::CreateRoles() {
    if (!HasApp()) return 0;
    PProjectModel& project = GetApp().GetProject();
    const SStringArray names = GetSelectedNames();
    int made = 0;
    SString lastRole;
    for (int i = 0; i < names.GetCount(); i++) {
        SString role = names.GetAt(i);
        // An empty name has no first character to replace.
        if (role.IsEmpty()) continue;
        role.GetBuffer()[0] = kRolePrefix;
        // A role that could not be created is not counted, and a scene then keeps the role it had.
        if (!project.CreateAsset(role.GetText(), /*quiet=*/false, nullptr, nullptr)) continue;
        made++;
        lastRole = role;
        // Other kinds get their role too, but only a scene's document records its name.
        if (GetAssetKindOfName(names.GetAt(i).GetText()) != kAssetScene) continue;
        if (SJsonObj* scene = project.FindAsset(names.GetAt(i).GetText()))
            scene->GetObj("scene")->SetString("role", role);
    }
    // Opens the new role only when a single asset was selected; after a run over several, the open
    // page stays.
    if (made > 0 && names.GetCount() == 1) GetApp().OpenAsset(lastRole.GetText());
    return made;
}

// Enter and a double click come here without the menu's enabling, so the test for exactly one
// asset is made again.
void PPageAsset::OpenSelected() {
    if (HasApp() && GetSelectionCount() == 1)
        GetApp().OpenAsset(GetSelectedNames().GetFirst().GetText(), nullptr, nullptr,
                           /*force=*/true);
}

void PPageAsset::FixSelected() {
    // Gathered before the assets are closed, so that closing cannot change what gets repaired. The
    // array is local, and the pointer passed below is good only until this method returns.
    const SStringArray names = GetSelectedNames();
    if (names.GetCount() == 0) return;
    GetApp().CloseAllAssets();
    GetApp().RunFixProject(kFixSelectedFlags, &names);
}

// The parameter is only wording for the confirmation. The project is saved once after the loop,
// and only if something went: three names with one refused still make one save.
void PPageAsset::DeleteSelected(const char* what) {
    if (!HasApp() || !GetApp().ConfirmDelete(what, nullptr)) return;
    PProjectModel& project = GetApp().GetProject();
    const SStringArray names = GetSelectedNames();
    int deleted = 0;
    for (int i = 0; i < names.GetCount(); i++)
        if (project.DeleteAsset(names.GetAt(i).GetText())) deleted++;
    if (deleted > 0) project.SaveProjectOrTell();
}

void PPageAsset::RenameCurrent() {
    if (!HasApp()) return;
    PProjectModel& project = GetApp().GetProject();
    // The null stands for the new name, which RenameAsset then has to obtain; when it returns
    // false nothing is saved. The window is repainted either way.
    if (project.RenameAsset(GetSelectedNames().GetFirst().GetText(), nullptr, /*quiet=*/false))
        project.SaveProjectOrTell();
    GetApp().GetMainWindow().Invalidate();
}

// Sorts by sender first, then by code, and answers 0 in all cases.
int64_t PPageAsset::OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM, XPARAM*) {
    // A null sender would equal a control pointer that was never set, so it is ruled out first.
    // The menu is a member object whose address is never null and needs no such test.
    if (sender && sender == list) {
        if (code == kNotifyKeyDown && int(wParam) == kKeyEnter) {
            OpenSelected();
        } else if (code == kNotifyKeyDown && int(wParam) == kKeyDelete) {
            DeleteSelected("all selected assets");
        } else if (code == kNotifyKeyDown && int(wParam) == kKeyRename) {
            RenameCurrent();
        } else if (code == kNotifyKeyDown && int(wParam) == kKeyFindCode) {
            if (GetCurrentAsset() != SGuiList::kNone)
                GetApp().FindCode(GetSelectedNames().GetFirst().GetText());
        } else if (code == kNotifyMouse && wParam &&
                   reinterpret_cast<const GUICLICK*>(wParam)->kind == kRightClick &&
                   GetCurrentAsset() != SGuiList::kNone) {
            // The states are worked out at each opening, since the selection may have changed
            // since the last one.
            const SString current = GetSelectedNames().GetFirst();
            for (const MENUSTATE& state : GetMenuStates(
                     GetSelectionCount(), GetAssetKindOfName(current.GetText()), GetPageKind()))
                menu.EnableItem(state.command, state.enabled);
            // The menu opens on the screen, by the pointer.
            const GUICLICK& click = *reinterpret_cast<const GUICLICK*>(wParam);
            // A click at 200, 100 passes 196, 96.
            menu.ShowAt(click.screenX - kMenuOffset, click.screenY - kMenuOffset, nullptr);
        } else if (code == SGuiList::kNotifySelection) {
            OnSelectionChanged();
        } else if (code == SGuiList::kNotifyDoubleClick) {
            OpenSelected();
        }
    } else if (sender && sender == clearFilter && code == SGuiButton::kNotifyClicked) {
        // FilterList is called directly and reads the emptied box, so the rows return whether or
        // not SetText reports a change.
        if (filter) filter->SetText("");
        clearFilter->Enable(false);
        FilterList();
    } else if (sender && sender == filter && code == SGuiText::kNotifyChanged) {
        FilterList();
    } else if (sender == &menu && code == SGuiMenu::kNotifyChosen) {
        OnMenuCommand(int(wParam));
    }
    return 0;
}

// Fix, Create role, Delete and the exports take the whole selection; the other commands act on one
// asset. The test for an application also covers FixSelected, which makes none itself.
void PPageAsset::OnMenuCommand(int command) {
    if (!HasApp()) return;
    const SString current = GetSelectedNames().GetFirst();
    switch (command) {
    case kCommandOpen:
        OpenSelected();
        break;
    case kCommandFix:
        FixSelected();
        break;
    case kCommandDuplicate:
        GetApp().GetProject().DuplicateAsset(current.GetText());
        break;
    case kCommandClone:
        GetApp().GetProject().DuplicateObjectClone(current.GetText());
        break;
    case kCommandCreateRole:
        CreateRoles();
        break;
    case kCommandDelete:
        // Same deletion as by the Del key, with other wording in the question.
        DeleteSelected("files");
        break;
    case kCommandExport:
    case kCommandExportZip:
        GetApp().StartLibraryExport(GetSelectedNames(), command == kCommandExportZip);
        break;
    case kCommandExplore:
        disk.OpenFolder(GetApp().GetProject().GetAssetFolder(current.GetText()).GetText());
        break;
    case kCommandRename:
        RenameCurrent();
        break;
    default:
        break;
    }
    GetApp().GetMainWindow().Invalidate();
}

// For the shown page the factory is not called, and asking twice for an id gives the same control.
// An auxiliary instance gets a new control at each call; the main window takes ownership of it, so
// the pointer returned must not be deleted.
SGuiBase* PPageAsset::MakeControl(uint32_t controlId,
                                  const std::function<std::unique_ptr<SGuiBase>()>& make) {
    if (!HasApp()) return nullptr;
    SGui* owner = &GetApp().GetMainWindow();
    if (instance == kShownInstance) {
        SGuiBase* found = nullptr;
        owner->controlsById.Find(ID(controlId), found);
        return found;
    }
    SGuiBase* made = owner->AddControl(make());
    made->Create(0);
    made->SetPage(this);
    return made;
}

// Defined in this source file and private, so a class from elsewhere goes through MakeControl with
// its own factory.
template <class CONTROL> SGuiBase* PPageAsset::Make(uint32_t controlId) {
    return MakeControl(controlId, [] { return std::make_unique<CONTROL>(); });
}

SGuiBase* PPageAsset::MakeColoredText(uint32_t controlId, uint32_t background, uint32_t textColor) {
    SGuiBase* text = MakeText(controlId);
    if (!text) return nullptr;
    text->backgroundColor = background;
    text->textColor = textColor;
    return text;
}

// Adds a value column at each call, so call it once for a shown grid. The cast gives null for a
// missing control and for one that is no list.
SGuiList* PPageAsset::MakePropertyGrid(uint32_t controlId, int labelWidth) {
    auto* grid = dynamic_cast<SGuiList*>(MakeList(controlId));
    if (!grid) return nullptr;
    grid->AddCol("", -1, 0, SGuiList::kLast);
    if (SGuiListCol* first = grid->GetCol(SGuiList::kFirst)) first->width = labelWidth;
    grid->leastFlexibleWidth = kLeastValueWidth;
    grid->UpdateLayout();
    return grid;
}

// A control that is no list leaves the list pointer null, which the list methods test for.
void PPageAsset::MakeNavigator(uint32_t listId, uint32_t inputId, uint32_t previewId) {
    list = dynamic_cast<SGuiList*>(MakeList(listId));
    filter = MakeText(inputId);
    thumbnail = MakeText(previewId);
}

// The caption is coloured here and not kept, while the title is kept and gets its colours in Init.
void PPageAsset::MakeNavigatorHead(const NAVIGATOR& ids, const char* caption) {
    if (SGuiBase* text = MakeColoredText(ids.captionId, kCaptionColor, kCaptionTextColor))
        text->SetText(caption);
    MakeNavigator(ids.listId, ids.inputId, ids.previewId);
    clearFilter = dynamic_cast<SGuiButton*>(MakeButton(ids.clearId));
    title = MakeText(ids.titleId);
}

// The class named here and in the factories below counts only for auxiliary instances. The shown
// page gets whatever control the layout has under the id, hence the dynamic casts where a certain
// class is needed.
SGuiBase* PPageAsset::MakeButton(uint32_t controlId) {
    return Make<SGuiButton>(controlId);
}

SGuiBase* PPageAsset::MakeCombo(uint32_t controlId) {
    return Make<SGuiCombo>(controlId);
}

SGuiBase* PPageAsset::MakeList(uint32_t controlId) {
    return Make<SGuiList>(controlId);
}

SGuiBase* PPageAsset::MakeSlider(uint32_t controlId) {
    return Make<SGuiSlider>(controlId);
}

SGuiBase* PPageAsset::MakeTab(uint32_t controlId) {
    return Make<SGuiTab>(controlId);
}

SGuiBase* PPageAsset::MakeText(uint32_t controlId) {
    return Make<SGuiText>(controlId);
}

SGuiBase* PPageAsset::MakeThumbnailView(uint32_t controlId) {
    return Make<SGuiThumbnail>(controlId);
}
