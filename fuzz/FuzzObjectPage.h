#pragma once
// An offscreen object page over a fixture project whose one object has two frames
// facing right and one facing front, made once by each object page target.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzFramework.h"
#include "FuzzProjectState.h"
#include "common/QuietShell.h"
#include "core/io/SMem.h"
#include "editors/object/PPageObject.h"
#include "graphics/SImage.h"
#include "platform/FileSystem.h"
#include "project/PProjectModel.h"

inline constexpr const char* kFuzzObject = "O_FUZZ";

class FuzzObjectPage {
public:
    explicit FuzzObjectPage(const char* stateName) : state{stateName} {
        StartFuzzFramework();
        shell.previewOn = true;
        if (!shell.window.Create(0, nullptr, 0, /*offscreenWindow=*/true)) std::abort();
        const auto folder = state.GetFolder() / "Fuzz";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "Fuzz.varnok") << kProject;
        const std::string path = platform::ToInternalPath((folder / "Fuzz.varnok").c_str());
        if (!shell.project.OpenProject(path.c_str(), false)) std::abort();
        WriteFrames();
        page.instance = 0;
        page.Init();
        surfaces = shell.window.gpu.GetSurfaceCount();
    }

    // The object's folder made again with the fixture's frames alone.
    void WriteFrames() {
        const auto object = GetObjectFolder();
        std::filesystem::remove_all(object);
        const auto anim = object / "ANIM" / "RUN";
        std::filesystem::create_directories(anim);
        WriteFrame(anim / "RIGHT_000.png", kDarkShade);
        WriteFrame(anim / "RIGHT_001.png", kLightShade);
        WriteFrame(anim / "FRONT_000.png", kMiddleShade);
    }
    std::filesystem::path GetObjectFolder() const {
        return state.GetFolder() / "Fuzz" / "ASSET" / "OBJECT" / kFuzzObject;
    }

    FuzzProjectState state;
    QuietShell shell;
    PPageObject page;
    // The page's surfaces once made: each input must leave the same count.
    int surfaces = 0;

private:
    static constexpr int kFrameSide = 16;
    static constexpr uint8_t kDarkShade = 40;
    static constexpr uint8_t kMiddleShade = 120;
    static constexpr uint8_t kLightShade = 200;
    static constexpr const char* kProject =
        R"({"general": {"version": "15"}, "objects": [{"uid": "O_FUZZ", "sid": 1}]})";

    static void WriteFrame(const std::filesystem::path& file, uint8_t shade) {
        SImage frame;
        if (!frame.Create(kFrameSide, kFrameSide, SImage::kKindAlpha)) std::abort();
        for (int i = 0; i < frame.byteSize; i++)
            frame.pixels[size_t(i)] = i % 4 == 3 ? uint8_t(255) : shade;
        SMem png;
        if (!frame.SavePng(&png, nullptr, false)) std::abort();
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.GetBuffer()), png.GetSize());
    }
};
