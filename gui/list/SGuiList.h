#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/base/ID.h"
#include "core/base/REC2.h"
#include "core/base/VEC2.h"
#include "core/containers/SArray.h"
#include "core/containers/SHashID.h"
#include "core/text/Forward.h"
#include "core/text/SString.h"
#include "gui/core/SGuiBase.h"
#include "gui/list/Forward.h"
#include "gui/list/SGuiListHitResult.h"

// The framework's one list control: a flat list, a table of columns, a tree, and
// the base of the property grid, menus, combo drop-downs and the designer's trees.
// Callers address rows and columns by ID, never by pointer: an operation resolves
// the IDs it is given each time. Rows live under an invisible root row; a row has
// at most one cell per column, made the first time a value is set for it.
// Painting records a hit record per painted cell, which the mouse input reads.
class SGuiList : public SGuiBase {
public:
    // Reserved IDs of rows and columns; row and column IDs are counted apart.
    static constexpr ID kNone{0};
    static constexpr ID kFirst{1};
    static constexpr ID kSecond{2};
    static constexpr ID kThird{3};
    static constexpr ID kLast{4};
    static constexpr ID kAll{5};
    static constexpr ID kRoot{31}; // as a column: the first column
    static constexpr ID kFirstFree{32};
    static constexpr uint32_t kTypeCode = 0x4C5354; // "LST"
    // The first-column background that marks a property title row.
    static constexpr uint32_t kTitleBand = 0x505050;

    // Style bits.
    static constexpr uint64_t kStyleColumnHeader = 0x1;
    static constexpr uint64_t kStyleRowHeader = 0x2;
    static constexpr uint64_t kStyleSingleColumnHeader = 0x4;
    static constexpr uint64_t kStyleHighlight = 0x8;
    static constexpr uint64_t kStyleExpandIcon = 0x10;
    static constexpr uint64_t kStyleNoRootIcon = 0x20;
    static constexpr uint64_t kStyleExpandDisable = 0x40;
    static constexpr uint64_t kStyleNoIndent = 0x80;
    static constexpr uint64_t kStyleNoSelect = 0x100;
    static constexpr uint64_t kStyleNoFocus = 0x200;
    static constexpr uint64_t kStyleDrag = 0x400;
    static constexpr uint64_t kStyleMultiSelect = 0x800;
    static constexpr uint64_t kStyleDeletable = 0x1000;
    static constexpr uint64_t kStyleInsensitive = 0x2000;
    static constexpr uint64_t kStyleNoRowLines = 0x4000;
    static constexpr uint64_t kStyleTreeLines = 0x8000;
    static constexpr uint64_t kStyleEditable = 0x10000;
    static constexpr uint64_t kStyleNoColumnLines = 0x20000;
    static constexpr uint64_t kStyleTag = 0x40000;
    static constexpr uint64_t kStyleNoWheel = 0x80000;
    static constexpr uint64_t kStyleMultiProperty = 0x100000;

    // The colour set, by index.
    enum Color {
        kColorRow,
        kColorSelected,
        kColorSelectedUnfocused,
        kColorHovered,
        kColorDisabled,
        kColorHeader,
        kColorCheckOn,
        kColorCheckOff,
        kColorText,
        kColorSelectedText,
        kColorSelectedTextUnfocused,
        kColorDisabledText,
        kColorHeaderText,
        kColorExpanderSign,
        kColorTreeLines,
        kColorCheckFrame,
        kColorCount
    };

    // Notifications. The XPARAM of a list notification holds row IDs and flags as
    // numbers.
    static constexpr uint32_t kNotifySelection = 4005;
    static constexpr uint32_t kNotifyDoubleClick = 4006;
    static constexpr uint32_t kNotifyRightClick = 4007;
    static constexpr uint32_t kNotifyMoved = 4009;
    static constexpr uint32_t kNotifyEnter = 4010;
    static constexpr uint32_t kNotifyRemoved = 4011;
    static constexpr uint32_t kNotifyExpanded = 4012;
    static constexpr uint32_t kNotifyChecked = 4013;
    static constexpr uint32_t kNotifyPart = 4014;
    static constexpr uint32_t kNotifyTextClicked = 4015;
    static constexpr uint32_t kNotifyBeforeEdit = 4016;   // non-zero refuses the edit
    static constexpr uint32_t kNotifyValueChanged = 4017; // non-zero restores the old text
    static constexpr uint32_t kNotifyBrowse = 4018;
    static constexpr uint32_t kNotifyValueTyped = 4019; // non-zero keeps the text as typed
    static constexpr uint32_t kNotifyBeginDrag = 4020;
    static constexpr uint32_t kNotifyDragOver = 4021;
    static constexpr uint32_t kNotifyCanDrop = 4022;
    static constexpr uint32_t kNotifyDropped = 4023;
    static constexpr uint32_t kNotifyDragCancelled = 4024;

