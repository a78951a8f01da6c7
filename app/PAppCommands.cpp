/*
 * Connects menus, toolbar, tabs, start page and find panel to the application's commands, and
 * carries those commands out. Constant tables pair command and control ids with labels and icons;
 * BindCommands and BuildMenus turn them into live controls. Clicks and menu choices arrive in
 * OnNotify, which passes commands to RunCommand, plain buttons to OnButton and checked buttons to
 * OnToggle. IsCommandAvailable greys entries out while they are built and is asked again before a
 * command runs, so an entry built before its page or sheet exists comes out disabled. Whether a
 * project is open is a separate question, answered inside RunCommand.
 */
#include <iterator>
#include <span>

#include "app/ClipboardText.h"
#include "app/PApp.h"
#include "builder/BuildValues.h"
#include "core/base/Characters.h"
#include "core/desktop/FileDialogs.h"
#include "core/io/SMem.h"
#include "core/text/SStringParser.h"
#include "editors/effect/PPageEffect.h"
#include "gui/controls/SGuiButton.h"
#include "gui/core/SAPPSTATE.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListCol.h"
#include "gui/list/SGuiListItem.h"
#include "gui/list/SGuiListSub.h"
#include "gui/list/SGuiListSubInfo.h"
#include "gui/list/SGuiMenu.h"
#include "gui/text/SGuiText.h"
#include "platform/MessageLoop.h"
#include "project/AssetNames.h"
#include "project/LANGUAGE.h"
#include "project/ProjectPaths.h"
#include "shell/EditorIcons.h"
#include "shell/ProgramFolders.h"

