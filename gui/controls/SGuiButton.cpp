/*
 * Draws and runs a clickable control whose style word makes it a push button, a toggle or a check
 * box. Create sets the colours of the variant; OnMouse and OnMessage then keep the checked, hover
 * and pressed flags and ask for a repaint, and Draw turns the flags into colours. A check box uses
 * neither hover nor pressed. Mouse events and messages handled here still go on to the base
 * control, whose answer is returned.
 */
#include "gui/controls/SGuiButton.h"

#include "graphics/SGpu.h"
#include "gui/core/DpiScale.h"

namespace {

// The colours a push button draws in one state.
struct PUSHCOLORS {
    uint32_t border;
    uint32_t fill;
    uint32_t text;
};

// A set slot, or the fallback.
uint32_t Or(uint32_t color, uint32_t fallback) {
    return color == SGuiBase::kNoColor ? fallback : color;
}

// The check box's place: its left inset, its box and gap before the text, and the
// room a right-aligned box keeps.
constexpr DPISIZE kCheckBoxLeft{4};
constexpr DPISIZE kCheckBoxStep{16};
// Equals the left inset and the step together, 4 + 16 = 20, so the text beside a left-aligned box
// starts where the step ends.
constexpr DPISIZE kRightTextGap{20};

} // namespace

void SGuiButton::GetType(SString& type) const {
    type = "Button";
}

bool SGuiButton::Create(uint64_t styleWord) {
    if (!SGuiBase::Create(styleWord)) return false;
    // Read after the base Create, which is given the style word. A second Create starts from fresh
    // colours and flags, so nothing of an earlier variant remains in them.
    const bool box = IsCheckBox();
    hoverFill = pressedFill = roundBackdrop = kNoColor;
    hoverText = pressedText = checkedText = kNoColor;
    normalBorder = checkedBorder = disabledBorder = kNoColor;
    checkedFill = box ? kNoColor : kCheckedFill;
    disabledFill = box ? kNoColor : kDisabledFill;
    disabledText = kDisabledText;
    hoverBorder = box ? kNoColor : kHoverBorder;
    pressedBorder = box ? kNoColor : kPressedBorder;
    boxFrame = box ? kBoxFrame : 0;
    boxChecked = box ? kBoxChecked : 0;
    boxUnchecked = box ? kBoxUnchecked : 0;
    boxDisabled = box ? kBoxDisabled : 0;
    backgroundColor = box ? kBoxBackground : kPushBackground;
    textColor = box ? kBoxText : kPushText;
    value = 0;
    checked = hover = pressed = false;
    padding = kDefaultPadding;
    return true;
}

// With notify the owner is told even when the state stays the same. Without it nothing is
// repainted, which suits a caller that sets the state before showing the control, as the find box
// does.
void SGuiButton::SetChecked(bool on, bool notify) {
    checked = on;
    if (!notify) return;
    Notify(kNotifyChecked, WPARAM(value), 0, nullptr);
    Invalidate();
}

void SGuiButton::Toggle() {
    checked = !checked;
    Notify(kNotifyChecked, WPARAM(value), 0, nullptr);
    Invalidate();
}

// Leaves the repaint to OnMouse, which invalidates after either kind of click; Toggle does both
// itself.
void SGuiButton::NotifyChecked() {
    checked = !checked;
    Notify(kNotifyChecked, WPARAM(value), 0, nullptr);
}

int64_t SGuiButton::OnMouse(uint32_t code, const GUIMOUSE& mouse) {
    switch (code) {
    case kCtrlLeftDown:
        if (IsCheckBox()) break;
        pressed = true;
        Invalidate();
        break;
    case kCtrlLeftClick:
        if (IsCheckBox()) {
            NotifyChecked();
        } else {
            // Released before notifying, so an owner that looks at the button while handling the
            // click no longer finds it pressed.
            pressed = false;
            if (style & kStyleCheckButton)
                NotifyChecked();
            else
                Notify(kNotifyClicked, WPARAM(value), 0, nullptr);
        }
        Invalidate();
        break;
    default:
        break;
    }
    return SGuiBase::OnMouse(code, mouse);
}

