/*
 * Keeps an ordered row of tabs, places as many as fit from firstVisible on, and handles selecting,
 * closing, scrolling and dragging them. LayoutButtons places the buttons from the right edge, and
 * UpdateLayout then fills the tab rectangles up to the leftmost one; drawing and hit testing read
 * those stored rectangles, so a change to the tabs, their widths or firstVisible must be followed
 * by UpdateLayout. Tabs are known outside by ID, since an index changes with each insertion,
 * removal or drag. Hover is worked out while drawing, so a mouse move merely asks for a repaint.
 */
#include "gui/controls/SGuiTab.h"

#include <algorithm>
#include <string>

#include "graphics/SFont.h"
#include "graphics/SGpu.h"
#include "graphics/SSurface.h"
#include "gui/core/DpiScale.h"
#include "gui/core/FrameworkCursor.h"
#include "gui/core/MouseLoop.h"
#include "gui/core/SGui.h"

namespace {

// These IDs are aliases for positions and are resolved by GetTabIndex; real tabs are numbered from
// kFirstFree, so the two cannot be confused.
constexpr ID kFirstTab{1};
constexpr ID kLastTab{4};
constexpr ID kRootTab{31};
constexpr ID kLastReserved{30};
constexpr uint32_t kFirstFree = 32;
// Sizes of the row and its buttons.
constexpr DPISIZE kButtonSide{12};
constexpr DPISIZE kButtonMargin{4};
constexpr DPISIZE kGlyphSide{6};
constexpr DPISIZE kLabelPadding{8};
constexpr DPISIZE kIconPadding{28};
constexpr DPISIZE kIconShift{20};
constexpr DPISIZE kIconColumn{16};
constexpr DPISIZE kIconInset{4};
constexpr int kSeparatorInset = 2;
// A tab of no label centres its icon in the minimum width when that is wider.
constexpr DPISIZE kIconCentringWidth{15};
constexpr int kSampleTabs = 40;

// The button's glyph box: 6 x 6 in its middle when it is larger.
REC2 GlyphBox(const REC2& button) {
    // A button 12 wide gets a box that starts 3 pixels in and is 6 wide.
    REC2 box = button;
    if (box.w > kGlyphSide) {
        box.x += (box.w - kGlyphSide) / 2;
        box.w = kGlyphSide;
    }
    if (box.h > kGlyphSide) {
        box.y += (box.h - kGlyphSide) / 2;
        box.h = kGlyphSide;
    }
    return box;
}

} // namespace

SGuiTab::SGuiTab() {
    typeCode = kTypeCode;
}

SGuiTab::~SGuiTab() = default;

void SGuiTab::GetType(SString& type) const {
    type = "Tab";
}

bool SGuiTab::Create(uint64_t styleWord) {
    if (!SGuiBase::Create(styleWord)) return false;
    backgroundColor = kBackground;
    selectedFill = kSelectedFill;
    textColor = kText;
    selectedTextColor = kSelectedText;
    separatorColor = kSeparator;
    nextId = ID(kFirstFree);
    selectedId = ID();
    firstVisible = visibleCount = 0;
    hintIndex = -1;
    closeRect = nextRect = previousRect = {};
    return true;
}

// The cast lets const methods such as MeasureTab return the control's own font when no other is
// set.
SFont* SGuiTab::GetNormalFont() const {
    return font ? font : const_cast<SFont*>(&ownFont);
}

// Measuring and drawing both use this text, so the width allows for the asterisk. A change of the
// modified flag therefore changes the tab's width and needs a new layout.
SString SGuiTab::GetShownLabel(const _SItem& tab) const {
    return tab.modified ? tab.label + "*" : tab.label;
}

// Aliases are tested before the reserved range, because kFirstTab and kLastTab lie within it. An
// empty row gives -1 for every ID: kLastTab gets there by count - 1.
int SGuiTab::GetTabIndex(ID tab) const {
    const int count = int(tabs.size());
    if (tab == kFirstTab || tab == kRootTab) return count > 0 ? 0 : -1;
    if (tab == kLastTab) return count - 1;
    if (tab <= kLastReserved) return -1;
    for (int i = 0; i < count; i++)
        if (tabs[size_t(i)]->id == tab) return i;
    return -1;
}