    // Drag modes.
    static constexpr int kDragNone = 0;
    static constexpr int kDragRow = 1;
    static constexpr int kDragValue = 2;

    // Sort and compare types of CompareItems.
    static constexpr int kCompareText = 1;
    static constexpr int kCompareKey = 2;
    static constexpr int kCompareData = 3;

    // Life. The colours, the ID counters and the first column come with Create.
    SGuiList();
    ~SGuiList() override;

    void GetType(SString& type) const override;
    bool Create(uint64_t styleWord) override;
    // A list's bits come from either word: layouts give them as the option word,
    // code as the style word.
    void SetStyle(uint64_t optionWord) override;
    void Draw(SGpu* gpu, const REC2& view) override;
    int64_t OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) override;
    int64_t OnMouse(uint32_t code, const GUIMOUSE& mouse) override;

    // Drag-and-drop of rows and the sort order; the list's own bodies ask the
    // owner with notifications 4020 to 4024 (a non-zero answer refuses).
    virtual bool OnBeginDrag(ID dragged);
    virtual bool OnDragOver(ID dragged, ID target, bool into, bool after, int64_t extra);
    virtual bool OnCanDrop(ID dragged, ID target, bool into, bool after, int64_t extra);
    virtual void OnDrop(ID dragged, ID target, bool into, bool after, int64_t extra, ID moved);
    virtual void OnCancelDrag(ID dragged);
    // -1, 0 or 1: texts or keys in the system's order, or int data; rows without
    // a cell in the column come first.
    virtual int CompareItems(const SGuiListItem* a, const SGuiListItem* b, ID columnId, int type);

    // Removes every row and what refers to rows, reporting a dropped selection;
    // the columns stay. Not the base's Clear, which does nothing for a list.
    using SGuiBase::Clear;
    void Clear(bool notify = true);
    // Deletes every column and every cell; the rows stay.
    void RemoveAllColumns();

    // Resolution: 31 the root, 1 to 3 the first top-level rows, 4 the last, IDs
    // above 30 from the row map; null otherwise. Columns: 31 and 1 the first, 2
    // and 3, 4 the last, IDs above 30 by search.
    SGuiListItem* GetItem(ID row) const;
    SGuiListCol* GetCol(ID column) const;

    // Layout.
    // Hands the content size (columns' width, shown rows) to the base.
    void UpdateLayout();
    // One width per column for the available width; empty without columns.
    std::vector<int> GetColumnWidths(int available) const;
    // Pixels of a row with the separator line under it.
    int GetRowPitch() const;
    // The side of the row images, at the desktop's scale.
    int GetImageSide() const;
    int GetRowsHeight(int rows) const;
    int GetVisibleRowCount(bool wholeOnly) const;

    // Columns.
    ID AddCol(const char* title, int width, uint64_t flags, ID position);
    ID InsertCol(const SGuiListCol* source, ID position);

    // Rows. Row 5 (every row) is taken where the Part of an operation says so.
    ID AddItem(const SGuiListItem& source, ID parentId, ID position, bool update);
    ID AddTextItem(const char* itemText, ID parentId, ID position, ID columnId);
    void AddTextItems(const SStringArray* texts, ID parentId, ID position, ID columnId);
    // Rows 5 and 31 remove every row. With records the caller sends 4011 and
    // resets the selection.
    int RemoveItem(ID row, bool notify, SArray<SGuiListSubInfo>* records);
    void SetItemFlags(ID row, uint64_t rowFlags);
    void SetItemLabel(ID row, const char* labelText);
    bool ShowItem(ID row, bool show, bool withChildren, bool withParents, bool update);
    bool ExpandItem(ID row, bool expand, bool withChildren, bool withParents, bool update);
    // Into: the target's first child, or last with after; else its sibling before
    // it, or after it. None when the target is the row or below it.
    ID MoveItem(ID row, ID target, bool into, bool after);
    ID GetPrevItem(ID row) const;
    ID GetNextItem(ID row) const;
    // Every row in display order, whatever its expansion and visibility.
    SArray<ID> GetAllItems() const;
    int GetChildren(SArray<ID>* out, ID row, bool recursive) const;
    // The cell texts of the row and its ancestors joined by backslashes.
    SString GetItemPath(ID row, ID columnId) const;
    // The row's place among the rows painting shows (expanded only) or among all
    // rows not hidden; -1 for the root, the last row's place for a row not met.
    int GetRowIndex(ID row, bool expandedOnly) const;
    bool ScrollToItem(ID row);

    // Cell values; the setters take row 5 and column 5 for every row or column and
    // make the missing cells.
    void SetSubType(ID row, uint64_t cellType, ID columnId);
    SGuiListSub* AddSubFlags(ID row, uint64_t cellType, ID columnId);
    void SetSubText(ID row, const char* cellText, ID columnId);
    void SetSubEnabled(ID row, bool on, ID columnId);
    void CenterSub(ID row, ID columnId);
    void SetSubColor(ID row, uint32_t color, ID columnId);
    void DimSub(ID row, ID columnId);
    void SetSubKey(ID row, const char* cellKey, ID columnId);
    void SetSubData(ID row, int data, ID columnId);
    void SetSubFormat(ID row, const char* cellFormat, ID columnId);
    void SetSubPtr(ID row, void* pointer, ID columnId);
    void SetSubDefault(ID row, const char* cellDefault, ID columnId);
    void SetSubPartImage(ID row, int imageIndex, ID columnId, int part);
    void SetSubPartColor(ID row, uint32_t color, ID columnId, int part);
    void SetSubPartText(ID row, const char* partText, ID columnId, int part);
    void SetSubCheck(ID row, int state, ID columnId);
    // Mode 0 copies the list (null empties); 1 keeps, 2 appends, 3 removes.
    void SetSubChoices(ID row, const SStringArray* list, ID columnId, int mode);
    SString GetSubText(ID row, ID columnId) const;
    void* GetSubPtr(ID row, ID columnId) const;

    // Searches among the parent's children, then, recursive, below each of them.
    ID FindItemByText(const char* find, ID columnId, ID parentId, bool recursive,
                      bool matchCase) const;
    ID FindItemByPrefix(const char* find, ID columnId, ID parentId, bool recursive,
                        bool matchCase) const;
    // With results: none, every matching child appended.
    ID FindItemsContaining(const char* find, ID columnId, ID parentId, bool recursive,
                           bool matchCase, SArray<ID>* results) const;
    ID FindItemByKey(const char* find, ID columnId, ID parentId, bool recursive,
                     bool matchCase) const;
    ID FindItemByKeyAndData(const char* find, int data, ID columnId, ID parentId, bool recursive,
                            bool matchCase) const;
    ID FindItemByPtr(const void* pointer, ID columnId, ID parentId) const;
    ID FindItemByData(int data, ID columnId, ID parentId) const;
    int GetCheckedItems(SArray<ID>* out, ID parentId, ID columnId) const;
    int GetCheckedTexts(SStringArray* out, ID parentId, ID columnId) const;

    // The part of the last paint under the point; true when the result changed.
    bool HitTest(SGuiListHitResult* result, int x, int y) const;

    // Property grid: a row a property, its label in the first column and its value
    // in the second, the value cell, which holds the value as text with its kind,
    // key, default, choices and range. Without a second column rows get no value.
    // A parent below 31 means the root's last row (the last title), or the root.
    // In update mode (style 0x100000) a key already among the parent's rows makes
    // no row: a different value marks the row mixed. Each answers the row.
    ID AddProperty(uint64_t kind, const char* key, const char* label, const char* value,
                   const char* defaultValue, const SStringArray* choices, int data, ID parent,
                   bool expand);
    ID AddPropertyTitle(const char* label);
    ID AddPropertyBool(const char* key, const char* label, bool value, bool defaultValue, ID parent,
                       bool expand);
    ID AddPropertyBoolText(const char* key, const char* label, const char* value,
                           const char* defaultValue, int data, ID parent);
    ID AddPropertyColor(const char* key, const char* label, uint32_t color, uint32_t defaultColor,
                        ID parent);
    ID AddPropertyColorAlpha(const char* key, const char* label, uint32_t color,
                             uint32_t defaultColor, ID parent);
    ID AddPropertyFloat(const char* key, const char* label, float value, float defaultValue,
                        ID parent);
    ID AddPropertyInt(const char* key, const char* label, int value, int defaultValue, ID parent);
    ID AddPropertyCombo(const char* key, const char* label, const char* value,
                        const char* defaultValue, const SStringArray* choices, int data, ID parent);
    ID AddPropertyText2(const char* key, const char* label, const char* value,
                        const char* defaultValue, int data, ID parent);
    ID AddPropertyPassword(const char* key, const char* label, const char* value, ID parent);
    // A strip of images from the control's image list across the row; a click on
    // one tells 4014.
    ID AddPropertyIcons(const SArray<int>* images, const SStringArray* tips, ID parent);
    // The value gets a browse button, whose click tells 4018.
    ID MarkValueCell(ID row);
    // Bounds the value is kept within; the current value is checked at once unless
    // it is mixed or the owner answers 4019.
    void SetRangeInt(ID row, int minimum, int maximum, int step);
    void SetRangeFloat(ID row, float minimum, float maximum, float step);
    // New choices of the row of the key (merged as SStringArray::Merge by a mode
    // other than 0); the value stays when it is one of them. Answers the value
    // text, or the value given when no row has the key.
    SString SetPropertyChoices(const char* key, const SStringArray* newChoices, const char* value,
                               int mergeMode);
    // The value reads "{...}" for the several values of a multiple selection.
    void SetPropertyMixed(ID row);
    // The row's cell in the value column; null without one.
    SGuiListSub* GetValueCell(ID row) const;
    // A title of the property grid: its first cell on the title band.
    bool IsTitleRow(const SGuiListItem* row) const;
    // Checks a number value against its row's range: outside it the fallback text,
    // inside it the value's text form.
    void CheckRange(SGuiListItem* row, SGuiListSub* cell);
    // A popup editor whose cell went is kept here until it is surely off the stack.
    void RetireEditor(std::unique_ptr<SGui> editor);

    // Selection: the current row and the other selected rows.
    void SelectItem(ID row, bool show, bool user, bool notify);
    void SelectRow(int index, bool notify);
    bool AddToSelection(ID row, bool user);
    bool RemoveFromSelection(ID row, bool user);
    bool SetCurrentInSelection(ID row);
    bool IsSelected(ID row) const;
    bool IsFirstSelected() const;
    bool IsLastSelected() const;
    int GetSelectionCount() const;
    SArray<ID> GetSelection() const;
    int GetSelectedTexts(SStringArray* out) const;
    void DeleteSelection();

    uint32_t colors[kColorCount] = {};
    int rowHeight = 20;
    int indentStep = 12;
    int imageSize = 16;
    int gutterWidth = 50;
    // At 96 dots per inch; above 0, a list too narrow for its fixed columns narrows
    // them until each flexible one keeps this much, rather than showing nothing of it.
    int leastFlexibleWidth = 0;
    ID nextColumnId;
    ID nextItemId;
    ID mainColumn; // its cell stands for the row in removal records
    std::vector<std::unique_ptr<SGuiListCol>> columns;
    std::unique_ptr<SGuiListItem> root;
    SHashID<SGuiListItem*> rowMap; // every row below the root; not owned
    ID currentRow;
    SArray<ID> extraSelection; // ascending, never the current row
    ID hoveredRow;
    SGuiListHitResult hoverHit;
    int dragMode = kDragNone;
    ID draggedRow;
    ID dropTarget;
    bool dragInto = false;
    bool dragAfter = false;
    SGuiListSub* valueDragCell = nullptr; // pressed; a drag may start
    // The dragged value by IDs: the owner told of each step may rebuild the list.
    ID valueDragRow;
    ID valueDragColumn;
    VEC2 lastDragPoint;
    std::vector<std::unique_ptr<SGuiListHit>> hitParts; // of the last paint
    bool editorOpen = false;
    // Counts the times cells went (rows removed, the list cleared, columns removed):
    // a cell pointer taken before a notification holds only while it is unchanged.
    uint32_t cellsGeneration = 0;
    std::vector<std::unique_ptr<SGui>> retiredEditors;

