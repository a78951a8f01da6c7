#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/REC2.h"
#include "core/base/VEC2.h"
#include "core/containers/SArray.h"
#include "core/containers/SRank.h"
#include "core/formats/Forward.h"
#include "gui/core/Forward.h"

// A cell of a window's layout: empty, holding one control, splitting its
// rectangle into columns or rows of child cells, or showing one of several pages.
// Sizes along a row or column are pixels or flexible (-1); a window's layout pass
// (SGui::LayoutCells) shares the space out with a one-pixel separator between
// neighbours. A cell owns its children, its control and its owner control.
class SGuiCell {
public:
    enum Kind { kEmpty, kControl, kColumns, kRows, kPages };
    // A child's entries in its parent's per-child records.
    struct SLOT {
        SGuiBase* focus = nullptr;
        int size = -1;
        int minimumSize = 0;
        bool flexible = false;
    };
    static constexpr uint32_t kNoColor = 0xFF000000;
    // Border flags: the separator on that side shows.
    static constexpr uint32_t kBorderLeft = 0x1;
    static constexpr uint32_t kBorderRight = 0x2;
    static constexpr uint32_t kBorderTop = 0x4;
    static constexpr uint32_t kBorderBottom = 0x8;
    static constexpr uint32_t kBordersAll = 0xF;
    static constexpr int kFlexible = -1;
    // Sizes are at most this many pixels, so that no sum of them overflows.
    static constexpr int kMaxSize = 32767;

    // A null page takes the parent's.
    SGuiCell(SGui* window, SGuiCell* parent, SGuiPage* page);
    virtual ~SGuiCell();
    SGuiCell(const SGuiCell&) = delete;
    SGuiCell& operator=(const SGuiCell&) = delete;

    // Back to an empty cell without children, keeping the owner control; the
    // control is deleted when asked, else handed back to the caller.
    std::unique_ptr<SGuiBase> Clear(bool deleteControl);
    // Makes an empty cell a control cell holding the control, which then points
    // back at it; false for another kind of cell or no control.
    bool SetControl(std::unique_ptr<SGuiBase> made);

    // Editing the tree. A child of columns (2) or rows (3) of a size (-1
    // flexible; below -1 counts as 0, above kMaxSize as kMaxSize) at an index (a
    // negative one or one past the end appends); null for another kind, for a
    // pages cell and for rows or columns of several children asked for the other
    // kind. A control cell keeps its control in its first child. Editing makes the
    // next layout pass compute the automatic sizes again.
    SGuiCell* AddCell(int kind, int size, int minimumSize, int index);
    void RemoveCell(int index);
    // A new page of an empty or pages cell; null for other kinds.
    SGuiCell* AddPage();
    // The layout reader's way: a child appended to a rows, columns or pages cell
    // with the sizes as read (size as NormalizeSize, the minimum within 0 to
    // kMaxSize) and a page, null for this cell's; null for another kind of cell.
    SGuiCell* AppendChild(int size, int minimumSize, bool shrinks, SGuiPage* childPage);
    // Moving a child to another place: DetachChild takes it out with its entries
    // (null outside the children), leaving this cell without children as it is;
    // AttachChild puts it into a rows, columns or pages cell at an index (a
    // negative one or one past the end appends), false for other kinds.
    std::unique_ptr<SGuiCell> DetachChild(int index, SLOT& slot);
    bool AttachChild(int index, std::unique_ptr<SGuiCell> child, const SLOT& slot);
    // Shows a page (clamped to the pages), the focus following as the page left
    // and the page shown had it. The caller lays out and invalidates.
    void SetPage(int index);

    // Questions.
    // The control is in this cell, in the current page of a pages cell, or below.
    bool ContainsControl(const SGuiBase* control) const;
    // The first empty or control cell here or below, all pages included.
    SGuiCell* FindFirstLeaf();
    int GetIndex() const; // among the parent's children; -1 without
    // Appends the owner control, then the control of a control cell or those of
    // every child in order, all pages included.
    void GetControls(SArray<SGuiBase*>& out) const;
    SGuiCell* GetChild(int index) const;
    int GetChildCount() const { return int(children.size()); }

    // The layout pass's helpers.
    void ResetWorkingSizes();
    // Ranks this cell and every rows, columns and pages cell below it by depth.
    void CollectByDepth(SRank<int, SGuiCell*>& ranking, int depth);

    // Collapsed pages cells, by their ids in the object's "collapsed" array.
    bool SaveCollapsed(SJsonObj* object);
    bool LoadCollapsed(SJsonObj* object);

    SGui* window = nullptr;
    SGuiCell* parent = nullptr;
    SGuiPage* page = nullptr;
    std::unique_ptr<SGuiBase> ownerControl;
    int kind = kEmpty;
    uint32_t color = kNoColor;
    int id = 0; // of a pages cell; 0 none
    bool collapsible = false;
    int param = 0;
    uint32_t borders = kBordersAll;
    std::unique_ptr<SGuiBase> control;
    int currentPage = 0;
    std::vector<std::unique_ptr<SGuiCell>> children;
    // Per child.
    SArray<SGuiBase*> pageFocus;
    SArray<int> declaredSizes;
    SArray<int> minimumSizes;
    SArray<bool> flexible; // may shrink when the fixed sizes do not fit
    int expandedSize = 0;
    SArray<int> workingSizes; // the declared sizes raised by automatic sizes
    REC2 rect;                // in the window's content coordinates
    VEC2 laidOutSize;         // as of the last layout pass

    // A declared size as layout counts it: -1, or 0 to kMaxSize.
    static int NormalizeSize(int size);

private:
    void InsertChild(int index, int size, int minimumSize);
};
