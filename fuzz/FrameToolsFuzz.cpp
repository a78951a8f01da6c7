// Bytes of any kind dropped as a picture on the fixture object's direction, then
// every frame cropped to 64 x 64 and stretched to 50 %: nothing is written outside
// the object's folder and every frame written decodes.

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

std::filesystem::path GetTrashHome(const FuzzObjectPage& setup) {
    return setup.state.GetFolder() / "data";
}

FuzzObjectPage& GetSetup() {
    static auto* setup = [] {
        auto* made = new FuzzObjectPage("frame-tools");
        made->shell.answerYes = true;
        // Dropped frames go to a trash of the run's own.
        setenv("XDG_DATA_HOME", GetTrashHome(*made).c_str(), 1);
        return made;
    }();
    return *setup;
}

bool IsBelow(const std::string& path, const std::filesystem::path& folder) {
    const std::string prefix = folder.string() + "/";
    return path.compare(0, prefix.size(), prefix) == 0;
}

// The files below the run's folder, outside the object's folder and the trash,
// with their sizes and times.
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

// Every frame below the object's folder decodes.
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
    std::filesystem::remove_all(GetTrashHome(setup));
    SJsonObj* asset = setup.shell.project.FindAsset(kFuzzObject);
    if (!asset) std::abort();
    asset->Clear();
    if (!asset->Parse(kObjectDocument, nullptr)) std::abort();
    PPageObject& page = setup.page;
    page.openName = kFuzzObject;
    if (!page.Load(asset)) std::abort();
    page.SelectAnimRow("RUN");
    page.SetDirection(1);
    page.LoadFrames("RUN", 1);

    const auto drop = setup.state.GetFolder() / "drop.png";
    std::ofstream(drop, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    SStringArray paths;
    paths.Add(platform::ToInternalPath(drop.c_str()).c_str());
    const auto outside = ListOutside(setup);
    page.ReplaceDirectionFrames(paths);
    page.CropFrames(kCropSide);
    page.ScaleFrames(kHalf);
    if (ListOutside(setup) != outside) std::abort();
    CheckFrames(setup);
    page.Close();
    page.OnAnimationSelected("");
    return 0;
}
