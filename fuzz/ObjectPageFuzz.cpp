// An object asset of any bytes opened in an offscreen object page over a fixture
// folder of two frames facing right and one facing front: every animation is
// shown in every direction and played a while, and the document reparses.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzFramework.h"
#include "FuzzObjectPage.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "editors/object/PPageObject.h"
#include "editors/object/PPageObjectPreview.h"
#include "graphics/SShader.h"
#include "gui/list/SGuiList.h"
#include "project/NameConverters.h"
#include "project/PProjectModel.h"

namespace {

constexpr size_t kLargestInput = 1 << 16;
constexpr int kSteps = 12;

FuzzObjectPage& GetSetup() {
    static auto* setup = new FuzzObjectPage("object-page");
    return *setup;
}

void ShowEverything(PPageObject& page) {
    for (int i = 0; i < page.anims->GetCount(); i++) {
        SJsonObj* anim = page.anims->GetObjAt(i);
        const SString name = anim ? anim->GetString("name") : SString();
        for (int direction = -1; direction <= kDirectionCount; direction++) {
            // Without a window the lists tell the page nothing: what a click
            // on the row would do.
            for (SGuiList* list : {page.listDef, page.listAnims})
                list->SelectItem(SGuiList::kNone, false, false, false);
            page.SelectAnimRow(name.GetText());
            page.OnAnimationSelected(name.GetText());
            page.SetDirection(direction);
            page.LoadFrames(name.GetText(), direction);
            page.ShowFrame(name.GetText(), direction, direction, true, false);
            page.PlayAnimation();
            for (int step = 0; step < kSteps; step++)
                page.preview->StepAnimation();
            page.StopAnimation();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzObjectPage& setup = GetSetup();
    if (size > kLargestInput) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    SJsonObj input;
    if (!input.Parse(text.c_str(), nullptr)) return 0;
    SJsonObj* asset = setup.shell.project.FindAsset(kFuzzObject);
    if (!asset) std::abort();
    asset->Clear();
    for (int i = 0; i < input.GetCount(); i++)
        if (std::string(input.GetKeyAt(i)) != "uid")
            asset->Add(input.GetKeyAt(i), input.GetItemAt(i)->Clone());
    asset->SetString("uid", kFuzzObject);
    setup.page.openName = kFuzzObject;
    if (!setup.page.Load(asset)) std::abort();
    ShowEverything(setup.page);
    setup.page.ReloadPreview(true);
    setup.page.Close();
    // Nothing shown any more and the effects forgotten, as the next object's
    // preview forgets them: every picture the page made has gone.
    setup.page.OnAnimationSelected("");
    setup.page.effectChain->ClearChain();
    if (setup.shell.window.gpu.GetSurfaceCount() != setup.surfaces) std::abort();
    SJsonObj reparsed;
    if (!reparsed.Parse(asset->ToString(0).GetText(), nullptr)) std::abort();
    return 0;
}
