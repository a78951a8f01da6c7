/*
 * Runs a layout designer inside one cell of a host window, with a cell tree, a preview and
 * property rows side by side. All three work on designedWindow, an offscreen window whose
 * selectedCell is the target of menus, keys and clipboard. An edit such as adding a cell changes
 * the cells, lays out the designed window, rebuilds the tree and then selects a cell, which
 * refills the properties and repaints. The rebuild comes before that selection because the tree
 * row is found by the cell's address.
 */
#include "gui/designer/SGuiEditor.h"

#include <memory>

#include "core/formats/SJsonObj.h"
#include "graphics/SClipboard.h"
#include "gui/core/ControlFactory.h"
#include "gui/core/SGuiCell.h"
#include "gui/designer/SGuiEditorPanels.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListCol.h"
#include "platform/Focus.h"

namespace {

// The side panels' width, and the least width of the preview between them.
constexpr int kSideWidth = 400;
constexpr int kPreviewMinimum = 100;
constexpr int kNameColumnWidth = 150;
constexpr const char* kNewCaption = "Window";
constexpr uint64_t kTreeStyle = SGuiList::kStyleExpandIcon | SGuiList::kStyleNoRootIcon |
                                SGuiList::kStyleDrag | SGuiList::kStyleTreeLines;
constexpr const char* kImageModeNames[] = {
    "Top Left",    "Top Center",    "Top Right",    "Middle Left", "Middle Right",
    "Bottom Left", "Bottom Center", "Bottom Right", "Center",      "Stretch",
    "Tile",        "Fit",           "Fit Zoom"};
// The sample text of a new text control: a comment line, then a line of code,
// its "\n" the two characters the reader turns into a line break.
constexpr const char* kTextSample = "// Comment\\nint name = UPPER + \"string\"";
constexpr int kTextMargin = 2;
constexpr int kButtonAlign = 17;
constexpr int kTextAlign = 16;
constexpr int kThumbnailSpace = 4;
constexpr int kThumbnailSide = 100;
constexpr int kThumbnailLabel = 20;

// The control-type menu: its items and their type codes, a separator before "User".
struct CONTROLITEM {
    const char* text;
    uint32_t type;
};
constexpr CONTROLITEM kControlItems[] = {
    {"Button", kTypeButton},   {"Combo", kTypeCombo},         {"Curve", kTypeCurve},
    {"Diagram", kTypeDiagram}, {"Graph", kTypeGraph},         {"List", kTypeList},
    {"Menu", kTypeMenu},       {"Slider", kTypeSlider},       {"Tab", kTypeTab},
    {"Text", kTypeText},       {"Thumbnail", kTypeThumbnail}, {"Video", kTypeVideo}};
constexpr const char* kUserItem = "User";
constexpr uint64_t kPageMenuStyle = SGuiMenu::kStyleCheckBoxes;

// The context menu's items, by command; a separator follows
// "Remove Ctrl" and "Remove".
constexpr const char* kCommandTexts[] = {
    "New Ctrl",       "Remove Ctrl\tBack", "Add Col",     "Add Row",     "Add Col Inside",
    "Add Row Inside", "Add Page",          "Select Page", "Remove\tDel", "Test Dialog"};

// The defaults a new control of the type gets after its "type" and "id".
void AddDefaults(SJsonObj& description, uint32_t type) {
    // A type without a case here keeps only its "type" and "id".
    switch (type) {
    case kTypeButton:
        description.SetString("caption", "Button");
        description.SetInt("align", kButtonAlign);
        description.SetInt("imageMode", SGuiBase::kImageModeCentred);
        break;
    case kTypeList:
        description.SetBool("vscroll", true);
        break;
    case kTypeMenu:
        description.SetInt("style", 1);
        break;
    case kTypeThumbnail:
        description.SetInt("option", 1);
        description.SetBool("hscroll", false);
        description.SetBool("vscroll", true);
        description.SetInt("space", kThumbnailSpace);
        description.SetInt("width", kThumbnailSide);
        description.SetInt("height", kThumbnailSide);
        description.SetInt("labelHeight", kThumbnailLabel);
        break;
    case kTypeText:
        description.SetString("caption", kTextSample);
        description.SetBool("hscroll", true);
        description.SetBool("vscroll", true);
        description.SetInt("margin", kTextMargin);
        description.SetInt("align", kTextAlign);
        description.SetInt("imageMode", SGuiBase::kImageModeCentred);
        break;
    default:
        break;
    }
}

} // namespace