namespace {

// One menu row. BuildMenus reads the first three fields; needsProject matters to
// EnableProjectMenuItems alone and does not stop a command from running.
struct MENUITEM {
    uint32_t command;
    // The part after the tab is the shortcut as displayed. This table registers no key.
    const char* text;
    bool separatorAfter;
    bool needsProject;
};

// The span refers to one of the constant arrays below and owns nothing, so those arrays need
// static storage.
struct SUBMENU {
    const char* title;
    std::span<const MENUITEM> items;
};

constexpr MENUITEM kProjectItems[] = {
    {PApp::kCommandSaveProject, "Save project\tCtrl+S", false, true},
    {PApp::kCommandCloseProject, "Close project", true, true},
    {PApp::kCommandFixProject, "Fix project", true, true},
    {PApp::kCommandTerminal, "Terminal", false, true},
    {PApp::kCommandExportLibrary, "Export library", true, true},
    {PApp::kCommandExit, "Exit\tAlt+F4", false, false},
};
constexpr MENUITEM kScenarioItems[] = {
    {PApp::kCommandPuzzleStats, "Refresh puzzle stats\tShift+F5", true, true},
    {PApp::kCommandCheckConnections, "Check connections", true, true},
    {PApp::kCommandExportScenario, "Export scenario", false, true},
};
// \x85 is a single byte, the ellipsis in Windows-1252. A hex escape runs on through following
// digits and letters a to f, so such a character may not come directly after it. The last two rows
// work on the clipboard and need no project.
constexpr MENUITEM kTextItems[] = {
    {PApp::kCommandExportHtml, "Export to HTML", false, true},
    {PApp::kCommandExportCsv, "Export to CSV", false, true},
    {PApp::kCommandImportCsv, "Import from CSV\x85", false, true},
    {PApp::kCommandPurgeLanguages, "Purge unused languages", true, true},
    {PApp::kCommandToTildeText, "Unicode to VarnokStudio (clipboard)", false, false},
    {PApp::kCommandToUnicode, "VarnokStudio to Unicode (clipboard)", false, false},
};
constexpr MENUITEM kSceneItems[] = {
    {PApp::kCommandEditScenes, "Edit scenes\x85", false, true},
    {PApp::kCommandImportImages, "Import image\x85\tDrag&Drop", false, true},
};
// The position here is also the index into m_menus: BuildMenus fills m_menus[i] from row i, and
// GetSubmenuOf and EnableProjectMenuItems rely on the same pairing.
constexpr SUBMENU kSubmenus[] = {
    {"PROJECT", kProjectItems},
    {"SCENARIO", kScenarioItems},
    {"TEXT", kTextItems},
    {"SCENE", kSceneItems},
};
// The loops run to kSubmenuCount over both this table and m_menus, so a differing length would
// read past one of them.
static_assert(std::size(kSubmenus) == PApp::kSubmenuCount);

// The index is the asset kind, and the command is kCommandNewAsset plus that index: "New Dialog"
// at index 2 runs kCommandNewAsset + 2. Rows must keep the order of the kinds.
constexpr const char* kNewAssetItems[] = {
    "New Role\tAlt+R",   "New Scene\tAlt+S",     "New Dialog\tAlt+D", "New Object\tAlt+O",
    "New Player\tAlt+P", "New Cinematic\tAlt+C", "New Effect\tAlt+E",
};
// Checks the number of labels, not their order.
static_assert(std::size(kNewAssetItems) == kAssetKindCount);

struct TOOLBUTTON {
    uint32_t controlId;
    uint32_t command;
    int icon;
    // The wanted starting state. BindCommands combines it with IsCommandAvailable, so true here
    // can still give a disabled button.
    bool enabled;
};

// Magnify, preview, real time and assisted have commands here but no case in RunCommand; their
// work is done in OnToggle, found by control id.
constexpr TOOLBUTTON kToolButtons[] = {
    {106, PApp::kCommandNewBox, 665, true},
    {107, PApp::kCommandResolved, 667, true},
    {PApp::kMagnifyId, PApp::kCommandMagnify, 664, true},
    {109, PApp::kCommandStartBox, 666, true},
    {317, PApp::kCommandLastError, 663, true},
    {PApp::kSaveId, PApp::kCommandSave, 533, false},
    {373, PApp::kCommandExploreFolder, 512, true},
    {PApp::kNewAssetId, PApp::kCommandNewAssetMenu, 521, true},
    {370, PApp::kCommandLiveScene, 519, true},
    {404, PApp::kCommandLiveGame, 518, true},
    {180, PApp::kCommandDebugGame, 508, true},
    {184, PApp::kCommandReleaseGame, 531, true},
    {191, PApp::kCommandWebGame, 531, true},
    {PApp::kPreviewId, PApp::kCommandPreview, 527, true},
    {PApp::kRealTimeId, PApp::kCommandRealTime, 529, true},
    {PApp::kVisualId, PApp::kCommandAssisted, 538, true},
    {149, PApp::kCommandLibrary, 517, true},
    {509, PApp::kCommandSettings, 516, true},
    {PApp::kSearchEnterId, PApp::kCommandFind, 536, true},
};

// For controls that get a picture but no command. The inset is applied where the control turns out
// to be an SGuiButton.
struct ICONBINDING {
    uint32_t controlId;
    int icon;
    int inset;
};

// The start page's pictures sit further inside their buttons than a toolbar's.
constexpr int kStartInset = 10;
constexpr int kToolInset = SGuiButton::kDefaultPadding;
constexpr ICONBINDING kIcons[] = {
    {192, 514, kToolInset},
    {207, 513, kToolInset},
    {PApp::kHomeNewId, 597, kStartInset},
    {PApp::kHomeOpenId, 598, kStartInset},
    {PApp::kHomeExampleId, 596, kStartInset},
    {362, 668, kToolInset},
};

// Indexed by page kind, in step with kTabIds.
constexpr int kTabIcons[] = {528, 534, 532, 535, 509, 523, 525, 507, 510, 506, 515};
static_assert(std::size(kTabIcons) == PPage::kPageKindCount);
constexpr uint32_t kTabColor = 0x25201C;
// Appended to the tab's existing tip, hence the leading colon.
constexpr const char* kPageMissingTip = ": not built yet";
constexpr uint32_t kSearchLabelId = 451;
constexpr uint32_t kSearchLabelColor = 0x273F57;
constexpr uint32_t kSearchLabelTextColor = 0xE0E0E0;
constexpr const char* kSearchPlaceholder = "Find in code";
// Columns of the find results.
constexpr int kAssetColumnWidth = 250;
constexpr int kBoxColumnWidth = 250;

// The sample projects below the program's folder.
constexpr const char* kSamplePointAndClick = "Demo\\Gadabout\\Gadabout.varnok";
constexpr const char* kSampleStory = "Demo\\Fable\\Fable.varnok";
constexpr const char* kSampleEscape = "Quillon\\escape\\Quillon.varnok";

constexpr const char* kInvalidProjectName =
    "The project name is not valid\nPlease choose another one without special characters";
constexpr const char* kProjectNameCaption = "Your project name";
constexpr const char* kProjectFilter = "VarnokStudio files|*.varnok";
constexpr const char* kCsvFilter = "CSV files|*.csv";
// The titles of the file dialogs, after their commands.
constexpr const char* kOpenProjectTitle = "Open project";
constexpr const char* kImportCsvTitle = "Import from CSV";
constexpr const char* kImportImageTitle = "Import image";
constexpr const char* kNewProjectFolderTitle = "Choose a folder for the new project";
constexpr const char* kFixQuestion = "Are you sure to fix the project?";
constexpr const char* kPurgeQuestion =
    "Are you sure to erase all text of disabled languages from project settings?";
constexpr const char* kDocumentFailed = "Cannot generate document";
// Starts in lower case because ExportLanguages puts it after "Cannot generate document: ".
constexpr const char* kTextsNotGathered =
    "the dialog texts could not be gathered; run PROJECT > Fix project and try again.";
// Opens with the closing quote of the name before it. For a language named a/b the message reads:
// the language name "a/b" cannot name a file; and so on.
constexpr const char* kUnsafeLanguageName =
    "\" cannot name a file; rename the language in TEXT/LOCALIZATION.jsn.";
// Fix flags of the menu's repair and of a new project.
constexpr int kFixWholeProject = 63;
// In binary 15 is 1111 and 63 is 111111, so as flags a new project gets four of the six that the
// menu's repair passes.
constexpr int kFixNewProject = 15;
// Sheets the commands show.
constexpr int kSheetSceneManager = 0;
constexpr int kSheetImportObject = 1;
// The sheet numbers serve twice, in IsCommandAvailable to see whether the sheet exists and in
// ShowSheet to open it, so both must use the same constant.
constexpr int kSheetLibraryExport = 9;
constexpr int kSheetStore = 10;
constexpr int kTaskLoadCatalog = 7;
// Equals VK_RETURN and is compared with the key code in a key-down notification.
constexpr int kKeyEnter = 13;

// The same test that ExportLanguages puts to language names before using them in file names.
bool IsProjectName(const SString& name) {
    return IsIdentifier(name.GetText(), 0);
}

// The open-file dialog over the window with the title and the one filter.
SStringArray OpenFiles(HWND owner, const char* title, const char* filter, uint32_t flags) {
    // The dialog takes its filters as a pointer to a list; this one lives just for the duration of
    // the call.
    SStringArray filters;
    filters.Add(filter);
    return ::OpenFileDialog(owner, title, &filters, flags);
}

} // namespace