// The row keeps ownership; the pointer holds until that tab is removed, even if others are
// inserted or moved, as each item is allocated separately.
SGuiTab::_SItem* SGuiTab::FindTab(ID tab) const {
    const int index = GetTabIndex(tab);
    return index < 0 ? nullptr : tabs[size_t(index)].get();
}

ID SGuiTab::AddTab(const char* labelText, int imageIndex, ID position) {
    auto made = std::make_unique<_SItem>();
    made->id = nextId;
    nextId = ID(nextId.value + 1);
    const SString text(labelText);
    // Text after the first tab character becomes the hint: "Open\tOpens a file" gives the label
    // "Open" and the hint "Opens a file".
    const int tab = text.FindChar('\t');
    made->label = tab < 0 ? text : text.Left(tab);
    if (tab >= 0) made->hint = text.Mid(tab + 1);
    made->image = imageIndex;
    const ID madeId = made->id;
    // The new tab goes before the one at the position. kLastTab is taken out first, as GetTabIndex
    // would give the last tab and the new one would land before it; a position that is not found
    // also appends.
    const int before = position == kLastTab ? -1 : GetTabIndex(position);
    tabs.insert(before < 0 ? tabs.end() : tabs.begin() + before, std::move(made));
    UpdateLayout();
    return madeId;
}

void SGuiTab::RemoveTab(ID tab) {
    const int index = GetTabIndex(tab);
    if (index < 0) return;
    tabs.erase(tabs.begin() + index);
    const int count = int(tabs.size());
    // The next layout starts at the first visible tab: never before the first.
    if (firstVisible >= count) firstVisible = std::max(count - 1, 0);
    // The tab that moved into the freed index is selected, or the one before it when the last was
    // removed: taking index 2 out of three tabs selects index 1.
    if (index < count)
        selectedId = tabs[size_t(index)]->id;
    else if (index > 0)
        selectedId = tabs[size_t(index - 1)]->id;
    else
        selectedId = ID();
    UpdateLayout();
    Notify(kNotifySelected, 1, selectedId.value, nullptr);
    // The handler may have changed the row during the notification, so it is laid out once more.
    UpdateLayout();
}

// An ID that is not found clears the selection. The owner is notified even when the selection
// stays the same, and gets the final say through the returned result; no repaint is requested
// here.
int64_t SGuiTab::SelectTab(ID tab, bool byUser) {
    const _SItem* found = FindTab(tab);
    selectedId = found ? found->id : ID();
    UpdateLayout();
    return Notify(kNotifySelected, byUser ? 1 : 0, selectedId.value, nullptr);
}

// Works from right to left. With a right edge of 200, unscaled sizes and all buttons, close starts
// at 184, next at 172 and previous at 160. Without arrows both of their rectangles still take the
// current x, because UpdateLayout reads previousRect.x as the end of the row.
void SGuiTab::LayoutButtons() {
    const REC2 content = GetViewRect();
    const int cy = content.y + content.h / 2 - kButtonSide / 2;
    int x = content.x + content.w;
    if ((option & kOptionClose) || IsScrolling()) x -= kButtonMargin;
    if (option & kOptionClose) {
        x -= kButtonSide;
        closeRect = {x, cy, kButtonSide, kButtonSide};
    } else {
        closeRect = {x, cy, 0, kButtonSide};
    }
    if (IsScrolling()) {
        nextRect = {x - kButtonSide, cy, kButtonSide, kButtonSide};
        previousRect = {x - 2 * kButtonSide, cy, kButtonSide, kButtonSide};
    } else {
        nextRect = previousRect = {x, cy, kButtonSide, kButtonSide};
    }
    UpdateLayout();
}

bool SGuiTab::IsScrolling() const {
    return (option & kOptionScroll) || m_crowded;
}

int SGuiTab::MeasureTab(const _SItem& tab) const {
    const int labelWidth = GetNormalFont()->MeasureText(GetShownLabel(tab).GetText(), -1).x;
    const int padding = tab.image >= 0 && imageList ? kIconPadding : kLabelPadding;
    return std::max(labelWidth + padding, minimumTabWidth);
}