protected:
    // Painting.
    void DrawHeader(SGpu* gpu, const REC2& paint, const REC2& rowRect, const REC2& gutterRect,
                    const std::vector<int>& widths);
    void DrawRows(SGpu* gpu, const REC2& paint, REC2 rowRect, REC2 gutterRect,
                  const std::vector<int>& widths);
    void DrawRow(SGpu* gpu, const REC2& paint, const REC2& rowRect, SGuiListItem* row, int level,
                 const std::vector<int>& widths);
    void DrawGutterCell(SGpu* gpu, const REC2& place, const SGuiListItem& row);
    void DrawCellBackground(SGpu* gpu, const REC2& rect, uint32_t color, bool selected,
                            bool hovered);
    void DrawCellText(SGpu* gpu, const REC2& rect, const char* cellText, uint32_t color, int align,
                      bool bold, bool selected, bool masked);
    // The colour text is drawn in, by the list's state and the row's selection.
    uint32_t ResolveTextColor(uint32_t color, bool selected) const;

    // Input.
    void OnMouseButton(VEC2 point, int button, bool pressed);
    void OnMouseMove(VEC2 point, bool forced);
    void OnCaptureMove(VEC2 point);
    void OnCaptureRelease();

private:
    friend class SGuiListItem;

    struct SHOWN {
        SGuiListItem* row;
        int level;
    };
    class CellPainter;

    // Rows painting shows, in display order: kept until rows, expansion or
    // visibility change.
    const std::vector<SHOWN>& GetShownRows() const;
    void ForgetShownRows() { m_shownValid = false; }
    // The IDs of every row at the moment of the call, in display order.
    SArray<ID> SnapshotRowIds() const;
    // Cells are going: the hit records, the hover hit and the value-drag cell,
    // which point at them, go first.
    void ForgetHitRecords();
    SGuiListSubInfo MakeRecord(const SGuiListItem& row) const;
    bool IsRowSelected(const SGuiListItem* row) const;
    void DeleteSubtree(SGuiListItem* target, SArray<SGuiListSubInfo>& records, int& count);
    // One row or every row (5), each resolved when its turn comes.
    void ForEachRow(ID row, const std::function<void(SGuiListItem*)>& apply);
    // The cell of every row and column addressed, made when missing.
    void ForEachCell(ID row, ID columnId, const std::function<void(SGuiListSub*)>& apply);
    bool SetFlag(ID row, bool on, bool withChildren, bool withParents, bool update,
                 bool SGuiListItem::*flag);
    bool SetFlagOfRow(SGuiListItem* row, bool on, bool withChildren, bool withParents,
                      bool SGuiListItem::*flag);
    // The first child (or descendant) of the parent whose cell matches.
    template <class F>
    SGuiListItem* FindInChildren(const SGuiListItem* parent, ID columnId, bool recursive,
                                 F&& matches) const;
    // The first row whose cell's text or key equals the text, or begins with it,
    // byte by byte through the order table of the case rule.
    ID FindByRanks(const char* find, ID columnId, ID parentId, bool recursive, bool matchCase,
                   const SString SGuiListSub::*field, bool prefix) const;
    bool MatchCase(bool asked) const { return asked && !(style & kStyleInsensitive); }
    int GetAvailableWidth() const;
    int GetContentWidth(int available) const;
    void Notify4005(ID row, bool current, bool extra, bool user);

    // Input steps.
    // The row is still in the list, with the cell when one is given.
    bool IsLive(const SGuiListItem* row, const SGuiListSub* cell) const;
    void SelectOnPress(SGuiListItem* row);
    void ExtendSelection(SGuiListItem* clicked);
    void StartRowDrag(SGuiListItem* row, int area);
    void OnAreaReleased(SGuiListItem* row, SGuiListSub* cell, int area, int part, int button);
    void ChangeCheck(SGuiListItem* row);
    void OnDoubleClick(VEC2 point);
    // The reset button: the value, or the values of the rows it heads.
    void ResetFromButton(SGuiListItem* row, SGuiListSub* cell);
    // The walk of the reset button of a row whose properties follow it.
    void ResetFollowingRows(SGuiListItem* clicked);
    void StartValueDrag();
    void OnValueDrag();
    // The value the drag moves, found again each step; null once it went.
    SGuiListSub* GetDraggedValue() const;
    // Keeps the pointer inside the list by moving it to the other edge.
    void WrapDragCursor();
    void ReleaseListCapture();
    void HidePartTip();
    void EndRowDrag();
    void OnCaptureLost();
    void OnWheel(bool towardUser);
    void OnLaidOut();
    // True when Enter edited the current row's value: the key is the list's alone
    // then, and the window acts on it no more.
    bool OnKeyDown(int key);
    void MoveByArrow(SGuiListItem* current, bool down, uint32_t modifiers);
    void FindByLetter(char letter, const SGuiListItem* current);
    void Repaint();

    mutable std::vector<SHOWN> m_shown;
    mutable bool m_shownValid = false;
    // During a paint.
    bool m_paintFocused = false;
    int m_rowsTop = 0;
    bool m_partTipShown = false;
};
