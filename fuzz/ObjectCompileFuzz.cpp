// Any object compiled over fixture frames, icons and a pack page: whatever the
// asset's JSON, the compile reads nothing past a buffer, and every slot the body lists
// lies inside it and points into the object's graphics.

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "FuzzBuilderProject.h"
#include "FuzzCheck.h"
#include "FuzzCompiled.h"
#include "builder/BUILD_PARAMS.h"
#include "builder/compilers/ObjectCompiler.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "graphics/SImage.h"
#include "platform/FileSystem.h"

namespace {

constexpr size_t kLargestInput = 16384;
constexpr const char* kObject = "O_FUZZ";

// A project of one object with two RIGHT frames and a LEFT one of its "walk",
// an icon and a pack page.
FuzzBuilderProject& GetSetup() {
    static FuzzBuilderProject* setup = [] {
        auto* made = new FuzzBuilderProject("object");
        const std::filesystem::path object = made->state.GetFolder() / "ASSET" / "OBJECT" / kObject;
        std::filesystem::create_directories(object / "ANIM" / "walk");
        std::filesystem::create_directories(object / "ICON");
        std::filesystem::create_directories(object / "PACK");
        WriteFuzzPicture(object / "ANIM" / "walk" / "RIGHT_000.png", 12, 10, true);
        WriteFuzzPicture(object / "ANIM" / "walk" / "RIGHT_001.png", 12, 10, false);
        WriteFuzzPicture(object / "ANIM" / "walk" / "LEFT_000.png", 6, 5, true);
        WriteFuzzPicture(object / "ICON" / "0.png", 8, 8, true);
        WriteFuzzPicture(object / "PACK" / "0000.png", 16, 16, true);
        made->Open(std::string(R"({"general":{"version":"15"},"project":{"game":{"name":"F",)"
                               R"("languages":{"english":"1"}}},"objects":[{"uid":")") +
                   kObject + R"(","sid":1},{"uid":"O_OTHER","sid":2}]})");
        return made;
    }();
    return *setup;
}

} // namespace

// The first byte chooses a live build; the rest is the asset's JSON.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzBuilderProject& setup = GetSetup();
    if (size == 0 || size > kLargestInput) return 0;
    SJsonObj* asset = setup.project.FindAsset(kObject);
    FuzzCheck(asset != nullptr, "the fixture object exists");
    ReadFuzzAsset(*asset, data + 1, size - 1, kObject, 1);
    SMem game;
    SMem graphics;
    BUILD_PARAMS params;
    params.flags = BUILD_PARAMS::kDebug | (data[0] & BUILD_PARAMS::kLive);
    if (BuildObject(setup.builder, *asset, game, graphics, params))
        CheckGraphicsSlots(game, graphics);
    return 0;
}