// The row ends at the close button, or at the control's right edge without one.
bool SGuiTab::FitsWhole() const {
    // This end and the comparison below must match the limit UpdateLayout uses without arrows;
    // otherwise a row judged to fit could leave a tab out.
    const REC2 content = GetViewRect();
    int end = content.x + content.w;
    if (option & kOptionClose) end -= kButtonMargin + kButtonSide;
    int placed = 0;
    for (const auto& tab : tabs) {
        placed += MeasureTab(*tab);
        if (content.x + placed >= end) return false;
    }
    return true;
}

void SGuiTab::UpdateLayout() {
    // A row that cannot show its tabs together takes the arrows; one that can again
    // drops them and shows its tabs from the first.
    const bool crowded = !(option & kOptionScroll) && !FitsWhole();
    // LayoutButtons calls back into UpdateLayout, which does the placing. The recursion stops at
    // the second call, since FitsWhole does not depend on m_crowded and so gives the same answer.
    if (crowded != m_crowded) {
        m_crowded = crowded;
        if (!crowded) firstVisible = 0;
        LayoutButtons();
        return;
    }
    // Indices may now mean other tabs, so the next hover sets its tip afresh.
    hintIndex = -1;
    const int count = int(tabs.size());
    // There is one rectangle for each tab; those scrolled off or beyond the limit stay empty, and
    // Draw skips them.
    tabRects.assign(size_t(count), REC2{});
    visibleCount = 0;
    const REC2 content = GetViewRect();
    const int limit = std::max(previousRect.x, 0);
    int x = content.x, placed = 0;
    for (int i = std::max(firstVisible, 0); i < count; i++) {
        const int width = MeasureTab(*tabs[size_t(i)]);
        placed += width;
        // Three tabs of 60 from x 0 with a limit of 160 give running sums of 60, 120 and 180, so
        // two are placed, at 0 and 61. The extra pixel is where the separator is drawn, and it is
        // not counted in the sum.
        if (content.x + placed >= limit) break;
        tabRects[size_t(i)] = {x, content.y, width, content.h};
        visibleCount++;
        x += width + 1;
    }
}

int SGuiTab::GetTabAt(VEC2 point) const {
    for (int i = std::max(firstVisible, 0); i < int(tabRects.size()); i++)
        if (tabRects[size_t(i)].Contains(point.x, point.y)) return i;
    return -1;
}

bool SGuiTab::IsCloseShown() const {
    return (option & kOptionClose) && selectedId > ID(kLastReserved.value);
}

// With 10 tabs of which 5 are visible, the arrow shows while firstVisible is below 5.
bool SGuiTab::IsNextShown() const {
    return IsScrolling() && firstVisible + visibleCount < int(tabs.size());
}

bool SGuiTab::IsPreviousShown() const {
    return IsScrolling() && firstVisible > 0;
}

void SGuiTab::Draw(SGpu* gpu, const REC2& view) {
    // The starting position lies outside the row, so nothing counts as hovered unless the cursor's
    // position is filled in.
    VEC2 mouse{-1, -1};
    GetCursorPos(mouse);
    gpu->FillRect(view, backgroundColor);
    int hovered = -1;
    const int count = int(std::min(tabs.size(), tabRects.size()));
    for (int i = std::max(firstVisible, 0); i < count; i++) {
        const REC2& rect = tabRects[size_t(i)];
        if (rect == REC2{}) continue;
        DrawTab(gpu, i, i == int(tabs.size()) - 1);
        if (rect.Contains(mouse.x, mouse.y)) hovered = i;
    }
    DrawButtons(gpu, mouse);
    UpdateHint(hovered, mouse);
}