// The window "Test Dialog" builds: closing it on screen only hides it.
class SGuiEditor::STestGui : public SGui {
public:
    int64_t OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) override {
        if (code != kGuiCloseRequest) return SGui::OnMessage(code, wParam, lParam, x);
        // The answer -1 refuses the close in SGui::WindowProc, so the window lives on hidden until
        // testWindow is reset.
        Show(false);
        return -1;
    }
};

SGuiEditor::SGuiEditor() {
    typeCode = kTypeCode;
    for (const char* mode : kImageModeNames)
        imageModeNames.Add(mode);
}

SGuiEditor::~SGuiEditor() {
    // The test window goes first, while the editor's other members still exist.
    testWindow.reset();
}

void SGuiEditor::GetType(SString& type) const {
    type = "Editor";
}

bool SGuiEditor::Create(uint64_t styleWord) {
    SGui* host = cell ? cell->window : nullptr;
    if (!host || !SGuiBase::Create(styleWord)) return false;
    // First what may fail, so that a refused designer leaves its cell as it was.
    if (!designedWindow.Create(0, host->handle, 0, /*offscreenWindow=*/true)) return false;
    // The cell becomes the three columns; the designer stays its owner control,
    // so that the window's control list still holds it.
    SGuiCell* own = cell;
    SGuiCell* first = own->AddCell(SGuiCell::kColumns, kSideWidth, 0, -1);
    // Clear hands the designer back without deleting it. Deleting it here would destroy the object
    // whose Create is running.
    own->ownerControl = first->Clear(/*deleteControl=*/false);
    // The designer's cell has to be the whole again, since the three children belong to the
    // panels.
    cell = own;
    own->AddCell(SGuiCell::kColumns, SGuiCell::kFlexible, kPreviewMinimum, -1);
    own->AddCell(SGuiCell::kColumns, kSideWidth, 0, -1);
    treeCell = own->GetChild(0);
    previewCell = own->GetChild(1);
    propertyCell = own->GetChild(2);

    auto tree = std::make_unique<_STreeCtrl>(this);
    auto preview = std::make_unique<_SGuiCtrl>(this);
    auto properties = std::make_unique<_SPropertyCtrl>(this);
    // The plain pointers are taken before the cells receive ownership. From then on the cells own
    // the panels, and these members only refer to them.
    treePanel = tree.get();
    previewPanel = preview.get();
    propertyPanel = properties.get();
    treeCell->SetControl(std::move(tree));
    previewCell->SetControl(std::move(preview));
    propertyCell->SetControl(std::move(properties));

    propertyPanel->Create(0);
    propertyPanel->vScroll = true;
    // The list's first column is reached through kRoot and becomes "Name", so only the value
    // column has to be added.
    if (SGuiListCol* names = propertyPanel->GetCol(SGuiList::kRoot)) {
        names->title = "Name";
        names->width = kNameColumnWidth;
    }
    valueColumn = propertyPanel->AddCol("Value", SGuiListCol::kFlexible, 0, SGuiList::kLast);
    propertyPanel->UpdateLayout();

    treePanel->Create(0);
    treePanel->style |= kTreeStyle;
    treePanel->vScroll = true;
    previewPanel->Create(0);

    CreateMenus(host->handle);
    // Cut, Copy, Paste and Delete below carry out these shortcuts.
    shortcutMask = kShortcutCut | kShortcutCopy | kShortcutPaste | kShortcutDelete;
    return true;
}

