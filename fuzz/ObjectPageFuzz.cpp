// An object asset of any bytes opened in an offscreen object page over a fixture
// folder of two frames facing right and one facing front: every animation is
// shown in every direction and played a while, and the document reparses.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "FuzzFramework.h"
#include "FuzzProjectState.h"
#include "common/QuietShell.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "editors/object/PPageObject.h"
#include "editors/object/PPageObjectPreview.h"
#include "graphics/SImage.h"
#include "graphics/SShader.h"
#include "gui/list/SGuiList.h"
#include "platform/FileSystem.h"
#include "project/NameConverters.h"
#include "project/PProjectModel.h"

namespace {

constexpr size_t kLargestInput = 1 << 16;
constexpr int kSteps = 12;
constexpr int kFrameSide = 16;
constexpr const char* kObject = "O_FUZZ";
constexpr const char* kProject =
    R"({"general": {"version": "15"}, "objects": [{"uid": "O_FUZZ", "sid": 1}]})";

void WriteFrame(const std::filesystem::path& file, uint8_t shade) {
    SImage frame;
    if (!frame.Create(kFrameSide, kFrameSide, SImage::kKindAlpha)) std::abort();
    for (int i = 0; i < frame.byteSize; i++)
        frame.pixels[size_t(i)] = i % 4 == 3 ? uint8_t(255) : shade;
    SMem png;
    if (!frame.SavePng(&png, nullptr, false)) std::abort();
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.GetBuffer()), png.GetSize());
}

struct FuzzSetup {
    FuzzSetup() {
        StartFuzzFramework();
        shell.previewOn = true;
        if (!shell.window.Create(0, nullptr, 0, /*offscreenWindow=*/true)) std::abort();
        const auto folder = state.GetFolder() / "Fuzz";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "Fuzz.varnok") << kProject;
        const std::string path = platform::ToInternalPath((folder / "Fuzz.varnok").c_str());
        if (!shell.project.OpenProject(path.c_str(), false)) std::abort();
        const auto anim =
            state.GetFolder() / "Fuzz" / "ASSET" / "OBJECT" / kObject / "ANIM" / "RUN";
        std::filesystem::create_directories(anim);
        WriteFrame(anim / "RIGHT_000.png", 40);
        WriteFrame(anim / "RIGHT_001.png", 200);
        WriteFrame(anim / "FRONT_000.png", 120);
        page.instance = 0;
        page.Init();
        surfaces = shell.window.gpu.GetSurfaceCount();
    }
    FuzzProjectState state{"object-page"};
    QuietShell shell;
    PPageObject page;
    int surfaces = 0;
};

FuzzSetup& GetSetup() {
    static FuzzSetup* setup = new FuzzSetup;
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
    FuzzSetup& setup = GetSetup();
    if (size > kLargestInput) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    SJsonObj input;
    if (!input.Parse(text.c_str(), nullptr)) return 0;
    SJsonObj* asset = setup.shell.project.FindAsset(kObject);
    if (!asset) std::abort();
    asset->Clear();
    for (int i = 0; i < input.GetCount(); i++)
        if (std::string(input.GetKeyAt(i)) != "uid")
            asset->Add(input.GetKeyAt(i), input.GetItemAt(i)->Clone());
    asset->SetString("uid", kObject);
    setup.page.openName = kObject;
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
