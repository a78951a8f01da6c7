// Bytes of any kind dropped as a picture on the fixture object's direction and
// imported as its icon; the new frame masked against a fixture occluder placed in
// front of it and the mask reverted; then every frame cropped to 64 x 64 and
// stretched to 50 %: nothing is written outside the object's folder (and the
// trash) and every frame and icon written decodes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "FuzzFramework.h"
#include "FuzzObjectPage.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "core/text/SStringArray.h"
#include "editors/object/PPageObject.h"
#include "graphics/SImage.h"
#include "gui/list/SGuiList.h"
#include "platform/FileSystem.h"
#include "project/PProjectModel.h"

namespace {

constexpr size_t kLargestInput = 1 << 20;
constexpr int kCropSide = 64;
constexpr int kHalf = 50;
constexpr const char* kObjectDocument =
    R"({"uid": "O_FUZZ", "object": {"width": 16, "height": 16, "x": 8, "y": 16},
        "anims": [{"name": "RUN", "dirs": [
            {"name": "RIGHT", "count": 2, "frames": [{}, {}],
             "subs": [{"frames": [{"x": 2, "y": 3, "w": 5, "h": 7}]}]},
            {"name": "FRONT", "count": 1, "frames": [{}]}]}],
        "subs": [{"name": "HAT"}]})";

constexpr const char* kOccluder = "O_LAMP";
constexpr const char* kScene = "S_FUZZ";
// The fixture's project again with an 8 x 8 occluder and a scene that places it in
// front of the fixture object.
constexpr const char* kProjectWithOccluder =
    R"({"general": {"version": "15"},
        "objects": [{"uid": "O_FUZZ", "sid": 1},
            {"uid": "O_LAMP", "sid": 2, "object": {"width": 8, "height": 8, "x": 4, "y": 8},
             "anims": [{"name": "STOP",
                        "dirs": [{"name": "RIGHT", "count": 1, "frames": [{}]}]}]}],
        "scenes": [{"uid": "S_FUZZ", "sid": 3, "objects": [
            {"uid": "O_FUZZ", "x": 100, "y": 100}, {"uid": "O_LAMP", "x": 98, "y": 95}]}]})";
constexpr int kOccluderSide = 8;

std::filesystem::path GetTrashHome(const FuzzObjectPage& setup) {
    return setup.state.GetFolder() / "data";
}

// The project opened again with the occluder, whose pixels have every alpha
// from 0 up.
void MakeOccluder(FuzzObjectPage& setup) {
    const auto project = setup.state.GetFolder() / "Fuzz" / "Fuzz.varnok";
    std::ofstream(project) << kProjectWithOccluder;
    if (!setup.shell.project.OpenProject(platform::ToInternalPath(project.c_str()).c_str(), false))
        std::abort();
    SImage frame;
    if (!frame.Create(kOccluderSide, kOccluderSide, SImage::kKindAlpha)) std::abort();
    for (int i = 0; i < frame.pixelCount; i++)
        frame.pixels[size_t(i) * 4 + 3] = uint8_t(i * 4);
    SMem png;
    const auto folder = setup.GetObjectFolder().parent_path() / kOccluder / "ANIM" / "STOP";
    std::filesystem::create_directories(folder);
    if (!frame.SavePng(&png, nullptr, false) ||
        !png.SaveFile(platform::ToInternalPath((folder / "RIGHT_000.png").c_str()).c_str()))
        std::abort();
}

FuzzObjectPage& GetSetup() {
    static auto* setup = [] {
        auto* made = new FuzzObjectPage("frame-tools");
        made->shell.answerYes = true;
        // Dropped frames go to a trash of the run's own.
        setenv("XDG_DATA_HOME", GetTrashHome(*made).c_str(), 1);
        MakeOccluder(*made);
        return made;
    }();
    return *setup;
}

bool IsBelow(const std::string& path, const std::filesystem::path& folder) {
    const std::string prefix = folder.string() + "/";
    return path.compare(0, prefix.size(), prefix) == 0;
}

// The files below the run's folder, outside the object's folder and the trash,
// with their sizes and times; the occluder's folder is the fixture's.
std::map<std::string, std::string> ListOutside(const FuzzObjectPage& setup) {
    std::map<std::string, std::string> files;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(setup.state.GetFolder())) {
        const std::string path = entry.path().string();
        if (!entry.is_regular_file() || IsBelow(path, setup.GetObjectFolder()) ||
            IsBelow(path, GetTrashHome(setup)))
            continue;
        files[path] = std::to_string(entry.file_size()) + " " +
                      std::to_string(entry.last_write_time().time_since_epoch().count());
    }
    return files;
}

// Every frame and icon below the object's folder decodes.
void CheckFrames(const FuzzObjectPage& setup) {
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(setup.GetObjectFolder())) {
        if (!entry.is_regular_file() || entry.path().extension() != ".png") continue;
        SMem bytes;
        SImage picture;
        if (!bytes.LoadFile(platform::ToInternalPath(entry.path().c_str()).c_str()) ||
            !picture.LoadFromMemory(bytes.GetBuffer(), int(bytes.GetSize())))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzObjectPage& setup = GetSetup();
    if (size > kLargestInput) return 0;
    setup.WriteFrames();
    std::filesystem::create_directories(setup.GetObjectFolder() / "ICON");
    std::filesystem::remove_all(GetTrashHome(setup));
    SJsonObj* asset = setup.shell.project.FindAsset(kFuzzObject);
    if (!asset) std::abort();
    asset->Clear();
    if (!asset->Parse(kObjectDocument, nullptr)) std::abort();
    PPageObject& page = setup.page;
    page.openName = kFuzzObject;
    if (!page.Load(asset)) std::abort();
    page.SelectAnimRow("RUN");
    // Without a window the lists tell the page nothing: the default row is let go here.
    page.listDef->SelectItem(SGuiList::kNone, /*show=*/false, /*user=*/false, /*notify=*/false);
    page.SetDirection(1);
    page.LoadFrames("RUN", 1);

    const auto drop = setup.state.GetFolder() / "drop.png";
    std::ofstream(drop, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    SStringArray paths;
    paths.Add(platform::ToInternalPath(drop.c_str()).c_str());
    const auto outside = ListOutside(setup);
    page.ReplaceDirectionFrames(paths);
    page.ImportIconFile(0, paths.GetAt(0).GetText());
    // The drop left the strip as it was: frame 0 is shown again, then masked with
    // the remembered scene and occluder.
    page.LoadFrames("RUN", 1);
    page.maskScene = kScene;
    page.maskObject = kOccluder;
    if (page.MaskFrame(/*repeat=*/true) && !page.RevertMask()) std::abort();
    page.CropFrames(kCropSide);
    page.ScaleFrames(kHalf);
    if (ListOutside(setup) != outside) std::abort();
    CheckFrames(setup);
    page.Close();
    page.OnAnimationSelected("");
    return 0;
}
