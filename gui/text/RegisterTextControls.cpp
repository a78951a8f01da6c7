/*
 * Links the text control to code that works without naming its class: the control factory gets an
 * entry for text controls and one for user controls, and the list gets a function that opens a
 * text box in a cell. The factory's functions receive a plain base pointer, so they cast it to the
 * class they handle before they touch that class's own members.
 */
#include "gui/text/RegisterTextControls.h"

#include <cstdint>
#include <memory>

#include "core/formats/SJsonObj.h"
#include "gui/core/ControlFactory.h"
#include "gui/core/DpiScale.h"
#include "gui/core/LayoutValues.h"
#include "gui/core/SGuiCell.h"
#include "gui/list/ValueEditors.h"
#include "gui/text/SGuiText.h"

namespace {

// Text controls also take a margin on every side and the pages cell they open.
void ReadTextControlMembers(SGuiBase* control, SJsonObj* ctrl) {
    ReadTextMembers(control, ctrl);
    control->expandPage = int(ReadLayoutInt(ctrl, "expandPage"));
    auto* text = dynamic_cast<SGuiText*>(control);
    if (!text) return;
    const int margin = ScaleByDpi(ReadLayoutLimit(ctrl, "margin"));
    for (int& side : text->margins)
        side = margin;
    text->UpdateLayout();
}

void FillTextSample(SGuiBase* control) {
    if (auto* text = dynamic_cast<SGuiText*>(control)) text->AddWord("int", SGuiBase::kNoColor);
}

// The stand-in for a user control that no hook made: a dark, centred label.
class SGuiUserPlaceholder : public SGuiText {};
constexpr const char* kUserPlaceholderText = "User Control";
constexpr uint32_t kUserPlaceholderBackground = 0xF8F8F8;
constexpr uint32_t kUserPlaceholderTextColor = 0x080808;

std::unique_ptr<SGuiBase> MakeUserPlaceholder() {
    return std::make_unique<SGuiUserPlaceholder>();
}

void SetUpUserPlaceholder(SGuiBase* control, SJsonObj*) {
    // A user control that a hook made has another class, so the cast fails and it keeps its own
    // text and colours.
    if (!dynamic_cast<SGuiUserPlaceholder*>(control)) return;
    control->SetText(kUserPlaceholderText);
    control->SetAlign(SFont::kAlignCentre | SFont::kAlignMiddle);
    control->backgroundColor = kUserPlaceholderBackground;
    control->textColor = kUserPlaceholderTextColor;
}

// A number box takes typed digits and '-' only, a decimal one '.' too.
constexpr uint64_t kDecimalBoxOptions =
    SGuiText::kOptionSingleLine | SGuiText::kOptionNoEditKeys | SGuiText::kOptionNumbers;
constexpr uint64_t kIntegerBoxOptions =
    SGuiText::kOptionSingleLine | SGuiText::kOptionNoEditKeys | SGuiText::kOptionIntegers;

SGuiBase* PlaceTextBox(SGuiCell& cell, const char* text, VALUEEDITORS::TextKind kind, bool secret) {
    auto made = std::make_unique<SGuiText>();
    SGuiText* box = made.get();
    // The cell owns the box from here on; the plain pointer serves the steps below and the caller,
    // who must not delete it.
    cell.SetControl(std::move(made));
    box->Create(SGuiText::kStyleEditor);
    uint64_t bits = SGuiText::kOptionSingleLine;
    if (kind == VALUEEDITORS::kDecimalText) bits = kDecimalBoxOptions;
    if (kind == VALUEEDITORS::kIntegerText) bits = kIntegerBoxOptions;
    if (secret) bits |= SGuiText::kOptionMasked;
    // Create has just reset the options to their defaults, so these bits can only be added after
    // it.
    box->SetStyle(box->option | bits);
    box->SetText(text);
    // GotoEnd anchors at the start of the text, so the box opens with its whole text selected and
    // an insertion replaces it.
    box->GotoEnd();
    return box;
}

} // namespace

void RegisterTextControls() {
    RegisterControlType(
        {kTypeText, MakeControlOf<SGuiText, kTypeText>, ReadTextControlMembers, FillTextSample});
    RegisterControlType({kTypeUser, MakeUserPlaceholder, SetUpUserPlaceholder});
    GetValueEditors().placeTextBox = PlaceTextBox;
}