void SGuiEditor::CreateMenus(HWND owner) {
    for (SGuiMenu* menu : {&contextMenu, &controlTypeMenu, &pageMenu}) {
        // As listener of all three menus, the editor gets their choices in OnNotify, which tells
        // the menus apart by address.
        menu->ownerHandle = owner;
        menu->listener = this;
    }
    controlTypeMenu.Create(0);
    // An item's command is its type code, so OnNotify can hand the choice straight to AddControl.
    for (const CONTROLITEM& item : kControlItems)
        controlTypeMenu.AddItem(int(item.type), item.text, /*checked=*/false, -1);
    controlTypeMenu.AddSeparator(-1);
    controlTypeMenu.AddItem(int(kTypeUser), kUserItem, /*checked=*/false, -1);
    pageMenu.Create(kPageMenuStyle);
    contextMenu.Create(0);
    // The command number is also the index into kCommandTexts, so the ten texts and the command
    // constants must keep the same order.
    for (int command = 0; command < kCommandCount; command++) {
        if (command == kCommandNewControl)
            contextMenu.AddSubMenu(command, &controlTypeMenu, kCommandTexts[command]);
        else if (command == kCommandSelectPage)
            contextMenu.AddSubMenu(command, &pageMenu, kCommandTexts[command]);
        else
            contextMenu.AddItem(command, kCommandTexts[command], /*checked=*/false, -1);
        if (command == kCommandRemoveControl || command == kCommandRemove)
            contextMenu.AddSeparator(-1);
    }
}

void SGuiEditor::ShowContextMenu(int x, int y) {
    // The pages may have changed since the last showing, so the list is built anew each time.
    // Three pages with the second one shown give the items 0, 1 and 2, with 1 checked.
    pageMenu.Clear();
    const SGuiCell* selected = GetSelectedCell();
    if (selected && selected->kind == SGuiCell::kPages)
        for (int i = 0; i < selected->GetChildCount(); i++) {
            SString number;
            number.Format("%d", i);
            pageMenu.AddItem(i, number.GetText(), /*checked=*/i == selected->currentPage, -1);
        }
    for (int command = 0; command < kCommandCount; command++)
        contextMenu.EnableItem(command, IsCommandEnabled(command));
    contextMenu.ShowAt(x, y, nullptr);
}

void SGuiEditor::OnContextRequest(const SGuiBase* panel, const GUIMOUSE* mouse) {
    SGui* host = GetWindow();
    if (!panel || !panel->cell || !mouse || !host) return;
    // The mouse position counts from the panel's corner. A panel at (400, 0) with the mouse at
    // (15, 20) gives (415, 20) in the host, which then becomes a screen point for the menu.
    VEC2 point{panel->cell->rect.x + mouse->x, panel->cell->rect.y + mouse->y};
    host->ClientToScreen(point);
    ShowContextMenu(point.x, point.y);
}

void SGuiEditor::SetFileName(const char* path) {
    fileName = path;
}

void SGuiEditor::New() {
    CloseLayout();
    // CloseLayout clears this flag when a layout was open, so it is set only after that call.
    open = true;
    LayoutHost();
    designedWindow.style = kNewStyle;
    // The new style can change the frame and caption, so the content's origin is brought up to
    // date before the client size is set.
    designedWindow.UpdateContentOrigin();
    designedWindow.SetClientSize(kNewWidth, kNewHeight);
    if (!designedWindow.caption.Equals(kNewCaption)) designedWindow.SetCaption(kNewCaption);
    // The preview shows the window at the panel's size, whatever size it had.
    FitDesignedWindow();
    FillProperties();
    BuildTree(nullptr, SGuiList::kRoot);
}

