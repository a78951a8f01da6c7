// Paints a list whose cells hold arbitrary bytes, as project texts reach lists:
// inline markup, tabs, menu markers, colour values and passwords; then hit-tests
// what was painted. The first byte chooses the list's style and the value's kind.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzCheck.h"
#include "FuzzFramework.h"
#include "graphics/SGpu.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListHitResult.h"
#include "gui/list/SGuiListSub.h"

namespace {

constexpr int kWidth = 240, kHeight = 120;
constexpr size_t kMaxText = 4096;
constexpr uint64_t kKinds[] = {0,
                               SGuiListSub::kKindColor,
                               SGuiListSub::kKindColorAlpha,
                               SGuiListSub::kKindPassword,
                               SGuiListSub::kKindChoice,
                               SGuiListSub::kKindInteger | SGuiListSub::kTypeResetButton,
                               SGuiListSub::kKindText | SGuiListSub::kTypeBrowseButton,
                               SGuiListSub::kTypeBold};

// The framework, and a context to paint in.
struct FuzzSetup {
    FuzzFramework& framework = StartFuzzFramework();
    SGpu gpu;
};

FuzzSetup& GetSetup() {
    static FuzzSetup* setup = new FuzzSetup;
    return *setup;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > kMaxText) return 0;
    FuzzSetup& setup = GetSetup();
    const uint8_t choice = data[0];
    SString text;
    text.SetN(reinterpret_cast<const char*>(data + 1), int(size - 1));

    SGuiList list;
    uint64_t style = SGuiList::kStyleExpandIcon | SGuiList::kStyleTreeLines;
    if (choice & 0x1) style |= SGuiList::kStyleTag;
    if (choice & 0x2) style |= SGuiList::kStyleColumnHeader | SGuiList::kStyleRowHeader;
    FuzzCheck(list.Create(style), "a list is created");
    list.AddCol("Value", 90, 0, SGuiList::kLast);
    const ID row =
        list.AddTextItem(text.GetText(), SGuiList::kRoot, SGuiList::kLast, SGuiList::kRoot);
    list.AddTextItem(text.GetText(), row, SGuiList::kLast, SGuiList::kRoot);
    list.ExpandItem(row, true, false, false, true);
    list.SetSubText(SGuiList::kAll, text.GetText(), SGuiList::kSecond);
    list.SetSubType(SGuiList::kAll, kKinds[(choice >> 2) % std::size(kKinds)], SGuiList::kSecond);
    list.SetItemLabel(row, text.GetText());

    SGpu& gpu = setup.gpu;
    if (!gpu.InitOffscreen(kWidth, kHeight) || !gpu.BeginDraw()) return 0;
    gpu.font = list.font;
    list.Draw(&gpu, {0, 0, kWidth, kHeight});
    gpu.EndDraw();
    FuzzCheck(list.hitParts.size() == 4, "every cell of the two rows is recorded");
    SGuiListHitResult hit;
    for (int y = 0; y < kHeight; y += 7)
        for (int x = 0; x < kWidth; x += 11)
            list.HitTest(&hit, x, y);
    return 0;
}