int64_t SGuiButton::OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) {
    switch (code) {
    case kCtrlMouseEnter:
        if (IsCheckBox()) break;
        hover = true;
        pressed = false;
        Invalidate();
        break;
    case kCtrlMouseLeave:
        if (IsCheckBox()) break;
        // Leaving ends the press as well, so a button let go elsewhere does not stay drawn as
        // pressed. The click case in OnMouse does not test pressed.
        hover = pressed = false;
        Invalidate();
        break;
    default:
        break;
    }
    return SGuiBase::OnMessage(code, wParam, lParam, x);
}

SFont* SGuiButton::GetTextFont() {
    if (option & kOptionBold) return boldFont ? boldFont : &ownBoldFont;
    return font ? font : &ownFont;
}

void SGuiButton::Draw(SGpu* gpu, const REC2& view) {
    if (IsCheckBox())
        DrawCheckBox(gpu, view);
    else
        DrawPush(gpu, view);
}

void SGuiButton::DrawPush(SGpu* gpu, const REC2& rect) {
    // Checked wins over hover, hover over pressed.
    PUSHCOLORS colors{normalBorder, backgroundColor, textColor};
    if (!enabled)
        colors = {disabledBorder, disabledFill, disabledText};
    else if (checked)
        colors = {checkedBorder, checkedFill, checkedText};
    else if (hover)
        colors = {hoverBorder, hoverFill, hoverText};
    else if (pressed)
        colors = {pressedBorder, pressedFill, pressedText};
    const bool round = (style & kStyleRound) != 0;
    auto fill = [&](const REC2& shape, uint32_t color) {
        if (round)
            gpu->FillRoundRect(shape, kRoundRadius, kRoundRadius, color);
        else
            gpu->FillRect(shape, color);
    };

    // A rounded shape leaves its corners uncovered, so the whole rectangle gets a backdrop first.
    if (round) gpu->FillRect(rect, Or(roundBackdrop, kRoundBackdrop));
    REC2 shape = rect;
    if (colors.border != kNoColor) {
        // The border is the whole shape filled; the inner fill, laid over it one pixel smaller,
        // leaves only a rim of it.
        fill(shape, colors.border);
        shape.Inflate(-1);
    }
    fill(shape, Or(colors.fill, backgroundColor));
    if (image)
        gpu->DrawSurface(image, &rect, imageMode, nullptr, 255, false, 0, nullptr, nullptr,
                         SGpu::kAnyTarget);
    if (text.IsEmpty()) return;
    gpu->font = GetTextFont();
    REC2 band = rect;
    band.Inflate(-padding);
    gpu->DrawText(text.GetText(), band, Or(colors.text, textColor),
                  int(alignment) | SFont::kWordWrap, -1);
}

void SGuiButton::DrawCheckBox(SGpu* gpu, const REC2& rect) {
    REC2 box{0, rect.y, kBoxSize, rect.h};
    // In a row 20 high the 12 high box starts 4 down; a row of 12 or less gives the box its full
    // height.
    if (rect.h > kBoxSize) box = {0, rect.y + (rect.h - kBoxSize) / 2, kBoxSize, kBoxSize};
    REC2 band = rect;
    if (alignment & SFont::kAlignCentre) {
        SFont* measured = font ? font : &ownFont;
        const int textWidth = text.IsEmpty() ? 0 : measured->MeasureText(text.GetText(), -1).x;
        box.x = rect.x + rect.w / 2 - (textWidth + kCheckBoxStep) / 2;
        band.x = box.x + kCheckBoxStep;
    } else if (alignment & SFont::kAlignRight) {
        // With a width of 100 the box starts at 84 and the text ends at 80, 4 before it.
        box.x = rect.x + rect.w - kCheckBoxStep;
        band.w = rect.w - kRightTextGap;
    } else {
        box.x = rect.x + kCheckBoxLeft;
        band.x = rect.x + kRightTextGap;
    }

    gpu->FillRect(rect, backgroundColor);
    gpu->FillRect(box, boxFrame);
    box.Inflate(-1);
    gpu->FillRect(box, !enabled ? boxDisabled : checked ? boxChecked : boxUnchecked);
    if (text.IsEmpty()) return;
    gpu->font = GetTextFont();
    gpu->DrawText(text.GetText(), band, enabled ? textColor : disabledText,
                  int(alignment) | SFont::kAlignMiddle, -1);
}