void SGuiTab::DrawTab(SGpu* gpu, int index, bool last) {
    const _SItem& tab = *tabs[size_t(index)];
    const REC2& rect = tabRects[size_t(index)];
    SSurface* icon = nullptr;
    if (tab.image >= 0 && imageList && tab.image < imageList->GetCount())
        icon = (*imageList)[tab.image];
    REC2 labelRect = rect;
    // The test is the one MeasureTab uses and ignores the list's count, so an image index past the
    // end still keeps its space but draws no icon.
    if (tab.image >= 0 && imageList) {
        labelRect.x += kIconShift;
        labelRect.w = std::max(labelRect.w - kIconShift, 0);
    }
    const bool selected = tab.id == selectedId;
    if (selected) gpu->FillRect(rect, selectedFill);
    gpu->DrawText(GetShownLabel(tab).GetText(), labelRect, selected ? selectedTextColor : textColor,
                  SFont::kAlignCentre | SFont::kAlignMiddle, -1);
    if (icon) {
        int left = rect.x + kIconInset;
        // With a minimum width of 40 and unscaled sizes, the 16-pixel column starts 12 pixels in.
        if (tab.label.IsEmpty() && minimumTabWidth > kIconCentringWidth)
            left = rect.x + (minimumTabWidth - kIconColumn) / 2;
        const REC2 column{left, rect.y, kIconColumn, rect.h};
        gpu->DrawSurface(icon, &column, SGpu::kPlaceCentre, nullptr, 255, /*additive=*/false, 0,
                         nullptr, nullptr, SGpu::kAnyTarget);
    }
    if (!last)
        gpu->FillRect({rect.x + rect.w, rect.y + kSeparatorInset, 1, rect.h - 2 * kSeparatorInset},
                      separatorColor);
}

void SGuiTab::DrawButtons(SGpu* gpu, VEC2 mouse) {
    if (IsCloseShown()) {
        const REC2 box = GlyphBox(closeRect);
        gpu->DrawLine(box.x, box.y, box.x + box.w + 1, box.y + box.h + 1, textColor, 1);
        gpu->DrawLine(box.x + box.w, box.y, box.x - 1, box.y + box.h + 1, textColor, 1);
    }
    if (IsNextShown()) {
        const REC2 box = GlyphBox(nextRect);
        gpu->DrawLine(box.x, box.y, box.x + box.w + 1, box.y + box.h / 2, textColor, 1);
        gpu->DrawLine(box.x, box.y + box.h, box.x + box.w + 1, box.y + box.h / 2, textColor, 1);
    }
    if (IsPreviousShown()) {
        const REC2 box = GlyphBox(previousRect);
        gpu->DrawLine(box.x, box.y + box.h / 2, box.x + box.w + 1, box.y, textColor, 1);
        gpu->DrawLine(box.x, box.y + box.h / 2, box.x + box.w + 1, box.y + box.h + 1, textColor, 1);
    }
    const struct {
        bool shown;
        const REC2& rect;
    } buttons[] = {
        {IsCloseShown(), closeRect}, {IsNextShown(), nextRect}, {IsPreviousShown(), previousRect}};
    for (const auto& button : buttons) {
        if (!button.shown || !button.rect.Contains(mouse.x, mouse.y)) continue;
        const REC2& r = button.rect;
        gpu->DrawRect({r.x, r.y, r.w + 1, r.h + 1}, textColor, 1);
        break;
    }
}

// Runs on every repaint, so hintIndex keeps the same tip from being set again while the pointer
// stays on one tab. The tip is hidden only while the pointer is inside this control, which leaves
// it alone when the pointer is elsewhere.
void SGuiTab::UpdateHint(int hovered, VEC2 mouse) {
    if (hovered >= 0 && !tabs[size_t(hovered)]->hint.IsEmpty()) {
        if (hovered == hintIndex) return;
        hintIndex = hovered;
        if (SGui* window = GetWindow()) window->SetTip(tabs[size_t(hovered)]->hint.GetText());
        return;
    }
    hintIndex = -1;
    if (GetViewRect().Contains(mouse.x, mouse.y)) HideTip();
}

// Either button selects, but only the left one can start a drag. The ID is carried on to DragTab
// instead of the index, because the notification's handler may reorder or remove tabs.
void SGuiTab::OnPress(VEC2 point, bool left) {
    const int index = GetTabAt(point);
    if (index < 0) return;
    const ID pressed = tabs[size_t(index)]->id;
    if (pressed != selectedId) {
        selectedId = pressed;
        UpdateLayout();
        Notify(kNotifySelected, 1, pressed.value, nullptr);
        Invalidate();
    }
    if (left && (option & kOptionDrag)) DragTab(pressed);
}

