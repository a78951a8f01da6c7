#pragma once
#include <cstdint>
#include <memory>

#include "core/base/ID.h"
#include "core/formats/Forward.h"
#include "core/io/Forward.h"
#include "core/text/SString.h"
#include "core/text/SStringArray.h"
#include "gui/core/SGui.h"
#include "gui/core/SGuiBase.h"
#include "gui/designer/Forward.h"
#include "gui/list/SGuiMenu.h"

// The layout designer (type "EDT"): a control that splits its own cell into a
// tree of the designed cells, a preview of the designed window and a property
// grid. The designed window is a hidden window drawing offscreen; its cells and
// the JSON copies of their controls are the layout. Commands come from the
// context menu, keys, the clipboard and drags in the tree. The host starts a
// layout with New, names its file with SetFileName and writes it with Save.
class SGuiEditor : public SGuiBase {
public:
    static constexpr uint32_t kTypeCode = 0x454454; // "EDT"
    // Commands of the context menu, by their ids.
    enum Command {
        kCommandNewControl,
        kCommandRemoveControl,
        kCommandAddColumn,
        kCommandAddRow,
        kCommandAddColumnInside,
        kCommandAddRowInside,
        kCommandAddPage,
        kCommandSelectPage,
        kCommandRemove,
        kCommandTestDialog,
        kCommandCount
    };
    // The size a new layout's designed window starts at.
    static constexpr int kNewWidth = 800;
    static constexpr int kNewHeight = 600;
    static constexpr uint64_t kNewStyle = 0x3F;

    class _SGuiCtrl;
    class _STreeCtrl;
    class _SPropertyCtrl;
    class STestGui;

    SGuiEditor();
    ~SGuiEditor() override;

    void GetType(SString& type) const override;
    // Splits the control's cell into the three panels and makes the designed
    // window; false without a cell or when the base refuses.
    bool Create(uint64_t styleWord) override;
    void Cut() override;
    void Copy() override;
    void Paste() override;
    void Delete() override;
    // Starts an empty layout: a window of 800 x 600 with every frame style.
    void New() override;
    // Writes the layout file and then the layout's block of ids in gui.h beside
    // it; nothing while closed or without a file name. A file that cannot be
    // written keeps its old bytes, and gui.h is then left alone.
    void Save() override;
    int64_t OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) override;
    int64_t OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                     XPARAM* x) override;

    // The layout. The file name is an internal path; CloseLayout empties it.
    void SetFileName(const char* path);
    void CloseLayout();
    // Null selects the designed window itself.
    void SelectCell(SGuiCell* selected);
    SGuiCell* GetSelectedCell() const { return designedWindow.selectedCell; }

    // Commands.
    bool IsCommandEnabled(int command) const;
    // A command of the context menu; a disabled one does nothing.
    void RunCommand(int command);
    // Opens the context menu at a screen point, its items enabled for the selection.
    void ShowContextMenu(int x, int y);
    // A control of the type code with its defaults into the selected cell.
    SGuiBase* AddControl(uint32_t type);
    // The clipboard's control description into the selected cell.
    void PasteControl();
    // The same for a text as the clipboard gives it: a JSON object from its
    // first character, else nothing; answers the control made.
    SGuiBase* PasteControlText(const SString& text);
    void RemoveControl();
    // A column (2) or row (3) cell beside the selection, or inside it.
    SGuiCell* AddCell(int kind, bool inside);
    void RemoveCell();
    SGuiCell* AddPage();
    void SelectPage(int index);
    // Builds a real window from the current layout and shows it.
    void TestDialog();

    // The property panel.
    void FillProperties();
    // Applies the committed value cell by its key.
    void ApplyProperty(SGuiListSub* valueCell);

    // Export. WriteLayout writes the layout document in its indented form; false
    // when closed, without a stream, or when the document cannot be written.
    bool WriteLayout(SStream* stream);
    // Moves the layout's block of ids to the end of gui.h beside the layout file,
    // with a line per control named as a C identifier. A missing or unwritable
    // gui.h, or a file title that is no identifier, leaves it untouched; true
    // when it was written.
    bool UpdateIdHeader();

    // The tree panel: with null the whole tree again, else the cell's subtree
    // under the row.
    void BuildTree(SGuiCell* start, ID parentRow);
    // The name ("Untitled" when empty), a TAB and the type name.
    static SString MakeTreeLabel(const char* typeName, const char* controlName);

    bool open = false;
    SString fileName;
    SGuiCell* previewCell = nullptr;
    SGuiCell* propertyCell = nullptr;
    SGuiCell* treeCell = nullptr;
    _SGuiCtrl* previewPanel = nullptr;
    _SPropertyCtrl* propertyPanel = nullptr;
    _STreeCtrl* treePanel = nullptr;
    SGui designedWindow;
    // The layout's nominal size, written as its "width" and "height".
    int width = 0;
    int height = 0;
    ID valueColumn;
    SGuiMenu contextMenu;
    SGuiMenu controlTypeMenu; // "New Ctrl"
    SGuiMenu pageMenu;        // "Select Page"
    ID currentGroupRow;
    std::unique_ptr<SGui> testWindow;
    SStringArray imageModeNames;

private:
    // Re-lays the designed window out, its automatic sizes computed again.
    void LayoutDesigned();
    void RepaintDesigner();
    void LayoutHost();
    // The designed window takes the preview cell's size, its picture too.
    void FitDesignedWindow();
    void CreateMenus(HWND owner);
    // The context menu at a point of a panel, from a mouse event's record.
    void OnContextRequest(const SGuiBase* panel, const GUIMOUSE* mouse);
    // The control of a ctrl description into the selected cell, which the
    // factory empties first; the tree and selection follow when one is made.
    SGuiBase* PlaceControl(SJsonObj* description);
    // The cell the pointer of a tree row stands for.
    SGuiCell* GetRowCell(ID row) const;
    // Appends " (prefix)" to page rows, the prefix of their first named control.
    void LabelPages();

    // Property rows.
    void AddGroupRow(ID& row, const char* title, ID parentRow);
    void AddPropertyRow(ID& row, const char* label, uint64_t kind, int key, const char* value,
                        const SStringArray* choices, ID parentRow);
    void AddWindowProperties();
    void AddCellProperties(SGuiCell* selected);
    void AddControlProperties(SJsonObj* description);
    void AddCaptionProperty(SJsonObj* description);
    void AddTipProperty(SJsonObj* description);
    void AddAlignProperties(SJsonObj* description);
    void AddScrollProperties(SJsonObj* description);
    void AddImageModeProperty(SJsonObj* description, int key);
    // Each answers whether the key was its own.
    bool ApplyWindowProperty(int key, const SString& text);
    void ApplySlotProperty(int key, const SString& text);
    void ApplyCellProperty(int key, const SString& text);
    void ApplyControlProperty(int key, const SString& text);
};
