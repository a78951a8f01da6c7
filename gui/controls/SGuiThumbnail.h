#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/base/ID.h"
#include "core/base/REC2.h"
#include "core/containers/SArray.h"
#include "core/containers/SHashID.h"
#include "core/text/SString.h"
#include "gui/core/SGuiBase.h"

// A scrolling grid of image cells with labels (type "THU"): asset libraries,
// pickers and tutorial lists. Images are resampled once, when an item gets one,
// to fit its cell, and kept as surfaces of the window's drawing context. One item
// or, with "MULTISEL", several are selected. IDs: 1, 2, 3 the first items, 4 the
// last, 5 every item where an operation says so, above 30 an item's own.
class SGuiThumbnail : public SGuiBase {
public:
    static constexpr uint32_t kTypeCode = 0x544855; // "THU"
    // Option bits.
    static constexpr uint64_t kOptionLabel = 0x1;
    static constexpr uint64_t kOptionNoSelect = 0x2;
    static constexpr uint64_t kOptionMultiSelect = 0x4;
    static constexpr uint64_t kOptionHighlight = 0x8;
    static constexpr uint64_t kOptionHorizontal = 0x10;
    static constexpr uint64_t kOptionFlat = 0x20;
    // Notifications.
    static constexpr uint32_t kNotifySelection = 4005;
    static constexpr uint32_t kNotifyPressed = 4033;
    static constexpr uint32_t kNotifySelected = 4034;
    static constexpr uint32_t kNotifyDoubleClick = 4035;
    static constexpr uint32_t kNotifyItemDrawn = 4036;
    // Colours.
    static constexpr uint32_t kCellColor = 0x282828;
    static constexpr uint32_t kHoverColor = 0x975E36;
    static constexpr uint32_t kSelectedColor = 0x91603D;
    static constexpr uint32_t kSelectedText = 0xE0E0E0;
    static constexpr uint32_t kHeaderColor = 0x282828;
    // Sizes the layout keys keep to.
    static constexpr int kMaxSpace = 255;
    static constexpr int kMaxSide = 65535;

    // One item. The control owns the record; an owner that builds records itself
    // gives them the next ID and enters them in both tables.
    class _SItem {
    public:
        explicit _SItem(SGuiThumbnail* ownerControl) : owner(ownerControl) {}

        SGuiThumbnail* owner = nullptr;
        ID id;
        bool header = false; // a title band across the width, never hit
        SSurface* surface = nullptr;
        bool ownsSurface = true; // released through the drawing context
        REC2 imageRect;          // inside the cell
        SString title;
        SString hint;
        uint32_t labelColor = kNoColor;
        int value = 0; // the owner's
        SString dataText;
        REC2 hoverRect; // cell and label as last drawn, with "HIGHLIGHT"
    };

    SGuiThumbnail();
    ~SGuiThumbnail() override;

    void GetType(SString& type) const override;
    bool Create(uint64_t styleWord) override;
    // Removes every item (5).
    void Clear() override;
    void Draw(SGpu* gpu, const REC2& view) override;
    int64_t OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) override;
    int64_t OnMouse(uint32_t code, const GUIMOUSE& mouse) override;

    // Items. Position 4 appends, 1 to 3 go first, second, third, another ID goes
    // in front of that item (an unknown one appends). With fill the image covers
    // the cell; without, it is fitted inside it.
    ID AddItem(SImage* image, const char* titleText, ID position, bool fill);
    ID AddTextItem(const char* titleText, ID position);
    // 5 removes every item without telling; a selected item is first taken out
    // of the selection, telling 4005.
    bool RemoveItem(ID item);
    _SItem* FindItem(ID item) const;
    int GetItemIndex(ID item) const;
    // Null releases the surface.
    void SetItemImage(ID item, SImage* image);
    void SetItemTip(ID item, const char* text);
    void SetItemData(ID item, const char* text);

    // Selection; changes tell 4034 (select) or 4005 (add, remove).
    void SelectItem(ID item, bool byUser, bool notify);
    bool SelectPrevious();
    bool SelectNext();
    bool AddToSelection(ID item, bool byUser);
    bool RemoveFromSelection(ID item, bool byUser);
    bool IsItemSelected(ID item) const;
    // Ascending.
    SArray<ID> GetSelection() const;

    // The content size from the items; the scroll position is kept in it.
    void UpdateLayout();
    // The item under a point of the control; 0 for none.
    ID HitTest(int x, int y) const;

    uint32_t cellColor = kCellColor;
    int space = 4;
    int itemWidth = 100;
    int itemHeight = 100;
    int labelHeight = 20;
    int headerHeight = 20;
    ID nextId;
    std::vector<std::unique_ptr<_SItem>> items;
    SHashID<_SItem*> itemsById;
    ID selectedId;
    SArray<ID> moreSelected; // ascending, never the selected ID
    ID hoverId;

private:
    // Where the layout walk puts an item, in the control's coordinates.
    struct PLACE {
        _SItem* item;
        REC2 cell;  // a header: its band
        REC2 label; // empty without labels
        REC2 hit;   // empty for a header
    };
    // Walks the items in order from the scroll position (from the top when
    // measuring) over an area as wide as bounds, calling visit for each until it
    // answers false or the walk passes the bottom of bounds (measuring passes
    // none). Answers the y the walk ended at.
    int WalkItems(const REC2& bounds, bool measuring,
                  const std::function<bool(const PLACE&)>& visit) const;
    int GetColumns(int viewWidth) const;
    int GetRowPitch() const;
    int GetLabel() const;
    // The image resampled into the fitted rectangle of the cell, as a surface the
    // item owns; the old one released.
    void PlaceImage(_SItem& item, SImage* image, bool fill);
    void ReleaseSurface(_SItem& item);
    void ForEachItem(ID item, const std::function<void(_SItem&)>& apply);
    void Notify4005(ID item, bool added, bool byUser);
    void DrawItem(SGpu* gpu, const PLACE& place);
    void DrawLabel(SGpu* gpu, const PLACE& place, bool selected);
    void DrawHeader(SGpu* gpu, const PLACE& place, int width);
    void OnPress(VEC2 point, int button);
    void UpdateHover(const VEC2* point);
    void OnWheel(bool down);

    // The items drawn by the last paint, which hold current hover rectangles.
    std::vector<ID> m_drawn;
};

// The designer's sample: sixteen labelled text items.
void FillThumbnailSample(SGuiBase* control);
// The layout keys "space", "labelHeight", "height" and "width", and the scroll step.
void ReadThumbnailMembers(SGuiBase* control, SJsonObj* ctrl);
