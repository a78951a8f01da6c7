#pragma once
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/TempTree.h"
#include "common/TestPaths.h"
#include "core/io/SMem.h"
#include "project/LANGUAGE.h"
#include "project/PProjectModel.h"
#include "texts/PTextsHost.h"

// What the text commands told the application, in order.
class RecordingTextsHost : public PTextsHost {
public:
    void ShowMessage(const char* text) override { messages.emplace_back(text); }
    void CloseAllAssets() override { calls.emplace_back("close"); }
    void SetModified(bool flag) override { calls.emplace_back(flag ? "modified" : "saved"); }
    void Invalidate() override { calls.emplace_back("repaint"); }

    std::vector<std::string> messages;
    std::vector<std::string> calls;
};

// The fixture project of tests/data/texts (English native, French) opened in a
// fresh folder, with a recording host.
class TextsFixture : public TempTree {
protected:
    void SetUp() override {
        TempTree::SetUp();
        ASSERT_TRUE(project.LoadBuiltInLanguages());
        MakeFolder("Texts/TEXT");
        MakeFolder("Texts/SCENARIO");
        MakeFile("Texts/Texts.varnok", ReadData("Texts.varnok"));
        ASSERT_TRUE(project.OpenProject(Path("Texts\\Texts.varnok").c_str(), false));
    }
    void TearDown() override {
        project.CloseProject();
        TempTree::TearDown();
    }

    static std::string ReadData(const std::string& name) {
        std::ifstream file(TestDataPath("texts/" + name), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    static std::string Bytes(const SMem& mem) {
        return std::string(reinterpret_cast<const char*>(mem.GetBuffer()), size_t(mem.GetSize()));
    }
    static void Fill(SMem& mem, const std::string& bytes) {
        mem.Write(bytes.data(), int(bytes.size()));
        mem.Rewind();
    }
    // Compares with the golden file of tests/data/texts; a difference leaves what was
    // made in /tmp/varnok-golden to look at.
    static void ExpectGolden(const std::string& name, const std::string& made) {
        const std::string golden = ReadData(name);
        EXPECT_EQ(made, golden) << name;
        if (made == golden) return;
        std::filesystem::create_directories("/tmp/varnok-golden");
        std::ofstream("/tmp/varnok-golden/" + name, std::ios::binary) << made;
    }
    const LANGUAGE& Language(const char* key) const { return *project.FindLanguageByName(key); }
    std::string DocumentMd5() const { return project.GetProjectDocument().GetMD5().GetText(); }

    PProjectModel project;
    RecordingTextsHost host;
};
