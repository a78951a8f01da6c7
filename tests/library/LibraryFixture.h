#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/UserFoldersTree.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "graphics/SImage.h"
#include "platform/FileSystem.h"
#include "project/PProjectModel.h"
#include "project/ProjectPaths.h"

// A new project "Demo" under a fresh home folder, open, with files of its items
// written as the tests need them.
class LibraryFixture : public UserFoldersTree {
protected:
    void SetUp() override {
        UserFoldersTree::SetUp();
        ASSERT_TRUE(project.LoadBuiltInLanguages());
        MakeFolder("games");
        const SString path = project.NewProject(Path("games\\").c_str(), "Demo");
        ASSERT_FALSE(path.IsEmpty());
        ASSERT_TRUE(project.OpenProject(path.GetText(), false));
    }
    void TearDown() override {
        project.CloseProject();
        UserFoldersTree::TearDown();
    }

    // The internal path of a file of the project folder.
    std::string ProjectPath(const std::string& relative) const {
        return std::string(project.GetProjectFolder().GetText()) + relative;
    }
    // Writes bytes at a path of the program's form, making its folders.
    static void WriteBytes(const std::string& internalPath, const std::string& bytes) {
        const std::string os = platform::ToOsPath(internalPath.c_str());
        std::filesystem::create_directories(std::filesystem::path(os).parent_path());
        SMem mem;
        mem.WriteData(bytes.data(), int(bytes.size()));
        ASSERT_TRUE(mem.SaveFile(internalPath.c_str()));
    }
    static std::string ReadBytes(const std::string& internalPath) {
        SMem mem;
        if (!mem.LoadFile(internalPath.c_str())) return {};
        return std::string(reinterpret_cast<const char*>(mem.GetBuffer()), size_t(mem.GetSize()));
    }
    // A w x h PNG of one colour (0xAABBGGRR) at the path.
    static void WritePicture(const std::string& internalPath, int w, int h, uint32_t color) {
        SImage image;
        ASSERT_TRUE(image.Create(w, h, SImage::kKindAlpha));
        for (int i = 0; i < image.pixelCount; i++)
            for (int c = 0; c < 4; c++)
                image.pixels[size_t(i) * 4 + size_t(c)] = uint8_t(color >> (8 * c));
        SMem png;
        ASSERT_TRUE(image.SavePng(&png, nullptr, false));
        WriteBytes(internalPath, std::string(reinterpret_cast<const char*>(png.GetBuffer()),
                                             size_t(png.GetSize())));
    }
    // A file of the asset's folder.
    std::string AssetPath(const char* name, const std::string& relative) const {
        return std::string(project.GetAssetFolder(name).GetText()) + relative;
    }
    SJsonObj* AddAsset(const char* name) {
        EXPECT_TRUE(project.CreateAsset(name, /*quiet=*/true, nullptr, nullptr));
        return project.FindAsset(name);
    }

    PProjectModel project;
};
