#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/base/REC2.h"
#include "core/base/VEC2.h"
#include "core/formats/Forward.h"
#include "core/text/SString.h"
#include "graphics/Forward.h"
#include "graphics/SImage.h"
#include "gui/core/SGuiBase.h"
#include "gui/list/Forward.h"
#include "project/LayoutSection.h"

class PPageProject;

// The view of the game's interface layout on the project page's Layout tab: the
// game screen scaled into the control, each active item drawn with its picture.
// The selected item is the row selected in the page's item list; clicks select
// and drag on an 8-pixel grid, the arrows nudge, Space steps the size. Every
// change goes straight into project.layout.
class PGuiLayout : public SGuiBase {
public:
    static constexpr const char* kTypeName = "PGuiLayout";
    static constexpr uint32_t kBackgroundColor = 0x303030;
    static constexpr uint32_t kHatchColor = 0x606060;
    static constexpr uint32_t kLegendColor = 0xF8F8F8;
    static constexpr uint32_t kSelectedColor = 0x91603D;
    static constexpr uint32_t kLineColor = 0xA0A0A0;
    static constexpr int kDefaultGameWidth = 1820;
    static constexpr int kDefaultGameHeight = 1024;

    class _PItem : public LAYOUT_ITEM {
    public:
        PGuiLayout* owner = nullptr;
    };

    void GetType(SString& type) const override;
    void SetPage(SGuiPage* page) override;
    void Draw(SGpu* gpu, const REC2& view) override;
    int64_t OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) override;
    int64_t OnMouse(uint32_t code, const GUIMOUSE& mouse) override;

    // Pictures and items of the open project.
    void LoadImages();
    void FreeImages();
    void LoadItems();
    void ClearItems();
    _PItem* FindItem(const char* name) const;
    SJsonObj* GetLayoutJson() const { return layoutJson; }

    // The game screen in the control's content, and game pixels there.
    REC2 GetLayoutRect() const;
    REC2 LayoutToView(const REC2& game) const;
    VEC2 ViewToLayout(VEC2 point) const;

    // Editing the selected item.
    void CycleItemSize();
    void MoveItem(int dx, int dy);
    void DragItem(VEC2 point);
    // The size Space gives an item of the width.
    static int GetNextItemSize(int width);
    // The first active item in kind order that strictly contains the game point.
    _PItem* HitItem(VEC2 game) const;

    PPageProject* owner = nullptr;
    std::vector<std::unique_ptr<_PItem>> items;
    std::map<std::string, _PItem*> itemsByName;
    std::vector<SSurface*> images;
    // The same pictures decoded, for bars of many small cells; null where the
    // surface is.
    std::vector<std::unique_ptr<SImage>> pictures;
    SJsonObj* layoutJson = nullptr;
    // The game's size while the view has no project.
    int gameWidth = kDefaultGameWidth;
    int gameHeight = kDefaultGameHeight;

private:
    // The page's item list, whose selected row is the selected item.
    SGuiList* GetItemList() const;
    // The selected row's kind, or -1.
    int GetSelectedKind() const;
    _PItem* GetSelectedItem() const;
    void SelectKind(int kind);
    void GetGameSize(int& width, int& height) const;
    SSurface* GetImage(int index) const;
    void DrawItem(SGpu* gpu, const _PItem& item, const REC2& rect, const REC2& area);
    void DrawItemCells(SGpu* gpu, const _PItem& item, const REC2& rect, const REC2& area);
    void DrawStrip(SGpu* gpu, const _PItem& item, const REC2& rect, const REC2& area);
    // The picture stretched to each cell; many cells are copied into one
    // picture drawn once.
    void DrawCells(SGpu* gpu, int picture, const std::vector<REC2>& cells);
    // After an edit: the sheet refilled, the project modified, the view repainted.
    void FinishEdit();
};