void SGuiEditor::CloseLayout() {
    if (!open) return;
    // The selection is dropped while the tree and the cells still exist, so no panel keeps
    // pointing at a cell that ClearLayout takes away.
    SelectCell(nullptr);
    if (propertyPanel) propertyPanel->Clear(/*notify=*/false);
    if (treePanel) treePanel->Clear(/*notify=*/false);
    open = false;
    fileName = "";
    // The designer keeps the keyboard focus unless a designed control had it.
    SGuiBase* focus = GetFocusControl();
    designedWindow.ClearLayout(/*resetFocus=*/focus && focus->GetWindow() == &designedWindow);
    LayoutDesigned();
    LayoutHost();
}

void SGuiEditor::SelectCell(SGuiCell* selected) {
    designedWindow.selectedCell = selected;
    FillProperties();
    if (treePanel) {
        // A cell added since the last BuildTree has no row yet, so callers rebuild the tree before
        // they select it. Null selects no row.
        const ID row = selected
                           ? treePanel->FindItemByPtr(selected, SGuiList::kRoot, SGuiList::kRoot)
                           : SGuiList::kNone;
        treePanel->SelectItem(row, /*show=*/true, /*user=*/false, /*notify=*/true);
    }
    RepaintDesigner();
}

void SGuiEditor::LayoutDesigned() {
    designedWindow.LayoutCells(nullptr, /*recompute=*/true);
}

void SGuiEditor::LayoutHost() {
    if (SGui* host = GetWindow()) host->LayoutCells(nullptr, /*recompute=*/true);
}

void SGuiEditor::RepaintDesigner() {
    SGui* host = GetWindow();
    if (visible && host) host->Invalidate();
}

int64_t SGuiEditor::OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) {
    // Backspace empties the cell but keeps it, while the delete shortcut removes the cell itself.
    // Both keys handled here still reach the base class.
    if (code == kCtrlKeyDown && wParam == VK_BACK) RemoveControl();
    if (code == kCtrlKeyDown && wParam == VK_ESCAPE) SelectCell(nullptr);
    return SGuiBase::OnMessage(code, wParam, lParam, x);
}

int64_t SGuiEditor::OnNotify(SGuiBase*, uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM*) {
    if (code != SGuiMenu::kNotifyChosen) return 0;
    // The notification carries the menu in lParam and the chosen item's command in wParam.
    const auto* menu = reinterpret_cast<const SGuiMenu*>(lParam);
    if (menu == &controlTypeMenu)
        AddControl(uint32_t(wParam));
    else if (menu == &pageMenu)
        SelectPage(int(wParam));
    else if (menu == &contextMenu)
        RunCommand(int(wParam));
    return 0;
}

bool SGuiEditor::IsCommandEnabled(int command) const {
    const SGuiCell* selected = GetSelectedCell();
    const SGuiCell* parent = selected ? selected->parent : nullptr;
    switch (command) {
    case kCommandNewControl:
    case kCommandAddColumnInside:
    case kCommandAddRowInside:
    case kCommandAddPage:
    case kCommandRemove:
        return selected != nullptr;
    case kCommandRemoveControl:
        return selected && selected->kind == SGuiCell::kControl && selected->control;
    case kCommandAddColumn:
    case kCommandAddRow: {
        const int kind = command == kCommandAddColumn ? SGuiCell::kColumns : SGuiCell::kRows;
        // A neighbour needs a parent that already runs in the wanted direction, or one with at
        // most one child, whose direction is still open. A parent of rows with two children takes
        // "Add Row" but not "Add Col". Pages and their direct children are excluded.
        return parent && selected->kind != SGuiCell::kPages && parent->kind != SGuiCell::kPages &&
               (parent->GetChildCount() <= 1 || parent->kind == kind);
    }
    case kCommandSelectPage:
        return selected && selected->kind == SGuiCell::kPages;
    case kCommandTestDialog:
        return true;
    default:
        return false;
    }
}