// Create: menus, toolbars, tabs, start page and find panel.

void PApp::BindCommands() {
    // Both conditions must hold. Save starts disabled through its table entry although its command
    // counts as available; preview is true in the table but starts disabled when neither a scene
    // nor an object page exists.
    for (const TOOLBUTTON& entry : kToolButtons)
        AddToolbarButton(entry.controlId, entry.command, entry.icon,
                         entry.enabled && IsCommandAvailable(entry.command));
    for (const ICONBINDING& entry : kIcons) {
        SGuiBase* control = FindFrameControl(entry.controlId);
        // An id without a control is passed over, so a frame layout may leave some of these out.
        if (!control) continue;
        control->SetSurface(GetEditorIcon(entry.icon));
        if (auto* button = dynamic_cast<SGuiButton*>(control)) button->padding = entry.inset;
    }
    for (int kind = 0; kind < PPage::kPageKindCount; kind++) {
        // Stays null when the id is missing or belongs to something other than a button, so users
        // of m_tabs must allow for null.
        m_tabs[kind] = dynamic_cast<SGuiButton*>(FindFrameControl(kTabIds[kind]));
        if (!m_tabs[kind]) continue;
        m_tabs[kind]->SetSurface(GetEditorIcon(kTabIcons[kind]));
        // A disabled tab keeps the unlit colour: the lighter fill reads as lit.
        m_tabs[kind]->backgroundColor = m_tabs[kind]->disabledFill = kTabColor;
        // Appends to the tip in place, so binding the same controls twice would repeat the text.
        // The find columns below are likewise added anew by each call.
        if (!GetPageOfKind(kind)) m_tabs[kind]->tip += kPageMissingTip;
    }
    EnableTabs(true);
    if (SGuiBase* label = FindFrameControl(kSearchLabelId)) {
        label->backgroundColor = kSearchLabelColor;
        label->textColor = kSearchLabelTextColor;
        // A heading over the results, not a field.
        label->SetStyle(label->option | SGuiText::kOptionBold);
    }
    if (auto* input = dynamic_cast<SGuiText*>(FindFrameControl(kSearchInputId)))
        input->placeholder = kSearchPlaceholder;
    if (SGuiBase* sample = FindFrameControl(kExampleEscapeId)) sample->Enable(false);
    if (auto* results = dynamic_cast<SGuiList*>(FindFrameControl(kSearchListId))) {
        // The list already has its root column, so that one is just renamed and sized; the other
        // two are added after it.
        if (SGuiListCol* first = results->GetCol(SGuiList::kRoot)) {
            first->title = "Asset";
            first->width = kAssetColumnWidth;
        }
        // The returned indexes are kept because later code needs them to address these two
        // columns.
        boxColumn = results->AddCol("Box", kBoxColumnWidth, 0, SGuiList::kLast);
        scriptColumn = results->AddCol("Script", SGuiListCol::kFlexible, 0, SGuiList::kLast);
    }
}

