#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "builder/BUILD_PARAMS.h"
#include "builder/BuildFixture.h"
#include "builder/Bytes.h"
#include "builder/GameProject.h"
#include "builder/ITEM_COMPILE.h"
#include "builder/PThreadBuild.h"
#include "builder/compilers/SceneCompiler.h"
#include "graphics/SImage.h"
#include "platform/FileSystem.h"

// A filled picture, opaque unless its colour's alpha says otherwise.
inline std::unique_ptr<SImage> FilledImage(int width, int height, uint32_t color) {
    auto image = std::make_unique<SImage>();
    image->Create(width, height, SImage::kKindAlpha);
    for (int i = 0; i < image->pixelCount; i++)
        reinterpret_cast<uint32_t*>(image->pixels.get())[i] = color;
    return image;
}

// The build tests' project with scenes compiled by the real scene compiler.
class SceneFixture : public BuildFixture {
protected:
    void SetUp() override {
        BuildFixture::SetUp();
        builder.SetCompiler(kAssetScene, BuildScene);
        builder.noLowQuality = true;
    }
    // The project of the objects' and scenes' JSON arrays.
    bool OpenScenes(const std::string& objects, const std::string& scenes) {
        return Open(GameProject("", R"({"name":"Tiny","platform":"WINDOWS"})",
                                R"("objects":)" + objects + R"(,"scenes":)" + scenes));
    }
    // The picture as a PNG file of the scene's layer folder.
    void SaveLayer(const char* scene, const std::string& file, const SImage& image) {
        const std::string path =
            platform::ToOsPath((project.GetAssetLayerFolder(scene) + file.c_str()).GetText());
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        SMem png;
        int size = 0;
        ASSERT_TRUE(image.SavePng(&png, &size, /*grey=*/false));
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.GetBuffer()), png.GetSize());
    }
    // The scene's body and graphics through BuildScene on the worker.
    bool Compile(const char* scene, std::string& game, std::string& graphics,
                 int flags = BUILD_PARAMS::kDebug) {
        SJsonObj* asset = project.FindAsset(scene);
        if (!asset) return false;
        worker.compiling = scene;
        ITEM_STREAMS streams;
        streams.item = std::make_unique<SMem>();
        streams.graphics = std::make_unique<SMem>();
        BUILD_PARAMS params;
        params.flags = flags;
        ITEM_COMPILE job{builder, *asset, *streams.item, *streams.graphics, params, worker};
        const bool built = BuildScene(job);
        game.assign(reinterpret_cast<const char*>(streams.item->GetBuffer()),
                    size_t(streams.item->GetSize()));
        graphics.assign(reinterpret_cast<const char*>(streams.graphics->GetBuffer()),
                        size_t(streams.graphics->GetSize()));
        return built;
    }

    PThreadBuild worker{builder};
};
