#pragma once
#include <cstdint>

#include "gui/core/ControlFactory.h"
#include "gui/core/SGuiBase.h"

// The push button, toggle button and check box in one control (type "BTN"). The
// style word chooses the variant; what it shows besides its colours comes from
// the base control: its text, alignment, font and image. A click notifies 4000,
// or for the toggling variants 4001 after the checked state flipped; both carry
// the button's value first.
class SGuiButton : public SGuiBase {
public:
    // Style bits.
    static constexpr uint64_t kStyleCheckButton = 0x1; // a push button that toggles
    static constexpr uint64_t kStyleCheckBox = kButtonStyleCheckBox;
    static constexpr uint64_t kStyleRound = 0x4; // rounded push shapes
    // Option bit: the text in the bold font.
    static constexpr uint64_t kOptionBold = 0x1;
    // Notifications.
    static constexpr uint32_t kNotifyClicked = 4000;
    static constexpr uint32_t kNotifyChecked = 4001;
    // Defaults of the push variant, then of the check box.
    static constexpr uint32_t kPushBackground = 0x385441;
    static constexpr uint32_t kPushText = 0xE0E0E0;
    static constexpr uint32_t kCheckedFill = 0x91603D;
    static constexpr uint32_t kDisabledFill = 0x505050;
    static constexpr uint32_t kDisabledText = 0x202020;
    static constexpr uint32_t kHoverBorder = 0xD0D0D0;
    static constexpr uint32_t kPressedBorder = 0xFFFFFF;
    static constexpr uint32_t kRoundBackdrop = 0x3C3C3C;
    static constexpr uint32_t kBoxBackground = 0x3C3C3C;
    static constexpr uint32_t kBoxText = 0xA0A0A0;
    static constexpr uint32_t kBoxFrame = 0x101010;
    static constexpr uint32_t kBoxChecked = 0x287242;
    static constexpr uint32_t kBoxUnchecked = 0x3C3C3C;
    static constexpr uint32_t kBoxDisabled = 0x292872;
    static constexpr int kRoundRadius = 16;
    static constexpr int kDefaultPadding = 2;
    static constexpr DPISIZE kBoxSize{12};

    void GetType(SString& type) const override;
    // The base Create, then the colours of the variant (style bit 0x2: the check box).
    bool Create(uint64_t styleWord) override;
    void Draw(SGpu* gpu, const REC2& view) override;
    int64_t OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) override;
    int64_t OnMouse(uint32_t code, const GUIMOUSE& mouse) override;

    // Only with notify: 4001 and a repaint.
    void SetChecked(bool on, bool notify);
    // Flips the checked state, notifies 4001 and repaints.
    void Toggle();

    // Colours; kNoColor in a push slot is not set: a fill falls back to the base
    // background colour, a text colour to the base text colour, a border is not drawn.
    uint32_t hoverFill = kNoColor;
    uint32_t pressedFill = kNoColor;
    uint32_t checkedFill = kNoColor;
    uint32_t disabledFill = kNoColor;
    uint32_t roundBackdrop = kNoColor;
    uint32_t hoverText = kNoColor;
    uint32_t pressedText = kNoColor;
    uint32_t checkedText = kNoColor;
    uint32_t disabledText = kNoColor;
    uint32_t normalBorder = kNoColor;
    uint32_t hoverBorder = kNoColor;
    uint32_t pressedBorder = kNoColor;
    uint32_t checkedBorder = kNoColor;
    uint32_t disabledBorder = kNoColor;
    uint32_t boxFrame = 0;
    uint32_t boxChecked = 0;
    uint32_t boxUnchecked = 0;
    uint32_t boxDisabled = 0;
    int32_t value = 0; // sent first with the notifications
    bool checked = false;
    bool hover = false;
    bool pressed = false; // pressed and no click has ended it yet
    int padding = kDefaultPadding;

private:
    bool IsCheckBox() const { return (style & kStyleCheckBox) != 0; }
    void DrawPush(SGpu* gpu, const REC2& rect);
    void DrawCheckBox(SGpu* gpu, const REC2& rect);
    // The bold font when the option asks for it, else the normal one.
    SFont* GetTextFont();
    void NotifyChecked();
};