// Can be called again to rebuild: a menu is created once, and its old items are cleared before new
// ones go in. The first call needs a valid window handle, since the menus take it as their owner.
void PApp::BuildMenus() {
    auto prepare = [this](SGuiMenu& menu) {
        if (!menu.created) {
            // The owner is set before Create, so that it is in place when the menu is made.
            menu.ownerHandle = handle;
            menu.ownerWindow = this;
            menu.Create(0);
        }
        menu.Clear();
    };
    prepare(m_newAssetMenu);
    for (int kind = 0; kind < kAssetKindCount; kind++) {
        const uint32_t command = kCommandNewAsset + uint32_t(kind);
        m_newAssetMenu.AddItem(int(command), kNewAssetItems[kind], false, -1);
        m_newAssetMenu.EnableItem(int(command), IsCommandAvailable(command));
    }
    // Without a menu bar the submenus are still filled, so m_menus stays usable.
    auto* bar = dynamic_cast<SGuiMenu*>(FindFrameControl(kMenuBarId));
    if (bar) bar->Clear();
    for (int i = 0; i < kSubmenuCount; i++) {
        SGuiMenu& menu = m_menus[i];
        prepare(menu);
        for (const MENUITEM& item : kSubmenus[i].items) {
            menu.AddItem(int(item.command), item.text, false, -1);
            // needsProject is not looked at here, so a rebuild enables project items even with no
            // project open; EnableProjectMenuItems(false) has to follow in that case.
            menu.EnableItem(int(item.command), IsCommandAvailable(item.command));
            if (item.separatorAfter) menu.AddSeparator(-1);
        }
        if (bar) bar->AddSubMenu(0, &menu, kSubmenus[i].title);
    }
}

// Searches the constant table, not the live menus. A command that stands in no submenu, such as
// kCommandFind, gives null. The returned menu belongs to this object and must not be freed.
SGuiMenu* PApp::GetSubmenuOf(uint32_t command) {
    for (int i = 0; i < kSubmenuCount; i++)
        for (const MENUITEM& item : kSubmenus[i].items)
            if (item.command == command) return &m_menus[i];
    return nullptr;
}

// Passing true does not force an item on: one whose sheet or page is missing stays disabled. Items
// without needsProject, such as Exit, are left as they are.
void PApp::EnableProjectMenuItems(bool flag) {
    for (int i = 0; i < kSubmenuCount; i++)
        for (const MENUITEM& item : kSubmenus[i].items)
            if (item.needsProject)
                m_menus[i].EnableItem(int(item.command), flag && IsCommandAvailable(item.command));
}

