#pragma once
#include <filesystem>
#include <string>
#include <utility>

#include "builder/BuildFixture.h"
#include "core/io/SMem.h"
#include "graphics/SImage.h"

// A build fixture whose runtime templates can be damaged: a copy of the stand-in
// runtime in the tree, and the game's iOS icon.
class PackageFixture : public BuildFixture {
protected:
    // Copies the stand-in runtime to "runtime/" and builds from there.
    void UseRuntimeCopy() {
        std::filesystem::copy(TestDataPath("builder/RUNTIME"), Os("runtime"),
                              std::filesystem::copy_options::recursive);
        builder.SetRuntimeFolder(Path("runtime\\").c_str());
    }
    // A width x height PNG as the game's iOS icon.
    void MakeIcon(int width = 40, int height = 30) {
        SImage icon;
        ASSERT_TRUE(icon.Create(width, height, SImage::kKindAlpha));
        SMem png;
        ASSERT_TRUE(icon.SavePng(&png, nullptr, false));
        MakeFolder("Game/PLATFORM/IOS");
        MakeFile("Game/PLATFORM/IOS/icon.png",
                 std::string(reinterpret_cast<const char*>(png.GetBuffer()), png.GetSize()));
    }
    // The width and height of a PNG in the tree; 0 x 0 when it does not decode.
    std::pair<int, int> PngSides(const std::string& relative) const {
        const std::string bytes = ReadFile(relative);
        SImage image;
        if (!image.LoadFromMemory(reinterpret_cast<const uint8_t*>(bytes.data()),
                                  int(bytes.size())))
            return {0, 0};
        return {image.width, image.height};
    }
    // The text with every occurrence of from replaced by to.
    static std::string Replaced(std::string text, const std::string& from, const std::string& to) {
        for (size_t at = text.find(from); at != std::string::npos;
             at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        return text;
    }
};