void SGuiEditor::RunCommand(int command) {
    // The condition that greys the menu item is tested again, so a command run without the menu
    // obeys the same rule. "New Ctrl" and "Select Page" need no case below, because their choices
    // arrive from the submenus.
    if (!IsCommandEnabled(command)) return;
    switch (command) {
    case kCommandRemoveControl:
        RemoveControl();
        break;
    case kCommandAddColumn:
    case kCommandAddColumnInside:
        AddCell(SGuiCell::kColumns, command == kCommandAddColumnInside);
        break;
    case kCommandAddRow:
    case kCommandAddRowInside:
        AddCell(SGuiCell::kRows, command == kCommandAddRowInside);
        break;
    case kCommandAddPage:
        AddPage();
        break;
    case kCommandRemove:
        RemoveCell();
        break;
    case kCommandTestDialog:
        TestDialog();
        break;
    default:
        break;
    }
}

SGuiBase* SGuiEditor::AddControl(uint32_t type) {
    if (!GetSelectedCell()) return nullptr;
    SJsonObj description;
    description.SetInt("type", int32_t(type));
    // The id comes from the designed window, so the new control does not share one with a control
    // already there.
    description.SetId(ID(designedWindow.GetFreeControlId()));
    AddDefaults(description, type);
    return PlaceControl(&description);
}

SGuiBase* SGuiEditor::PlaceControl(SJsonObj* description) {
    SGuiCell* target = GetSelectedCell();
    // A designer inside the preview would split the designed cells into its panels.
    if (!target || uint32_t(description->GetInt("type")) == kTypeCode) return nullptr;
    // These tell after a failure whether the attempt changed the cell. If neither differs, the
    // tree and the selection still hold and nothing is rebuilt.
    const int kindBefore = target->kind;
    const int childrenBefore = target->GetChildCount();
    SGuiBase* made = CreateControlFromJson(description, target, nullptr, /*sample=*/true);
    if (!made) {
        // A control whose Create failed leaves the cell emptied: the tree's rows
        // of what it held must go with it.
        if (target->kind != kindBefore || target->GetChildCount() != childrenBefore) {
            LayoutDesigned();
            BuildTree(nullptr, SGuiList::kRoot);
            SelectCell(target);
        }
        return nullptr;
    }
    LayoutDesigned();
    BuildTree(nullptr, SGuiList::kRoot);
    SelectCell(target);
    return made;
}

void SGuiEditor::Copy() {
    const SGuiCell* selected = GetSelectedCell();
    // Without a control and its description there is nothing to write, and the clipboard keeps
    // what it had.
    if (!selected || selected->kind != SGuiCell::kControl || !selected->control ||
        !selected->control->description)
        return;
    SString text;
    // The description is written as JSON, the form that PasteControlText parses.
    selected->control->description->WriteCompact(text, 0);
    SClipboard().SetText(text.GetText());
}

void SGuiEditor::Cut() {
    const SGuiCell* selected = GetSelectedCell();
    // This is the test Copy makes. Without it a control that Copy passed over would still be
    // removed, with nothing on the clipboard to bring it back.
    if (!selected || selected->kind != SGuiCell::kControl || !selected->control ||
        !selected->control->description)
        return;
    Copy();
    RemoveControl();
}

void SGuiEditor::Paste() {
    PasteControl();
}

void SGuiEditor::Delete() {
    RemoveCell();
}

void SGuiEditor::PasteControl() {
    if (GetSelectedCell()) PasteControlText(SClipboard().GetText());
}

SGuiBase* SGuiEditor::PasteControlText(const SString& text) {
    // Text that does not begin like a JSON object is turned away before any parsing.
    if (!GetSelectedCell() || text.IsEmpty() || text.GetText()[0] != '{') return nullptr;
    SJsonObj description;
    if (!description.Parse(text.GetText(), nullptr)) return nullptr;
    SGuiBase* made = PlaceControl(&description);
    if (!made) return nullptr;
    // The first id no other control holds, whatever the pasted one said.
    made->id = 0;
    made->id = designedWindow.GetFreeControlId();
    // The description must follow, because a later Copy writes the description and not the
    // control's field.
    if (made->description) made->description->SetId(ID(made->id));
    // PlaceControl filled the rows while the pasted id was still in force, so they are filled
    // again.
    FillProperties();
    return made;
}