// Answers from the pages and sheets that exist, not from the project's state. BuildMenus,
// BindCommands and RunCommand share it, so a new condition belongs here rather than in one of
// them.
bool PApp::IsCommandAvailable(uint32_t command) const {
    // The new-asset commands are a block of consecutive numbers, one per kind, with the upper end
    // excluded: seven kinds cover kCommandNewAsset + 0 to + 6.
    if (command >= kCommandNewAsset && command < kCommandNewAsset + kAssetKindCount) {
        const int kind = int(command - kCommandNewAsset);
        // New scenes and objects are picked in the library's sheets first.
        const int librarySheet = kind == kAssetScene    ? PProjectModel::kSheetLibScene
                                 : kind == kAssetObject ? PProjectModel::kSheetLibObject
                                                        : -1;
        // For a scene or object both the page and the library sheet must exist. For the other
        // kinds librarySheet is -1 and the page alone decides.
        return GetAssetPage(kind) && (librarySheet < 0 || GetSheet(librarySheet));
    }
    switch (command) {
    case kCommandLibrary:
        return GetSheet(kSheetStore) != nullptr;
    case kCommandExportLibrary:
        return GetSheet(kSheetLibraryExport) != nullptr;
    case kCommandEditScenes:
        return GetSheet(kSheetSceneManager) != nullptr;
    case kCommandImportImages:
        return GetSheet(kSheetImportObject) != nullptr;
    // The switches act on the scene page's previews and animated items and on the
    // object page's preview; the clock also moves the effect page's preview.
    case kCommandPreview:
        return GetPageOfKind(PPage::kScenePage) || GetPageOfKind(PPage::kObjectPage);
    case kCommandRealTime:
        return GetPageOfKind(PPage::kScenePage) || GetPageOfKind(PPage::kObjectPage) ||
               GetPageOfKind(PPage::kEffectPage);
    // The design document draws the scenario page's board.
    case kCommandExportScenario:
        return GetPageScenario() != nullptr;
    // A command with no condition listed above counts as available, so one that depends on a new
    // page or sheet needs its own case.
    default:
        return true;
    }
}

// Notifications.

int64_t PApp::OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM*) {
    // A notification may come without a sender; the id is then 0.
    const uint32_t senderId = sender ? sender->id : 0;
    switch (code) {
    case SGuiMenu::kNotifyChosen:
        return RunCommand(uint32_t(wParam), sender);
    case SGuiButton::kNotifyClicked:
        // A nonzero wParam is the command to run. Zero means the button has none, and its control
        // id decides in OnButton.
        if (wParam != 0) return RunCommand(uint32_t(wParam), sender);
        OnButton(senderId);
        return 0;
    case SGuiButton::kNotifyChecked:
        // The cast is unchecked, so this code must come from buttons alone. A missing sender
        // counts as unchecked.
        OnToggle(senderId, sender && static_cast<SGuiButton*>(sender)->checked);
        return 0;
    case kNotifyKeyDown:
        // Of the keys just Enter is handled, and with no project open there is nothing to search
        // or to open.
        if (int(wParam) != kKeyEnter || !GetProject().IsProjectOpen()) return 0;
        if (senderId == kSearchListId) {
            OpenFindResult();
        } else if (senderId == kSearchInputId) {
            RunCommand(kCommandFind, sender);
            Invalidate();
        }
        return 0;
    case SGuiList::kNotifyDoubleClick:
    case SGuiList::kNotifyEnter:
        if (senderId == kRecentListId) {
            // For the find list the Enter notification is deliberately passed over: Enter already
            // opens the result through kNotifyKeyDown above, and handling both could open it twice
            // from one key press.
            OpenSelectedRecentProject();
        } else if (senderId == kSearchListId && code == SGuiList::kNotifyDoubleClick) {
            OpenFindResult();
        }
        return 0;
    case SGuiList::kNotifyRemoved:
        // lParam carries a pointer to the removed cell's data, whose key identifies the project to
        // drop from the recent list.
        if (senderId == kRecentListId && lParam)
            RemoveRecentProject(reinterpret_cast<const SGuiListSubInfo*>(lParam)->key.GetText());
        return 0;
    default:
        return 0;
    }
}

