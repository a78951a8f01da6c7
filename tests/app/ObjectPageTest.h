#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "core/text/SStringArray.h"
#include "editors/object/PPageObject.h"
#include "editors/object/PPageObjectPreview.h"
#include "graphics/Pictures.h"
#include "graphics/SImage.h"
#include "gui/controls/SGuiButton.h"
#include "gui/core/SGuiCell.h"
#include "gui/list/SGuiList.h"
#include "project/ObjectAnims.h"
#include "shell/PBusy.h"
#include "tests/app/AppTest.h"
#include "tests/common/PushEvents.h"

namespace objectpage {

constexpr uint32_t kRed = 0xFF0000FF;
constexpr uint32_t kBlue = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr int kFrameWidth = 40;
constexpr int kFrameHeight = 20;
constexpr auto kObjectTaskLimit = std::chrono::seconds(20);

// The application with a stand-in for the scene page's open scene, unless the
// test asks for the real page.
class ObjectApp : public TestApp {
public:
    bool IsSceneOpen(const char* scene) const override {
        return realScenes ? TestApp::IsSceneOpen(scene) : openScene == scene;
    }
    void ShiftOpenSceneObject(const char* object, int dx, int dy) override {
        if (realScenes) return TestApp::ShiftOpenSceneObject(object, dx, dy);
        shifts.push_back(std::string(object) + " " + std::to_string(dx) + " " + std::to_string(dy));
    }

    // Questions are answered as asked, and remembered.
    bool AskYesNo(const char* text) override {
        asked.push_back(text);
        return answerYes;
    }

    // Messages are remembered; the input box answers the typed texts in turn, then cancels.
    void ShowMessage(const char* text) override { messages.push_back(text); }
    bool ShowInputBox(const char*, SString& text, int, uint32_t) override {
        proposals.push_back(text.GetText());
        if (typed.empty()) return false;
        text = typed.front().c_str();
        typed.erase(typed.begin());
        return true;
    }

    // The list boxes answer the chosen entries in turn, then cancel; each is remembered
    // as its title and entries.
    bool ShowListBox(const char* title, const SStringArray& entries, SString& chosen) override {
        lists.push_back(std::string(title) + ": " + entries.Join(",").GetText());
        if (picked.empty()) return false;
        chosen = picked.front().c_str();
        picked.erase(picked.begin());
        return true;
    }

    // The build of an object gives that many bytes of game data, unless it is -1.
    bool BuildObject(SJsonObj& asset, SMem& game, SMem& graphics, int flags) override {
        builtFlags = flags;
        if (builtSize < 0) return TestApp::BuildObject(asset, game, graphics, flags);
        const std::string bytes(size_t(builtSize), '\0');
        game.Write(bytes.data(), builtSize);
        return true;
    }

