// Any scene object compiled over fixture pictures: whatever the body, every slot
// the body lists lies inside it and points into the scene's graphics.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "FuzzBuilderProject.h"
#include "FuzzCheck.h"
#include "FuzzCompiled.h"
#include "builder/BUILD_PARAMS.h"
#include "builder/ITEM_COMPILE.h"
#include "builder/PThreadBuild.h"
#include "builder/compilers/SceneCompiler.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "graphics/SImage.h"
#include "platform/FileSystem.h"

namespace {

// Turns the first input byte into a build flag and the rest into the body of one scene, builds
// that scene into two memory streams and checks the item stream's slots against the graphics
// stream. The project with its pictures is made once and shared by all runs, while the worker,
// streams and parameters are new each time. A build that returns false ends the run with no slot
// check.
constexpr size_t kLargestInput = 16384;
constexpr const char* kScene = "S_FUZZ";

// A project of one object and one scene with a background, its depth, a far
// layer and a pack page.
FuzzBuilderProject& GetSetup() {
    // Made on the first call and never deleted, so later inputs skip the picture writing and the
    // project opening.
    static FuzzBuilderProject* setup = [] {
        auto* made = new FuzzBuilderProject("scene");
        const std::filesystem::path scene = made->state.GetFolder() / "ASSET" / "SCENE" / kScene;
        std::filesystem::create_directories(scene / "LAYER");
        std::filesystem::create_directories(scene / "PACK");
        WriteFuzzPicture(scene / "LAYER" / "BACK.png", 40, 24, true);
        WriteFuzzPicture(scene / "LAYER" / "DEPTH.png", 40, 24, false);
        WriteFuzzPicture(scene / "LAYER" / "FA.png", 20, 12, false);
        WriteFuzzPicture(scene / "PACK" / "0000.png", 16, 16, true);
        // The scene's uid is spliced in from kScene, so it matches both the folder made above and
        // the FindAsset lookup of each run.
        made->Open(std::string(R"({"general":{"version":"15"},"project":{"game":{"name":"F",)"
                               R"("languages":{"english":"1"}}},"objects":[{"uid":"O_KEY",)"
                               R"("sid":1,"anims":[{"name":"walk"}]}],"scenes":[{"uid":")") +
                   kScene + R"(","sid":2}]})");
        return made;
    }();
    return *setup;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzBuilderProject& setup = GetSetup();
    // An empty input has no flag byte to read, and size - 1 would wrap to a huge length; a single
    // byte is accepted and gives an empty body.
    if (size == 0 || size > kLargestInput) return 0;
    SJsonObj* asset = setup.project.FindAsset(kScene);
    FuzzCheck(asset != nullptr, "the fixture scene exists");
    // The name and the number 2 are those the project gives its scene.
    ReadFuzzAsset(*asset, data + 1, size - 1, kScene, 2);
    PThreadBuild worker(setup.builder);
    ITEM_STREAMS streams;
    streams.name = kScene;
    streams.item = std::make_unique<SMem>();
    streams.graphics = std::make_unique<SMem>();
    BUILD_PARAMS params;
    // Only the kLive bit of the first byte counts; kDebug is set whatever the input.
    params.flags = BUILD_PARAMS::kDebug | (data[0] & BUILD_PARAMS::kLive);
    ITEM_COMPILE job{setup.builder, *asset, *streams.item, *streams.graphics, params, worker};
    if (!BuildScene(job)) return 0;
    CheckGraphicsSlots(*streams.item, *streams.graphics);
    return 0;
}