// Handles the buttons that arrive without a command. Ids it does not know are ignored.
void PApp::OnButton(uint32_t controlId) {
    switch (controlId) {
    case kExamplePointAndClickId:
        OpenSample(kSamplePointAndClick);
        break;
    case kExampleStoryId:
        OpenSample(kSampleStory);
        break;
    case kExampleEscapeId:
        OpenSample(kSampleEscape);
        break;
    case kHomeNewId:
        CreateNewProject();
        break;
    // The braces limit the scope of chosen; without them the later case labels would jump past its
    // initialisation, which C++ rejects. A cancelled dialog leaves the array empty and nothing is
    // opened.
    case kHomeOpenId: {
        const SStringArray chosen = AskFiles(kOpenProjectTitle, kProjectFilter);
        if (chosen.GetCount() > 0)
            GetProject().OpenProject(chosen.GetAt(0).GetText(), /*addToRecent=*/true);
        break;
    }
    case kSheetOkId:
        OkSheet(/*fromKeyboard=*/false);
        break;
    case kSheetCancelId:
        CancelSheet();
        break;
    default:
        break;
    }
}

// Tab buttons are looked up first, by position in kTabIds, and select their page whatever the
// checked state. What remains are the toolbar's switches.
void PApp::OnToggle(uint32_t controlId, bool checked) {
    for (int kind = 0; kind < PPage::kPageKindCount; kind++)
        if (kTabIds[kind] == controlId) {
            SelectPage(kind);
            return;
        }
    switch (controlId) {
    case kMagnifyId:
        SetScenarioFitMode(checked);
        break;
    case kVisualId:
        // The flag is set before the views are switched, and the layout is redone last, once the
        // new views are in place.
        assistedScripting = checked;
        SwitchScriptViews(checked);
        Relayout();
        break;
    case kRealTimeId:
        // The flags change before ReloadAnimatedItems runs, so the reload happens under the new
        // state in both directions.
        animationOn = checked;
        if (PPageEffect* page = GetPageEffect()) page->animating = checked;
        if (checked) {
            // Taken before the timer starts, so that time measured from clockTick leaves out the
            // period in which the switch was off.
            clockTick = platform::GetMessageClock();
            ReloadAnimatedItems();
            platform::SetTimer(handle, kClockTimer, kClockPeriod);
        } else {
            platform::KillTimer(handle, kClockTimer);
            ReloadAnimatedItems();
        }
        break;
    case kPreviewId:
        // The field holds the opposite of the button: checked means previewOff is false.
        previewOff = !checked;
        OnPreviewSwitched(checked);
        break;
    default:
        break;
    }
}

