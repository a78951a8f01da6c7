// Any scene document opened on a hidden scene page over a background and a far
// layer picture: the scene rendered whole and by a rectangle, every shot at 90
// pixels high, and the scene saved with its thumbnail.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>

#include "FuzzCoreRecords.h"
#include "FuzzMem.h"
#include "FuzzProjectState.h"
#include "core/base/REC2.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "editors/scene/PPageScene.h"
#include "editors/script/RecordingShell.h"
#include "graphics/SGpuApp.h"
#include "graphics/SImage.h"
#include "platform/FileSystem.h"

namespace {

constexpr size_t kLargestInput = 16384;
constexpr const char* kScene = "S_FUZZ";
constexpr int kSceneSid = 2;
constexpr int kBackWidth = 96;
constexpr int kBackHeight = 64;
constexpr int kContextSide = 16;
constexpr int kShotHeight = 90;
constexpr int kLargestSide = 512;
constexpr float kTime = 1.0f;

bool WritePicture(const SString& path, int w, int h) {
    SImage image;
    SMem png;
    return image.Create(w, h, SImage::kKindOpaque) && image.SavePng(&png, nullptr, false) &&
           png.SaveFile(path.GetText());
}

// A project of one animated object and the scene, whose layer folder holds the
// two pictures; the hidden page made on the shell's window.
struct FuzzSetup {
    FuzzSetup() {
        SetUpCoreRecords();
        device.CreateDevice();
        shell.window.gpu.InitOffscreen(kContextSide, kContextSide);
        const std::filesystem::path file = state.GetFolder() / "Fuzz.varnok";
        std::ofstream(file) << R"({"general":{"version":"15"},"project":{"game":{"name":"F",)"
                               R"("width":320,"height":200,"languages":{"english":"1"}}},)"
                               R"("objects":[{"uid":"O_HERO","sid":1,"object":{"x":4,"y":9},)"
                               R"("anims":[{"name":"STOP"}]}],)"
                               R"("scenes":[{"uid":"S_FUZZ","sid":2}]})";
        shell.project.LoadBuiltInLanguages();
        shell.project.OpenProject(platform::ToInternalPath(file.c_str()).c_str(), false);
        const SString folder = shell.project.GetAssetLayerFolder(kScene);
        std::filesystem::create_directories(platform::ToOsPath(folder.GetText()));
        WritePicture(folder + "BACK.png", kBackWidth, kBackHeight);
        WritePicture(folder + "FA.png", kBackWidth / 2, kBackHeight / 2);
        std::filesystem::create_directories(
            platform::ToOsPath(shell.project.GetProjectTempFolder().GetText()));
        page.instance = PPageScene::kThumbnailInstance;
        page.openName = kScene;
        page.Init();
    }

    FuzzProjectState state{"scenedraw"};
    SGpuApp device;
    RecordingShell shell;
    PPageScene page;
};

FuzzSetup& GetSetup() {
    static FuzzSetup* setup = new FuzzSetup;
    return *setup;
}

// A rectangle of the scene from the input's first bytes, each side at most 512.
REC2 ReadRect(const uint8_t* data, size_t size) {
    int values[4] = {0, 0, kBackWidth / 2, kBackHeight / 2};
    for (size_t i = 0; i < std::min<size_t>(size / 2, 4); i++)
        values[i] = (int(data[2 * i]) << 8 | data[2 * i + 1]) % (kLargestSide + 1) -
                    (i < 2 ? kLargestSide / 2 : 0);
    return REC2{values[0], values[1], values[2], values[3]};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kLargestInput) return 0;
    FuzzSetup& setup = GetSetup();
    SJsonObj scene;
    SMem input;
    FillMem(input, data, size);
    if (!scene.Read(&input, -1)) scene.Clear();
    scene.SetString("uid", kScene);
    scene.SetInt("sid", kSceneSid);
    PPageScene& page = setup.page;
    if (!page.Load(&scene)) return 0;
    SImage whole;
    page.RenderImage(whole, nullptr, /*prepare=*/true, kTime, nullptr);
    const bool effectsOff = false;
    const REC2 rect = ReadRect(data, size);
    SImage part;
    page.RenderImage(part, &rect, /*prepare=*/false, kTime, &effectsOff);
    SHash32<SImage*> shots;
    page.RenderShots(shots, -1, /*onlyTimeline=*/false, nullptr, kShotHeight, kTime);
    shots.DeleteAll();
    page.Save();
    page.Close();
    return 0;
}
