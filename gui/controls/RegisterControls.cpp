/*
 * Ties the type code of each simple control to the function that makes it and, where the control
 * needs them, to a reader of its layout members and a sample filler. The readers here run on a
 * control already made: they cast it to its class and set it from the layout object.
 */
#include "gui/controls/RegisterControls.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "core/formats/SJsonObj.h"
#include "graphics/SFont.h"
#include "gui/controls/SGuiButton.h"
#include "gui/controls/SGuiCurve.h"
#include "gui/controls/SGuiSlider.h"
#include "gui/controls/SGuiTab.h"
#include "gui/controls/SGuiThumbnail.h"
#include "gui/controls/SGuiVideo.h"
#include "gui/core/ControlFactory.h"
#include "gui/core/LayoutValues.h"

namespace {

void ReadSliderMembers(SGuiBase* control, SJsonObj* ctrl) {
    auto* slider = dynamic_cast<SGuiSlider*>(control);
    if (!slider) return;
    // Clamping happens in 64 bits, before the cast: 3000000000 becomes 2147483647 instead of a
    // wrapped int, and -5 becomes 0.
    slider->SetMaximum(int(std::clamp<int64_t>(ReadLayoutInt(ctrl, "maxValue"), 0, INT32_MAX)));
    slider->SetValue(int(std::clamp<int64_t>(ReadLayoutInt(ctrl, "value"), 0, INT32_MAX)));
}

// A push button's caption sits in its middle unless the layout places it.
void ReadButtonMembers(SGuiBase* control, SJsonObj* ctrl) {
    ReadTextMembers(control, ctrl);
    auto* button = dynamic_cast<SGuiButton*>(control);
    // Check boxes are left out because DrawCheckBox places the box itself by the alignment.
    if (button && !(button->style & SGuiButton::kStyleCheckBox) && !ctrl->Get("align"))
        button->SetAlign(SFont::kAlignCentre | SFont::kAlignMiddle);
}

} // namespace

void RegisterControls() {
    RegisterControlType({kTypeButton, MakeControlOf<SGuiButton, kTypeButton>, ReadButtonMembers});
    RegisterControlType({kTypeCurve, MakeControlOf<SGuiCurve, kTypeCurve>});
    RegisterControlType({kTypeSlider, MakeControlOf<SGuiSlider, kTypeSlider>, ReadSliderMembers});
    // The nullptr holds the reader's place, so that the filler lands in its own slot.
    RegisterControlType({kTypeTab, MakeControlOf<SGuiTab, kTypeTab>, nullptr, FillTabSample});
    RegisterControlType({kTypeThumbnail, MakeControlOf<SGuiThumbnail, kTypeThumbnail>,
                         ReadThumbnailMembers, FillThumbnailSample});
    RegisterControlType({kTypeVideo, MakeControlOf<SGuiVideo, kTypeVideo>});
}