// Runs one command from a menu, a button or the find field. An unavailable command does nothing
// and returns 0, whichever way it came in. The result is 0 except for kCommandExit, which returns
// -1.
int64_t PApp::RunCommand(uint32_t command, SGuiBase* sender) {
    if (!IsCommandAvailable(command)) return 0;
    // Read once, before the command can open or close anything. A false value makes the project
    // commands below that test it do nothing.
    const bool open = GetProject().IsProjectOpen();
    if (command >= kCommandNewAsset && command < kCommandNewAsset + kAssetKindCount) {
        if (open) GetProject().NewAsset(int(command - kCommandNewAsset), /*fromLibrary=*/true);
        return 0;
    }
    switch (command) {
    case kCommandFind:
        if (!open) break;
        // Copies the field into searchText, which RefreshFindResults then works from. If the field
        // is missing, the previous search text stays.
        if (SGuiBase* input = FindFrameControl(kSearchInputId)) input->GetText(searchText);
        RefreshFindResults();
        break;
    case kCommandNewBox:
        ShowNewBoxMenu();
        break;
    case kCommandResolved:
        ToggleBoxResolved();
        break;
    case kCommandStartBox:
        GoToStartBox();
        break;
    case kCommandLastError:
        GoToLastError();
        break;
    case kCommandSave:
    case kCommandSaveProject:
        SaveProject();
        break;
    case kCommandExploreFolder:
        if (open) disk.OpenFolder(GetProject().GetProjectFolder().GetText());
        break;
    case kCommandNewAssetMenu:
        if (open) m_newAssetMenu.ShowAtCursor();
        break;
    case kCommandLiveScene:
        ChooseSceneAndPlay(sender);
        break;
    case kCommandLiveGame:
        PlayFromScene("");
        break;
    case kCommandDebugGame:
        PlayQuick();
        break;
    case kCommandReleaseGame:
        BuildAndPlay();
        break;
    case kCommandWebGame:
        if (open) PlayWebBuild();
        break;
    case kCommandLibrary:
        // With no catalog loaded this starts the loading task instead; the sheet is not shown from
        // here in that case.
        if (IsCatalogLoaded())
            ShowSheet(kSheetStore, 0, 0, nullptr);
        else
            RunBusyTask(kTaskLoadCatalog, 0, 0, nullptr);
        break;
    case kCommandSettings:
        ShowSheet(kSheetSettings, 0, 0, nullptr);
        break;
    case kCommandCloseProject:
        // The offer to save is made just for an open project, and the project closes only if
        // OfferToSave returns true.
        if (open && OfferToSave()) GetProject().CloseProject();
        break;
    case kCommandFixProject:
        // The order matters: saving is tried while the assets are still open, then they are
        // closed, and the repair runs last, without open editors on the files it may change.
        if (open && AskYesNo(kFixQuestion)) {
            SaveProject();
            CloseAllAssets();
            RunFixProject(kFixWholeProject, nullptr);
        }
        break;
    case kCommandTerminal:
        if (open) ShowSheet(kSheetTerminal, 0, 0, nullptr);
        break;
    case kCommandExportLibrary:
        if (open) ShowSheet(kSheetLibraryExport, 0, 0, nullptr);
        break;
    case kCommandExit:
        if (handle && closable) platform::SendMessage(handle, WM_CLOSE, 0, 0);
        // Returned even when no close message was sent, for example when closable is false. No
        // member is touched after the message, because closing may destroy the window.
        return -1;
    case kCommandPuzzleStats:
        if (!open) break;
        RefreshPuzzleStats();
        Invalidate();
        break;
    case kCommandCheckConnections:
        if (open) CheckConnections();
        break;
    case kCommandExportScenario:
        if (ExportGameDesignDocument())
            disk.OpenFolder(GetProjectScenarioFolder(GetProject()).GetText());
        break;
    case kCommandExportHtml:
    case kCommandExportCsv:
        // Both export commands share this branch; the comparison turns the command into the html
        // flag, true for HTML and false for CSV.
        if (open) ExportLanguages(command == kCommandExportHtml);
        break;
    case kCommandImportCsv:
        if (!open) break;
        if (const SStringArray chosen = AskFiles(kImportCsvTitle, kCsvFilter);
            chosen.GetCount() > 0)
            ImportTextsCsv(chosen.GetAt(0).GetText());
        break;
    case kCommandPurgeLanguages:
        // Evaluated left to right: nothing is purged without a yes, and the project is marked
        // modified just when PurgeUnusedLanguages reports true.
        if (open && AskYesNo(kPurgeQuestion) && PurgeUnusedLanguages()) {
            SetModified(true);
            Invalidate();
        }
        break;
    case kCommandToTildeText:
        ConvertClipboardToTildeText();
        break;
    case kCommandToUnicode:
        ConvertClipboardToUnicode();
        break;
    case kCommandEditScenes:
        if (open) ShowSheet(kSheetSceneManager, 0, 0, nullptr);
        break;
    case kCommandImportImages:
        if (open) ImportImages(nullptr);
        break;
    default:
        break;
    }
    return 0;
}

bool PApp::SaveProject() {
    return GetProject().SaveProjectOrTell();
}

// Start page.

bool PApp::OpenSample(const char* relativePath) {
    SString failure;
    // An empty path is the sign of failure, and the reason is then in failure.
    const SString project = GetUserSample(relativePath, &failure);
    if (project.IsEmpty()) {
        ShowMessage(failure.GetText());
        return false;
    }
    return GetProject().OpenProject(project.GetText(), /*addToRecent=*/false);
}

// Cancelling the name box or the folder dialog ends the method before anything is created. The
// name is checked before the folder is asked for, so a bad name costs the user no second dialog.
void PApp::CreateNewProject() {
    SString name;
    if (!ShowInputBox(kProjectNameCaption, name, -1, 0)) return;
    if (!IsProjectName(name)) {
        ShowMessage(kInvalidProjectName);
        return;
    }
    const SString parent = AskFolder(kNewProjectFolderTitle);
    if (parent.IsEmpty()) return;
    const SString path = GetProject().NewProject(parent.GetText(), name.GetText());
    if (path.IsEmpty()) return;
    // The repair works on the current project, so it waits until the call has succeeded and a
    // project is really open.
    if (GetProject().OpenProject(path.GetText(), /*addToRecent=*/true) &&
        GetProject().IsProjectOpen())
        RunFixProject(kFixNewProject, nullptr);
}

