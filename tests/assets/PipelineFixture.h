#pragma once
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "assets/PAssetHost.h"
#include "assets/PAssetPipeline.h"
#include "common/ImagePixels.h"
#include "common/TempTree.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "graphics/SImage.h"
#include "platform/FileSystem.h"
#include "project/PAssetProvider.h"
#include "project/PProjectModel.h"
#include "project/PSwitches.h"

// The progress texts and log lines the pipeline shows, in order; workers show
// theirs at once.
class RecordingAssetHost : public PAssetHost {
public:
    void SetProgressText(const char* text) override {
        std::lock_guard<std::mutex> guard(m_lock);
        texts.emplace_back(text);
    }
    void Log(const char* text) override {
        std::lock_guard<std::mutex> guard(m_lock);
        lines.emplace_back(text);
    }
    bool IsBuildAborted() override { return aborted; }
    SStringArray AskOpenFiles(const char* filter) override {
        filters.emplace_back(filter);
        return picked;
    }
    void ShowImportSheet(const SStringArray& files) override {
        std::vector<std::string>& sheet = sheets.emplace_back();
        for (int i = 0; i < files.GetCount(); i++)
            sheet.emplace_back(files.GetAt(i).GetText());
    }
    std::vector<std::string> texts;
    std::vector<std::string> lines;
    std::atomic<bool> aborted = false;
    // The open-file dialog's answer, the filters it was shown with, and the
    // files of each import sheet shown.
    SStringArray picked;
    std::vector<std::string> filters;
    std::vector<std::vector<std::string>> sheets;

private:
    std::mutex m_lock;
};

// The model's asset work, done by the pipeline as the application hands it on.
class PipelineProvider : public PAssetProvider {
public:
    explicit PipelineProvider(PAssetPipeline& pipeline) : m_pipeline(pipeline) {}
    bool UpdateObject(SJsonObj* asset, bool force, bool silent) override {
        return m_pipeline.UpdateObject(asset, force, silent);
    }
    void PackStills(SJsonObj* scene, bool) override { m_pipeline.PackStills(scene); }

private:
    PAssetPipeline& m_pipeline;
};

// A new project "Demo" under a fresh folder, open, with the pipeline as its asset
// provider.
class PipelineFixture : public TempTree {
protected:
    void SetUp() override {
        TempTree::SetUp();
        ASSERT_TRUE(project.LoadBuiltInLanguages());
        project.SetAssetProvider(&provider);
        MakeFolder("games");
        SString path = project.NewProject(Path("games\\").c_str(), "Demo");
        ASSERT_FALSE(path.IsEmpty());
        ASSERT_TRUE(project.OpenProject(path.GetText(), false));
        host.texts.clear();
    }
    void TearDown() override {
        project.CloseProject();
        TempTree::TearDown();
    }

    // The OS path of a file of the project, given as the project writes it.
    std::string ProjectOs(const std::string& relative) const {
        std::string os = relative;
        for (char& c : os)
            if (c == '\\') c = '/';
        return Os("games/Demo/" + os);
    }
    std::string ProjectRelative(const std::string& relative) const {
        std::string os = relative;
        for (char& c : os)
            if (c == '\\') c = '/';
        return "games/Demo/" + os;
    }
    // A new object asset, its JSON as the project holds it.
    SJsonObj* AddObject(const char* name) {
        EXPECT_TRUE(project.CreateAsset(name, /*quiet=*/true, nullptr, nullptr));
        return project.FindAsset(name);
    }
    // A picture of w x h whose pixel (x, y) is Pattern(x, y), alpha 255.
    static uint32_t Pattern(int x, int y, int seed) {
        return 0xFF000000u | uint32_t((x * 7 + seed) & 0xFF) |
               uint32_t((y * 5 + seed) & 0xFF) << 8 | uint32_t((seed * 31) & 0xFF) << 16;
    }
    static void MakePicture(SImage& image, int w, int h, int seed) {
        ASSERT_TRUE(image.Create(w, h, SImage::kKindAlpha));
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                SetPixel(image, x, y, Pattern(x, y, seed));
    }
    static void SavePicture(const SImage& image, const std::string& internalPath) {
        SMem png;
        ASSERT_TRUE(image.SavePng(&png, nullptr, false));
        ASSERT_TRUE(png.SaveFile(internalPath.c_str()));
    }
    // Writes a frame file of the object's animation folder.
    void WriteFrame(const char* object, const std::string& file, int w, int h, int seed) {
        SImage image;
        MakePicture(image, w, h, seed);
        std::string folder = project.GetAssetAnimFolder(object).GetText();
        std::filesystem::create_directories(
            std::filesystem::path(platform::ToOsPath((folder + file).c_str())).parent_path());
        SavePicture(image, folder + file);
    }
    // With VARNOK_PICTURES naming a folder, the picture is saved there to be looked at.
    static void SavePagePicture(const SImage& image, const std::string& name) {
        const char* folder = getenv("VARNOK_PICTURES");
        if (!folder || !*folder) return;
        SMem png;
        ASSERT_TRUE(image.SavePng(&png, nullptr, false));
        ASSERT_TRUE(
            png.SaveFile((platform::ToInternalPath(folder) + "\\" + name + ".png").c_str()));
    }
    // The pixel size of a PNG, or 0 x 0.
    std::pair<int, int> PictureSize(const std::string& internalPath) const {
        SMem file;
        int w = 0, h = 0;
        if (file.LoadFile(internalPath.c_str())) ProbeImageSize(&file, &w, &h);
        return {w, h};
    }

    PProjectModel project;
    PSwitches switches;
    RecordingAssetHost host;
    PAssetPipeline pipeline{project, host, switches};
    PipelineProvider provider{pipeline};
};