    bool realScenes = false;
    bool answerYes = true;
    int builtSize = -1;
    int builtFlags = 0;
    std::vector<std::string> asked;
    std::vector<std::string> messages;
    std::vector<std::string> typed;
    std::vector<std::string> proposals;
    std::vector<std::string> lists;
    std::vector<std::string> picked;
    std::string openScene;
    std::vector<std::string> shifts;
};

// The program's object page on a new project whose hero has a mirrored
// animation JUMP: two frames facing right, left half red and right half blue,
// and one frame facing front, green, all made into frames by the real update.
class ObjectPageTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        m_app.reset();
        m_app = std::make_unique<ObjectApp>();
        ASSERT_TRUE(Build());
        ASSERT_TRUE(OpenNewProject());
        PProjectModel& project = m_app->GetProject();
        hero = project.FindAsset("O_HERO");
        ASSERT_NE(hero, nullptr);
        WriteFrame("RIGHT_000.png", kRed, kBlue);
        WriteFrame("RIGHT_001.png", kBlue, kRed);
        WriteFrame("FRONT_000.png", kGreen, kGreen);
        SJsonObj* jump = AddObjectAnim(project.GetProjectFolder(), hero, hero->GetArray("anims"),
                                       "JUMP", /*noPlaceholder=*/true);
        ASSERT_NE(jump, nullptr);
        jump->SetBool("flip", true);
        jump->SetInt("fps", 5);
        ASSERT_TRUE(m_app->UpdateObject("O_HERO"));
        page = m_app->GetPageObject();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(m_app->OpenAsset("O_HERO", nullptr, nullptr, false));
    }
    ObjectApp& App() { return static_cast<ObjectApp&>(*m_app); }
    void WriteFrame(const std::string& file, uint32_t left, uint32_t right) {
        SImage frame;
        ASSERT_TRUE(frame.Create(kFrameWidth, kFrameHeight, SImage::kKindAlpha));
        for (int y = 0; y < kFrameHeight; y++)
            for (int x = 0; x < kFrameWidth; x++)
                SetPixel(frame, x, y, x < kFrameWidth / 2 ? left : right);
        SMem png;
        ASSERT_TRUE(frame.SavePng(&png, nullptr, false));
        const std::string folder = "Games/Demo/ASSET/OBJECT/O_HERO/ANIM/JUMP";
        MakeFolder(folder);
        MakeFile(folder + "/" + file,
                 std::string(reinterpret_cast<const char*>(png.GetBuffer()), png.GetSize()));
    }
    // The row chosen, then the direction's toggle clicked.
    void Show(const char* anim, int direction) {
        page->SelectAnimRow(anim);
        page->directions[size_t(direction)]->Toggle();
        EXPECT_EQ(page->GetSelectedDirection(), direction);
    }
    // The colours of the shown picture's left and right quarters, painted.
    std::pair<uint32_t, uint32_t> PaintedSides(const char* picture) {
        m_app->Paint();
        auto image = ReadAll(m_app->gpu);
        SavePicture(*image, picture);
        const SGuiCell* cell = page->preview->cell;
        const VEC2 origin = m_app->contentOrigin;
        const int x = origin.x + cell->rect.x + (cell->rect.w - kFrameWidth) / 2;
        const int y =
            origin.y + cell->rect.y + (cell->rect.h - kFrameHeight) / 2 + kFrameHeight / 2;
        return {PixelAt(*image, x + kFrameWidth / 4, y) | 0xFF000000,
                PixelAt(*image, x + 3 * kFrameWidth / 4, y) | 0xFF000000};
    }
    void Finish() { ASSERT_TRUE(WaitForIdleBusy(kObjectTaskLimit)); }

    SJsonObj* hero = nullptr;
    PPageObject* page = nullptr;
};

// The hero with two sub-objects, JUMP facing right shown and the first
// sub-object selected, whose rectangle in frame 0 is (4, 2, 10, 6).
class ObjectSubObjectTest : public ObjectPageTest {
protected:
    void SetUp() override {
        ObjectPageTest::SetUp();
        ASSERT_TRUE(page->AddSubObject());
        ASSERT_TRUE(page->AddSubObject());
        page->UpdateViews("JUMP", 1);
        SelectSub(0);
        ASSERT_EQ(page->GetSelectedSubObjectIndex(), 0);
        SJsonObj* frame = page->GetSelectedSubFrame();
        ASSERT_NE(frame, nullptr);
        SetRect(frame, 4, 2, 10, 6);
    }
    void SelectSub(int position) {
        const SArray<ID> rows = page->subList->GetAllItems();
        ASSERT_LT(position, rows.GetCount());
        page->subList->SelectItem(rows[position], true, true, /*notify=*/true);
    }
    static void SetRect(SJsonObj* record, int x, int y, int w, int h) {
        record->SetInt("x", x);
        record->SetInt("y", y);
        record->SetInt("w", w);
        record->SetInt("h", h);
    }
};

} // namespace objectpage