void SGuiTab::DragTab(ID dragged) {
    // The slots are the tabs' places when the press began.
    const std::vector<REC2> slots = tabRects;
    const int rowBottom = GetViewRect().y + GetViewRect().h;
    // Holds control in its own loop until the button is released, so OnPress returns only after
    // the drag.
    while (IsLeftButtonHeld()) {
        WaitForMouseInput();
        VEC2 mouse{-1, -1};
        GetCursorPos(mouse);
        SetFrameworkCursor(GetWindow(), mouse.y < rowBottom ? kCursorArrow : kCursorNo);
        // Looked up again in each round, since the last move changed the index; a tab that has
        // gone ends the drag.
        const int from = GetTabIndex(dragged);
        if (from < 0) return;
        for (int slot = 0; slot < int(slots.size()) && slot < int(tabs.size()); slot++) {
            if (!slots[size_t(slot)].Contains(mouse.x, mouse.y) || slot == from) continue;
            std::unique_ptr<_SItem> moving = std::move(tabs[size_t(from)]);
            tabs.erase(tabs.begin() + from);
            // The slot is the tab's final index, as it was taken out first: dragging A of A, B, C
            // onto slot 2 leaves B, C, and inserting at 2 gives B, C, A.
            tabs.insert(tabs.begin() + slot, std::move(moving));
            UpdateLayout();
            break;
        }
    }
}

void SGuiTab::OnClick(VEC2 point) {
    // Close is tested first because, without arrows, both arrow rectangles coincide with it. A
    // click that reaches them while no arrow is shown does nothing, as ScrollBy refuses it.
    if (IsCloseShown() && closeRect.Contains(point.x, point.y)) {
        RemoveTab(selectedId);
        return;
    }
    if (previousRect.Contains(point.x, point.y))
        ScrollBy(/*forward=*/false);
    else if (nextRect.Contains(point.x, point.y))
        ScrollBy(/*forward=*/true);
}

bool SGuiTab::ScrollBy(bool forward) {
    // This test keeps firstVisible in range for the wheel as well as for clicks; false means that
    // there was nothing further to show.
    if (forward ? !IsNextShown() : !IsPreviousShown()) return false;
    firstVisible += forward ? 1 : -1;
    UpdateLayout();
    Invalidate();
    return true;
}

int64_t SGuiTab::OnMouse(uint32_t code, const GUIMOUSE& mouse) {
    switch (code) {
    case kCtrlLeftDown:
    case kCtrlRightDown:
        OnPress({mouse.x, mouse.y}, code == kCtrlLeftDown);
        break;
    case kCtrlLeftClick:
        OnClick({mouse.x, mouse.y});
        break;
    case kCtrlMouseMove:
        Invalidate();
        break;
    default:
        break;
    }
    return SGuiBase::OnMouse(code, mouse);
}

int64_t SGuiTab::OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) {
    switch (code) {
    case kCtrlMouseLeave:
        HideTip();
        // The repaint removes the frame around a button the pointer was on.
        Invalidate();
        break;
    case kCtrlLaidOut:
        // A new size moves the buttons first; the tabs follow from within LayoutButtons.
        LayoutButtons();
        break;
    case kCtrlWheel:
        // Towards the user shows the tabs further on, as a list scrolls down.
        ScrollBy(/*forward=*/wParam != 0);
        break;
    default:
        break;
    }
    return SGuiBase::OnMessage(code, wParam, lParam, x);
}

// Fills a tab control with 40 numbered tabs without images and selects the second as if by code,
// not by the user. A control of another class is left as it is.
void FillTabSample(SGuiBase* control) {
    auto* strip = dynamic_cast<SGuiTab*>(control);
    if (!strip) return;
    for (int i = 1; i <= kSampleTabs; i++) {
        const ID made = strip->AddTab(("Tab " + std::to_string(i)).c_str(), -1, kLastTab);
        if (i == 2) strip->SelectTab(made, /*byUser=*/false);
    }
}