void PApp::OpenSelectedRecentProject() {
    auto* list = dynamic_cast<SGuiList*>(FindFrameControl(kRecentListId));
    if (!list || list->currentRow == SGuiList::kNone) return;
    const SGuiListItem* row = list->GetItem(list->currentRow);
    // The path is taken from the key of the row's root cell, not from the text shown there. A
    // missing row or cell ends up as an empty path, which opens nothing.
    const SGuiListSub* cell = row ? row->GetSub(SGuiList::kRoot) : nullptr;
    const SString path = cell ? cell->key : SString();
    if (!path.IsEmpty()) GetProject().OpenProject(path.GetText(), /*addToRecent=*/true);
}

SString PApp::AskFolder(const char* title) {
    return ::BrowseForFolder(handle, title);
}

// Allows several files at once, unlike AskFiles, whose callers here use just the first entry.
SStringArray PApp::AskOpenFiles(const char* filter) {
    return OpenFiles(handle, kImportImageTitle, filter, kOpenMultipleFiles);
}

void PApp::ImportImages(const SStringArray* paths) {
    // Checked again here because a caller may hand over paths directly, without passing through
    // RunCommand.
    if (IsCommandAvailable(kCommandImportImages)) m_pipeline->ImportImages(paths);
}

void PApp::ShowImportSheet(const SStringArray& files) {
    // The sheet receives the address of the caller's array, not a copy, so the array must outlive
    // the sheet's use of it.
    ShowSheet(kSheetImportObject, 0, reinterpret_cast<LPARAM>(&files), nullptr);
}

SStringArray PApp::AskFiles(const char* title, const char* filter) {
    return OpenFiles(handle, title, filter, 0);
}

bool PApp::AskSaveFile(const char* title, const char* filter, SString& path) {
    SStringArray filters;
    filters.Add(filter);
    // The caller's path is overwritten even when the dialog is cancelled; it is then empty and the
    // result is false.
    path = ::SaveFileDialog(handle, title, &filters);
    return !path.IsEmpty();
}

// Texts.

void PApp::ExportLanguages(bool html) {
    // Writes one file per project language and stops at the first failure, leaving the files
    // already written in place.
    PProjectModel& project = GetProject();
    const SString folder = project.GetProjectTextFolder();
    // A project that travelled without its empty folders lacks this one.
    disk.CreateFolder(folder.GetText());
    const SArray<LANGUAGE*>& languages = project.GetProjectLanguages();
    for (int i = 0; i < languages.GetCount(); i++) {
        const LANGUAGE& language = *languages[i];
        const SString& name = language.keyUpper;
        // A language whose keyUpper is EN gives DIALOGS_EN.csv, or DIALOGS_EN.htm for HTML.
        const SString path = folder + "DIALOGS_" + name + (html ? ".htm" : ".csv");
        // A name that is not a plain word could reach outside the folder.
        const bool safe = IsIdentifier(name.GetText(), 0);
        // Declared inside the loop so that each language starts with an empty buffer.
        SMem text;
        // A name that fails the test is passed on as a null stream; if the export call then
        // returns false, the same flag picks the message that blames the name.
        SMem* stream = safe ? &text : nullptr;
        if (!(html ? ExportDialogsHtml(language, stream) : ExportTextsCsv(language, stream))) {
            const SString reason = safe ? SString(kTextsNotGathered)
                                        : "the language name \"" + name + kUnsafeLanguageName;
            ShowMessage((SString(kDocumentFailed) + ": " + reason).GetText());
            break;
        }
        // The document is built in memory first, so a failed export call leaves the file on disk
        // untouched.
        if (!text.SaveFile(path.GetText(), /*followLinks=*/true)) {
            ShowMessage(
                (SString(kDocumentFailed) + ": " + ShownPath(path) + kNotWrittenText).GetText());
            break;
        }
    }
    // Also reached after a failure, so the user sees the files that were finished before it.
    disk.OpenFolder(folder.GetText());
}