void SGuiEditor::RemoveControl() {
    SGuiCell* selected = GetSelectedCell();
    if (!selected) return;
    // Only the content goes. The cell itself survives, so its pointer can be selected again after
    // the rebuild.
    selected->Clear(/*deleteControl=*/true);
    LayoutDesigned();
    BuildTree(nullptr, SGuiList::kRoot);
    SelectCell(selected);
}

SGuiCell* SGuiEditor::AddCell(int kind, bool inside) {
    SGuiCell* selected = GetSelectedCell();
    if (!selected) return nullptr;
    SGuiCell* target = selected;
    int index = -1;
    // Beside means in the parent, right after the selected cell: a selected index of 1 puts the
    // new cell at 2. Inside, or with the root selected, the index stays -1 and the new cell goes
    // last within the selected one.
    if (!inside && selected->parent) {
        target = selected->parent;
        index = selected->GetIndex() + 1;
    }
    SGuiCell* made = target->AddCell(kind, SGuiCell::kFlexible, 0, index);
    if (!made) return nullptr;
    LayoutDesigned();
    BuildTree(nullptr, SGuiList::kRoot);
    SelectCell(made);
    return made;
}

void SGuiEditor::RemoveCell() {
    SGuiCell* selected = GetSelectedCell();
    // The root has no parent and is never removed.
    if (!selected || !selected->parent) return;
    SGuiCell* parent = selected->parent;
    // The selection is cleared directly before the cell leaves its parent, so that nothing run
    // during the removal or the layout can reach it. SelectCell brings the panels into line
    // afterwards.
    designedWindow.selectedCell = nullptr;
    parent->RemoveCell(selected->GetIndex());
    // The page shown stays in range, the focus following as pages do.
    if (parent->kind == SGuiCell::kPages) parent->SetPage(parent->currentPage);
    LayoutDesigned();
    SelectCell(nullptr);
    BuildTree(nullptr, SGuiList::kRoot);
}

SGuiCell* SGuiEditor::AddPage() {
    SGuiCell* selected = GetSelectedCell();
    SGuiCell* page = selected ? selected->AddPage() : nullptr;
    // If no page could be added, the layout, tree and selection stay as they are.
    if (!page) return nullptr;
    LayoutDesigned();
    BuildTree(nullptr, SGuiList::kRoot);
    SelectCell(page);
    return page;
}

void SGuiEditor::SelectPage(int index) {
    SGuiCell* selected = GetSelectedCell();
    if (!selected || selected->kind != SGuiCell::kPages) return;
    selected->SetPage(index);
    BuildTree(nullptr, SGuiList::kRoot);
    LayoutDesigned();
    // The same cell is selected again, because the rebuild replaced the rows that the earlier
    // selection referred to.
    SelectCell(selected);
}

void SGuiEditor::TestDialog() {
    if (!open) return;
    // The previous test window is destroyed before a new one is built, so there is at most one. A
    // failure further down leaves none.
    testWindow.reset();
    SJsonObj layout;
    if (!designedWindow.SaveLayout(&layout, nullptr)) return;
    // The designed window is kept at the size of the preview panel, so the size it saved is
    // replaced by the layout's own.
    layout.SetInt("width", width);
    layout.SetInt("height", height);
    auto made = std::make_unique<STestGui>();
    // The member takes the window only once it is complete. If creation fails, the local owner
    // destroys it on return.
    if (!made->CreateFromJson(&layout, nullptr, 0, /*design=*/true)) return;
    testWindow = std::move(made);
    // Creating the window from the layout may already have shown it, and then it needs no second
    // showing.
    if (testWindow->shown) return;
    testWindow->Show(true);
    platform::SetForegroundWindow(testWindow->handle);
}
