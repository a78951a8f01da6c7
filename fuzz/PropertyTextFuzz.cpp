// Fills a property grid from arbitrary bytes, as project texts reach it: values,
// defaults and choices of every kind, twice for a selection of two objects, with
// ranges checked and defaults restored; then paints it. The bytes are split at
// line ends: value, default, then the choices.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "core/text/SStringArray.h"
#include "graphics/SGpu.h"
#include "gui/RegisterToolkit.h"
#include "gui/core/SFramework.h"
#include "gui/list/PropertyText.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListItem.h"
#include "gui/list/SGuiListSub.h"

namespace {

constexpr int kWidth = 240, kHeight = 240;
constexpr size_t kMaxText = 4096;
constexpr uint64_t kKinds[] = {SGuiListSub::kKindFlag,       SGuiListSub::kKindColor,
                               SGuiListSub::kKindColorAlpha, SGuiListSub::kKindDecimal,
                               SGuiListSub::kKindInteger,    SGuiListSub::kKindChoice,
                               SGuiListSub::kKindText,       SGuiListSub::kKindPassword};

// Members are built in the order declared, so program must precede argv, which points at it, and
// argv must precede framework, which receives it. The array of 13 holds the 12 letters and the
// closing zero.
struct FuzzSetup {
    FuzzSetup() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        RegisterToolkit();
    }
    char program[13] = "VarnokStudio";
    char* argv[1] = {program};
    SFramework framework{1, argv, 12.0f};
    SGpu gpu;
};

// The setup is made by the first input within the size limit and never destroyed, so its framework
// and gpu serve all later inputs.
FuzzSetup& GetSetup() {
    static FuzzSetup* setup = new FuzzSetup;
    return *setup;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxText) return 0;
    FuzzSetup& setup = GetSetup();
    SString bytes;
    bytes.SetN(reinterpret_cast<const char*>(data), int(size));
    SStringArray fields;
    // Empty lines are kept so that places hold: an input of an empty line, "7" and "red" gives an
    // empty value, the default "7" and one choice, "red".
    bytes.SplitLines(&fields, /*skipEmpty=*/false);
    const SString value = fields.GetCount() > 0 ? fields.GetAt(0) : SString();
    const SString defaultText = fields.GetCount() > 1 ? fields.GetAt(1) : SString();
    SStringArray choices;
    for (int i = 2; i < fields.GetCount(); i++)
        choices.Add(fields.GetAt(i).GetText());

    // The result is dropped; the call only has to cope with the text.
    ParseIntegerText(value.GetText());
    FuzzCheck(!FormatDecimalText(ParseDecimalText(value.GetText())).IsEmpty(),
              "every decimal has a text");

    SGuiList list;
    FuzzCheck(list.Create(SGuiList::kStyleMultiProperty), "a list is created");
    list.AddCol("Value", -1, 0, SGuiList::kLast);
    list.AddPropertyTitle(value.GetText());
    // Both passes use the same keys, so each key is added twice. The fourth argument is the value
    // in the first pass and the default in the second, which makes the two objects differ whenever
    // those lines do.
    for (int object = 0; object < 2; object++)
        for (uint64_t kind : kKinds) {
            SString key;
            key.Format("key%llu", static_cast<unsigned long long>(kind));
            list.AddProperty(kind, key.GetText(), value.GetText(),
                             object ? defaultText.GetText() : value.GetText(),
                             defaultText.GetText(), &choices, 0, SGuiList::kNone, true);
        }
    const SArray<ID> rows = list.GetAllItems();
    for (int i = 0; i < rows.GetCount(); i++) {
        // Both ranges are set on every row whatever its kind, so rows that hold no number get them
        // too.
        list.SetRangeInt(rows[i], -5, 5, 1);
        list.SetRangeFloat(rows[i], -0.5f, 0.5f, 0.25f);
        if (SGuiListSub* cell = list.GetValueCell(rows[i])) {
            // The default is restored first, so the commit works on the restored cell and not on
            // the value line.
            cell->RestoreDefault();
            // A colour's commit asks the user in the colour box, which runs modally.
            if (!cell->IsKind(SGuiListSub::kKindColor) &&
                !cell->IsKind(SGuiListSub::kKindColorAlpha))
                cell->CommitValue(/*cancel=*/false);
        }
    }
    // The name follows the "key%llu" pattern above, so it meets a row of the loop only while one
    // of the kinds has the value 520.
    list.SetPropertyChoices("key520", &choices, value.GetText(), 1);

    SGpu& gpu = setup.gpu;
    if (!gpu.InitOffscreen(kWidth, kHeight) || !gpu.BeginDraw()) return 0;
    // The gpu outlives this list, so the font is set anew for each input before drawing.
    gpu.font = list.font;
    list.Draw(&gpu, {0, 0, kWidth, kHeight});
    gpu.EndDraw();
    return 0;
}
