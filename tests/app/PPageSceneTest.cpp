#include "editors/scene/PPageScene.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/ImagePixels.h"
#include "common/LoopInput.h"
#include "common/PngFiles.h"
#include "common/SavedPicture.h"
#include "common/ScopedEnvironment.h"
#include "common/StandInClipboard.h"
#include "common/StandInDialog.h"
#include "common/WritesFail.h"
#include "core/formats/SJsonArray.h"
#include "core/text/SStringArray.h"
#include "editors/object/PPageObject.h"
#include "editors/project/PPageProject.h"
#include "editors/role/PPageRole.h"
#include "editors/scene/PGuiScene.h"
#include "editors/scene/PGuiTimeline.h"
#include "effects/PSceneRenderer.h"
#include "graphics/Pictures.h"
#include "graphics/SClipboard.h"
#include "graphics/SImage.h"
#include "graphics/SSurface.h"
#include "gui/boxes/BoxTest.h"
#include "gui/controls/SGuiTab.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiMenu.h"
#include "platform/FileDialogs.h"
#include "platform/FileSystem.h"
#include "platform/Focus.h"
#include "scene/PSceneModelItem.h"
#include "shell/EditorIcons.h"
#include "shell/PBusy.h"
#include "tests/app/AppTest.h"

namespace {

constexpr const char* kScene = "S_HOME";
constexpr auto kCloneUpdateLimit = std::chrono::seconds(5);

// The main window with a new project open whose scene S_HOME has an 800 x 300
// background.
class PPageSceneTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(Build());
        ASSERT_TRUE(OpenNewProject());
        page = m_app->GetPageScene();
        ASSERT_NE(page, nullptr);
        WriteBack(800, 300);
    }
    void TearDown() override {
        m_app->GetProject().CloseProject();
        AppTest::TearDown();
    }
    void WriteBack(int w, int h) {
        WritePicture(m_app->GetProject().GetAssetLayerFolder(kScene) + "BACK.png", w, h, 0);
    }
    // An opaque picture of one colour (0xBBGGRR) at the project path.
    static void WritePicture(const SString& path, int w, int h, uint32_t color) {
        WriteOpaquePng(platform::ToOsPath(path.GetText()), w, h, color);
    }
    SJsonObj* Asset() { return m_app->GetProject().FindAsset(kScene); }
    // Opens the scene with a shot 400 pixels wide in its middle, id 6, that its
    // timeline A shows.
    void OpenWithAShotTimeline() {
        ASSERT_TRUE(Asset()->GetArray("shots")->Parse(
            R"([{"name": "WIDE", "id": 6, "x": 400, "y": 150, "width": 400}])", nullptr));
        ASSERT_TRUE(
            Asset()
                ->GetArray("timelines")
                ->Parse(
                    R"([{"id": 7, "name": "A", "shots": [{"id": 6, "time": 0, "duration": 30}]}])",
                    nullptr));
        Asset()->GetObj("scene")->SetInt("nextID", 10);
        ASSERT_TRUE(m_app->OpenAsset(kScene, nullptr, nullptr, false));
    }
    std::pair<int, int> PictureSize(const SString& path) {
        SMem file;
        int w = 0, h = 0;
        if (file.LoadFile(path.GetText())) ProbeImageSize(&file, &w, &h);
        return {w, h};
    }

    PPageScene* page = nullptr;
};

} // namespace

TEST_F(PPageSceneTest, TheScenesTabAndSwitchesAreThere) {
    SGuiBase* tab = Control(PApp::kTabIds[PPage::kScenePage]);
    ASSERT_NE(tab, nullptr);
    EXPECT_TRUE(tab->enabled);
    EXPECT_TRUE(m_app->IsCommandAvailable(PApp::kCommandPreview));
    EXPECT_NE(page->GetView(), nullptr);
    EXPECT_NE(page->GetView()->sceneChain, nullptr);
    EXPECT_EQ(Control(PPageScene::kViewId), page->GetView());
    // The page's own icons decode: panels, pens, tabs, timeline, mode and arrows.
    for (const SArray<SSurface*>* icons : {&page->panelIcons, &page->penIcons, &page->tabIcons})
        for (int i = 0; i < icons->GetCount(); i++)
            EXPECT_NE((*icons)[i], nullptr) << i;
    for (int id : {669, 673, 713, 714, 715, 716, 720, 724, 725})
        EXPECT_NE(GetEditorIcon(id), nullptr) << id;
}

// Opening restores the zoom (10 % for none, written back) and the pan; saving
// writes the counter and the thumbnail at most 400 pixels wide.
TEST_F(PPageSceneTest, OpensAScaledSceneAndSavesItsThumbnail) {
    Asset()->GetObj("scene")->SetInt("x", 12);
    ASSERT_TRUE(m_app->OpenAsset(kScene, nullptr, nullptr, false));
    ASSERT_TRUE(page->IsOpen());
    PGuiScene* view = page->GetView();
    EXPECT_EQ(view->sceneWidth, 800);
    EXPECT_EQ(Asset()->GetObj("scene")->GetInt("zoom"), 10);
    EXPECT_FLOAT_EQ(view->sceneScale, 0.1f);
    EXPECT_EQ(view->panX, 12);
    const SString thumbnail = m_app->GetProject().GetProjectTempFolder() + kScene + ".png";
    std::filesystem::remove(platform::ToOsPath(thumbnail.GetText()));
    page->Save();
    EXPECT_EQ(PictureSize(thumbnail), (std::pair<int, int>{400, 150}));
    EXPECT_EQ(Asset()->GetObj("scene")->GetInt("nextID"), page->nextId);
    page->Close();
    EXPECT_FALSE(page->IsOpen());
    EXPECT_EQ(view->items.GetCount(), 0);
}

// Where the background is open the scene's pictures show the opaque black they are
// cleared to: the thumbnail Ctrl+S writes into TEMP/ and the open timeline's shot
// pictures, drawn off the screen.
TEST_F(PPageSceneTest, OffscreenPicturesAreOpaqueWhereTheBackgroundIsOpen) {
    constexpr uint32_t kRed = 0xFF0000FF;
    constexpr uint32_t kOpaqueBlack = 0xFF000000;
    constexpr int kWidth = 800, kHeight = 300;
    SImage back;
    ASSERT_TRUE(back.Create(kWidth, kHeight, SImage::kKindAlpha));
    for (int y = 0; y < kHeight; y++)
        for (int x = kWidth / 2; x < kWidth; x++)
            SetPixel(back, x, y, kRed);
    WritePngFile(platform::ToOsPath(
                     (m_app->GetProject().GetAssetLayerFolder(kScene) + "BACK.png").GetText()),
                 back);
    OpenWithAShotTimeline();
    if (HasFatalFailure()) return;
    const SString file = m_app->GetProject().GetProjectTempFolder() + kScene + ".png";
    std::filesystem::remove(platform::ToOsPath(file.GetText()));
    m_app->Show(true);
    platform::SetFocus(m_app->handle);
    m_app->SetModified(true);
    PressKey(SDLK_s, {SDLK_LCTRL});
    ASSERT_FALSE(m_app->IsModified());
    SImage thumbnail;
    SMem bytes;
    ASSERT_TRUE(bytes.LoadFile(file.GetText()));
    ASSERT_TRUE(thumbnail.Load(&bytes, -1));
    const int row = thumbnail.height / 2;
    EXPECT_EQ(PixelAt(thumbnail, thumbnail.width / 8, row), kOpaqueBlack);
    EXPECT_EQ(PixelAt(thumbnail, thumbnail.width * 7 / 8, row), kRed);

    SGuiList* names = page->timelineNames;
    names->SelectItem(names->root->children.front()->id, true, true, /*notify=*/true);
    ASSERT_TRUE(page->timeline->HasShotImage(6));
    const SImage& shot = *page->timeline->shotImages[6];
    ASSERT_NE(shot.pixels, nullptr);
    EXPECT_EQ(PixelAt(shot, 1, shot.height / 2), kOpaqueBlack);
    EXPECT_EQ(PixelAt(shot, shot.width - 2, shot.height / 2), kRed);
}

// The estimate is what the build's scene compiler writes for the open scene, PNGs
// in full colour only for the text switch (the same bytes for this black
// background); a scene it rejects counts 0.
TEST_F(PPageSceneTest, EstimatesTheSizeOfAReleaseBuild) {
    ASSERT_TRUE(m_app->OpenAsset(kScene, nullptr, nullptr, false));
    const auto compiled = [&](int flags) {
        SMem item, graphics;
        EXPECT_TRUE(m_app->BuildScene(*Asset(), item, graphics, flags));
        return int64_t(item.GetSize()) + graphics.GetSize();
    };
    const int64_t quantised = compiled(0x0C);
    const int64_t fullColour = compiled(0x14);
    ASSERT_GT(quantised, 0);
    struct CASE {
        const char* setting;
        int64_t expected;
    };
    const CASE cases[] = {{R"({})", quantised},
                          {R"({"noPng256": "True"})", fullColour},
                          {R"({"noPng256": "1"})", fullColour},
                          {R"({"noPng256": true})", quantised},
                          {R"({"noPng256": "yes"})", quantised}};
    SJsonObj* project = m_app->GetProject().GetProjectDocument().GetObj("project");
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.setting);
        ASSERT_TRUE(project->GetObj("game")->Parse(c.setting, nullptr));
        EXPECT_EQ(page->EstimateSize(), c.expected);
    }
    Asset()->GetArray("objects")->AddObj(-1)->Parse(R"({"uid": "O_MISSING", "id": 90})", nullptr);
    EXPECT_EQ(page->EstimateSize(), 0);
}

// Making an asset writes what the open scene holds into the document first; its
// thumbnail waits for the scene's own save, as the new asset changes nothing of it.
TEST_F(PPageSceneTest, MakingAnAssetWritesTheOpenSceneButLeavesItsThumbnail) {
    PProjectModel& project = m_app->GetProject();
    ASSERT_TRUE(m_app->OpenAsset(kScene, nullptr, nullptr, false));
    constexpr int kNextId = 40;
    page->nextId = kNextId;
    const std::filesystem::path thumbnail =
        platform::ToOsPath((project.GetProjectTempFolder() + kScene + ".png").GetText());
    std::filesystem::remove(thumbnail);
    ASSERT_TRUE(project.CreateAsset("O_LAMP", /*quiet=*/true, nullptr, nullptr));
    EXPECT_EQ(Asset()->GetObj("scene")->GetInt("nextID"), kNextId);
    EXPECT_FALSE(std::filesystem::exists(thumbnail));
    ASSERT_TRUE(project.SaveProject());
    EXPECT_TRUE(std::filesystem::exists(thumbnail));
}

// The saved picture is what the scenes navigator and the linked role's page show.
TEST_F(PPageSceneTest, TheSavedPictureShowsInTheNavigatorAndTheRolePage) {
    PProjectModel& project = m_app->GetProject();
    ASSERT_TRUE(project.CreateAsset("R_YARD", /*quiet=*/true, nullptr, nullptr));
    Asset()->GetObj("scene")->SetString("role", "R_YARD");
    ASSERT_TRUE(m_app->OpenAsset(kScene, nullptr, nullptr, false));
    page->Save();
    m_app->RefreshAssetList(kAssetScene, false);
    const ID row =
        page->list->FindItemByText(kScene, SGuiList::kRoot, SGuiList::kRoot, false, true);
    ASSERT_NE(row, SGuiList::kNone);
    page->list->SelectItem(row, false, false, false);
    page->ShowSelectedThumbnail();
    const auto size = [](const SGuiBase* control) {
        return control && control->image
                   ? std::pair<int, int>{control->image->width, control->image->height}
                   : std::pair<int, int>{0, 0};
    };
    EXPECT_EQ(size(page->thumbnail), (std::pair<int, int>{400, 150}));
    ASSERT_TRUE(m_app->OpenAsset("R_YARD", nullptr, nullptr, false));
    PPageRole* role = m_app->GetPageRole();
    ASSERT_NE(role, nullptr);
    EXPECT_EQ(size(role->scenePreview), (std::pair<int, int>{400, 150}));
}

// "Fix" from the SCENES list remakes the scene's picture; when the busy page ends,
// the list's preview shows the new one.
TEST_F(PPageSceneTest, FixingASceneShowsItsNewPictureInTheListsPreview) {
    constexpr uint32_t kRed = 0x0000FF;
    m_app->RefreshAssetList(kAssetScene, false);
    const ID row =
        page->list->FindItemByText(kScene, SGuiList::kRoot, SGuiList::kRoot, false, true);
    ASSERT_NE(row, SGuiList::kNone);
    page->list->SelectItem(row, /*show=*/true, /*user=*/true, /*notify=*/true);
    WritePicture(m_app->GetProject().GetAssetLayerFolder(kScene) + "BACK.png", 800, 300, kRed);
    page->OnNotify(&page->menu, SGuiMenu::kNotifyChosen, PPageAsset::kCommandFix, 0, nullptr);
    ASSERT_TRUE(WaitForIdleBusy(kCloneUpdateLimit));
    ASSERT_NE(page->thumbnail->image, nullptr);
    const SImage* preview = page->thumbnail->image->GetSourceImage();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(std::make_pair(preview->width, preview->height), std::make_pair(400, 150));
    EXPECT_EQ(PixelAt(*preview, 200, 75) & 0xFFFFFF, kRed);
}

// Damaged ids are repaired as the scene opens, and the project is marked modified.
TEST_F(PPageSceneTest, OpeningRepairsIds) {
    for (const char* key : {"objects", "labels", "doors", "shots", "walls", "bokehs", "stills"})
        Asset()->RemoveAt(Asset()->FindKey(key));
    SJsonArray* labels = Asset()->GetArray("labels");
    for (int id : {40, 41, 0})
        labels->AddObj(-1)->SetInt("id", id);
    Asset()->GetObj("scene")->SetInt("nextID", 1);
    m_app->GetProject().SetModified(false);
    ASSERT_TRUE(m_app->OpenAsset(kScene, nullptr, nullptr, false));
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(labels->GetObjAt(i)->GetInt("id"), i + 1);
    EXPECT_EQ(page->nextId, 4);
    EXPECT_TRUE(m_app->IsModified());
}

// The hidden thumbnail page renders a copy of the scene: the document stays as it was.
TEST_F(PPageSceneTest, TheThumbnailPageRendersACopy) {
    const SString before = Asset()->ToText(0);
    const SString folder = m_app->GetProject().GetProjectTempFolder();
    ASSERT_TRUE(m_app->MakeSceneThumbnail(kScene, folder.GetText()));
    EXPECT_EQ(PictureSize(folder + kScene + ".png"), (std::pair<int, int>{400, 150}));
    EXPECT_STREQ(Asset()->ToText(0).GetText(), before.GetText());
    EXPECT_FALSE(m_app->MakeSceneThumbnail("S_NONE", folder.GetText()));
    PPageScene* hidden = m_app->GetSceneRenderer(PPageScene::kThumbnailInstance);
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->IsOpen());
    EXPECT_NE(hidden->GetView(), page->GetView());
}

// A zip export's preview is the scene drawn whole on the hidden page, not a thumbnail
// left from before; the page closes after and the document stays as it was.
TEST_F(PPageSceneTest, AZipExportPreviewsTheSceneDrawnOnTheHiddenPage) {
    constexpr uint32_t kRed = 0x0000FF;
    constexpr uint32_t kWhite = 0xFFFFFF;
    WritePicture(m_app->GetProject().GetAssetLayerFolder(kScene) + "BACK.png", 800, 300, kRed);
    WritePicture(m_app->GetProject().GetProjectTempFolder() + kScene + ".png", 400, 150, kWhite);
    const SString before = Asset()->ToText(0);
    const SString folder = m_app->GetProject().GetProjectTempFolder() + "export\\";
    SStringArray names;
    names.Add(kScene);
    ASSERT_TRUE(m_app->ExportLibraryZip(folder.GetText(), names, /*zip=*/true));
    m_app->FinishLibraryExport();
    std::vector<std::filesystem::path> previews;
    for (const auto& entry :
         std::filesystem::directory_iterator(platform::ToOsPath(folder.GetText())))
        if (entry.path().extension() == ".jpg") previews.push_back(entry.path());
    ASSERT_EQ(previews.size(), 1u);
    SMem jpeg;
    ASSERT_TRUE(jpeg.LoadFile(platform::ToInternalPath(previews[0].c_str()).c_str()));
    SImage preview;
    ASSERT_TRUE(preview.LoadFromMemory(jpeg.GetBuffer(), jpeg.GetSize()));
    ASSERT_EQ(preview.width, SImage::kThumbnailWidth);
    ASSERT_EQ(preview.height, SImage::kThumbnailHeight);
    const uint8_t* middle = preview.pixels.get() +
                            size_t(preview.height / 2) * size_t(preview.stride) +
                            size_t(preview.width / 2) * 4;
    constexpr int kJpegError = 8;
    EXPECT_NEAR(middle[0], 255, kJpegError);
    EXPECT_NEAR(middle[1], 0, kJpegError);
    EXPECT_NEAR(middle[2], 0, kJpegError);
    EXPECT_FALSE(m_app->GetSceneRenderer(PPageScene::kThumbnailInstance)->IsOpen());
    EXPECT_STREQ(Asset()->ToText(0).GetText(), before.GetText());
}

// The clock animates the scene's items while its page is current.
TEST_F(PPageSceneTest, TheClockAnimatesTheScenePage) {
    ASSERT_TRUE(m_app->OpenAsset(kScene, nullptr, nullptr, false));
    PGuiScene* view = page->GetView();
    auto* item = new PSceneModel::_PItem(view, "O", nullptr, PSceneModel::kKindStill);
    view->items.Add(item);
    item->animFrame = 0;
    item->animFps = 10;
    item->animFrameCount = 5;
    m_app->SelectPage(PPage::kScenePage);
    ASSERT_EQ(m_app->currentPage, PPage::kScenePage);
    m_app->StepClock(m_app->clockTick + 100);
    EXPECT_EQ(item->animFrame, 1);
    m_app->SelectPage(PPage::kRolePage);
    m_app->StepClock(m_app->clockTick + 100);
    EXPECT_EQ(item->animFrame, 1);
}

namespace {
// The scene page with the colour box that a palette row opens.
using PPageScenePaletteTest = BoxTestOn<PPageSceneTest>;
constexpr uint32_t kDefaultBlue = 0xFF8000;
constexpr uint32_t kNewBlue = 0x5A28C8;
constexpr const char* kNewBlueHex = "C8285A"; // red first
} // namespace

// A label is drawn in its named colour as the project's palette holds it now: the
// colour edited on the project page's Palette tab (its row double-clicked, the hex
// typed into the colour box, OK) shows on the scene page at the next paint.
TEST_F(PPageScenePaletteTest, ALabelIsDrawnInThePalettesColour) {
    Asset()->GetObj("scene")->SetInt("zoom", 100);
    SJsonObj* label = Asset()->GetArray("labels")->AddObj(-1);
    ASSERT_TRUE(label->Parse(R"({"name":"SIGN","id":9,"x":20,"y":20,"width":600,"height":200,)"
                             R"("size":120,"color":"Blue","text":{"en":"MMM"}})",
                             nullptr));
    m_app->Show(true);
    OpenByClicks(PPage::kScenePage, kScene);
    const auto painted = [&](const char* picture) {
        m_app->Paint();
        const auto image = ReadAll(m_app->gpu);
        SavePicture(*image, picture);
        std::set<uint32_t> colours;
        const REC2& rect = page->GetView()->cell->rect;
        for (int y = rect.y; y < rect.y + rect.h && y < image->height; y++)
            for (int x = rect.x; x < rect.x + rect.w && x < image->width; x++)
                colours.insert(PixelAt(*image, x, y) & 0xFFFFFF);
        return colours;
    };
    std::set<uint32_t> colours = painted("SceneLabelDefaultBlue");
    EXPECT_EQ(colours.count(kDefaultBlue), 1u);
    EXPECT_EQ(colours.count(kNewBlue), 0u);

    OpenByClicks(PPage::kProjectPage, nullptr);
    PPageProject* project = m_app->GetPageProject();
    ASSERT_NE(project, nullptr);
    m_app->Redraw(/*force=*/true);
    const REC2& tab = project->tab->tabRects[size_t(PPageProject::kPaletteTab)];
    ClickAt({project->tab->cell->rect.x + tab.x + tab.w / 2,
             project->tab->cell->rect.y + tab.y + tab.h / 2});
    ASSERT_EQ(StackIndex(PPageProject::kTabPagesCell), PPageProject::kPaletteTab);
    const VEC2 blue = ValuePoint(project->palette, "Blue");
    EXPECT_TRUE(PressOpeningBox([&] { PushClicks(*m_app, blue, /*clicks=*/2); }, {m_app->handle},
                                [this](SGui&) {
                                    SGuiBox& box = FocusedBox();
                                    PushClicks(box, ValuePoint(box.propertyControl, "hex"), 2);
                                    DispatchWaiting();
                                    PressKey(SDLK_a, {SDLK_LCTRL});
                                    PushText(kNewBlueHex);
                                    DispatchWaiting();
                                    PressKey(SDLK_RETURN);
                                    PushClicks(box, Middle(box.okControl));
                                    DispatchWaiting();
                                }))
        << "the colour box took the keyboard";
    ClickControl(Control(PApp::kTabIds[PPage::kScenePage]));
    colours = painted("SceneLabelPaletteBlue");
    EXPECT_EQ(colours.count(kNewBlue), 1u);
    EXPECT_EQ(colours.count(kDefaultBlue), 0u);
}

namespace {

// Exposes the stand-in clipboard's script to a fixture of the application.
struct ClipboardScript : StandInClipboard {
    using StandInClipboard::kScript;
};

// The scene open, with stand-ins for the file dialog (answering answer.txt) and
// the clipboard.
class PPageSceneImportTest : public PPageSceneTest {
protected:
    void SetUp() override {
        PPageSceneTest::SetUp();
        m_display.emplace("DISPLAY", ":97");
        MakeFile("zenity.sh",
                 "#!/bin/sh\n" + RecordDialogArguments(m_os) + "cat '" + Os("answer.txt") + "'\n");
        MakeFile("xclip.sh", "#!/bin/sh\ndir='" + m_os + "'\n" + ClipboardScript::kScript);
        chmod(Os("zenity.sh").c_str(), 0755);
        chmod(Os("xclip.sh").c_str(), 0755);
        platform::SetDialogProgram(Path("zenity.sh").c_str());
        platform::SetClipboardProgram(Path("xclip.sh").c_str());
        ASSERT_TRUE(m_app->OpenAsset(kScene, nullptr, nullptr, false));
        layerFolder = m_app->GetProject().GetAssetLayerFolder(kScene);
        m_app->SetModified(false);
    }
    void TearDown() override {
        chmod(platform::ToOsPath(layerFolder.GetText()).c_str(), 0755);
        platform::SetClipboardProgram(nullptr);
        platform::SetDialogProgram(nullptr);
        m_display.reset();
        PPageSceneTest::TearDown();
    }
    // A picture of the size in the tree, as JPEG or PNG, which the dialog answers.
    void ChoosePicture(const std::string& name, int w, int h, bool jpeg) {
        SImage image;
        ASSERT_TRUE(image.Create(w, h, SImage::kKindOpaque));
        SMem bytes;
        ASSERT_TRUE(jpeg ? image.SaveJpeg(&bytes, nullptr) : image.SavePng(&bytes, nullptr, false));
        ASSERT_TRUE(bytes.SaveFile(Path(name).c_str()));
        MakeFile("answer.txt", Os(name) + "\n");
    }
    std::string ReadLayerFile(const char* name) {
        SMem file;
        if (!file.LoadFile((layerFolder + name).GetText())) return {};
        return std::string(reinterpret_cast<const char*>(file.GetBuffer()), size_t(file.GetSize()));
    }
    void LockLayerFolder() { chmod(platform::ToOsPath(layerFolder.GetText()).c_str(), 0555); }

    SString layerFolder;
    std::optional<ScopedEnvironment> m_display;
};

} // namespace

// A JPEG becomes BACK.png. A write that fails, in a read-only folder even for
// root, keeps the old picture and marks nothing, from a file or the clipboard.
TEST_F(PPageSceneImportTest, BackgroundImportsWriteWholeOrNotAtAll) {
    ChoosePicture("pick.jpg", 640, 200, /*jpeg=*/true);
    page->ImportBackImage(/*fromClipboard=*/false);
    const std::string written = ReadLayerFile("BACK.png");
    EXPECT_EQ(written.substr(1, 3), "PNG");
    EXPECT_EQ(page->GetView()->sceneWidth, 640);
    EXPECT_TRUE(m_app->IsModified());

    m_app->SetModified(false);
    ChoosePicture("second.png", 320, 100, /*jpeg=*/false);
    SImage copied;
    ASSERT_TRUE(copied.Create(100, 50, SImage::kKindOpaque));
    ASSERT_TRUE(SClipboard().SetImage(&copied));
    LockLayerFolder();
    {
        WritesFail refused;
        page->ImportBackImage(/*fromClipboard=*/false);
        platform::PostMessage(m_app->handle, WM_KEYDOWN, WPARAM(VK_RETURN), 0);
        page->ImportBackImage(/*fromClipboard=*/true);
    }
    EXPECT_EQ(ReadLayerFile("BACK.png"), written);
    EXPECT_EQ(page->GetView()->sceneWidth, 640);
    EXPECT_FALSE(m_app->IsModified());

    chmod(platform::ToOsPath(layerFolder.GetText()).c_str(), 0755);
    platform::PostMessage(m_app->handle, WM_KEYDOWN, WPARAM(VK_RETURN), 0);
    page->ImportBackImage(/*fromClipboard=*/true);
    EXPECT_EQ(page->GetView()->sceneWidth, 100);
    EXPECT_TRUE(m_app->IsModified());
}

// Text on the clipboard asks nothing; a cancelled dialog changes nothing.
TEST_F(PPageSceneImportTest, NothingToImportChangesNothing) {
    ASSERT_TRUE(SClipboard().SetText("not a picture"));
    page->ImportDepthImage(/*fromClipboard=*/true);
    MakeFile("answer.txt", "");
    page->ImportDepthImage(/*fromClipboard=*/false);
    page->ImportLayerImage(2);
    EXPECT_EQ(ReadLayerFile("DEPTH.png"), "");
    EXPECT_EQ(ReadLayerFile("MC.png"), "");
    EXPECT_FALSE(m_app->IsModified());
}

// Importing a layer shows it even when it was hidden; toggling hides it in the
// editor only; removing it greys its icon.
TEST_F(PPageSceneImportTest, LayersImportToggleAndRemove) {
    SJsonObj* layers = Asset()->GetObj("scene")->GetObj("layers");
    layers->GetObj("FC")->SetBool("hiddenEditor", true);
    constexpr int kFarC = 7;
    constexpr int kMaskB = 1;
    for (int part : {kFarC, kMaskB}) {
        ChoosePicture("layer.png", 800, 300, /*jpeg=*/false);
        page->ImportLayerImage(part);
    }
    bool hasImage = false;
    bool shown = false;
    page->GetLayerState(kFarC, hasImage, shown);
    EXPECT_TRUE(hasImage && shown);
    EXPECT_FALSE(layers->GetObj("FC")->GetBool("hiddenEditor"));
    EXPECT_TRUE(page->GetView()->HasFarLayerImage(2));

    page->ToggleLayerHidden(kFarC, /*shown=*/false);
    page->GetLayerState(kFarC, hasImage, shown);
    EXPECT_TRUE(hasImage && !shown);
    EXPECT_TRUE(layers->GetObj("FC")->GetBool("hiddenEditor"));
    EXPECT_FALSE(page->GetView()->layerVisible[6][PSceneModel::kShownInEditor]);
    page->ToggleBackHidden(/*shown=*/false);
    EXPECT_TRUE(Asset()->GetObj("scene")->GetBool("backHiddenEditor"));
    EXPECT_FALSE(page->GetView()->backVisibleInEditor);

    platform::PostMessage(m_app->handle, WM_KEYDOWN, WPARAM(VK_RETURN), 0);
    page->RemoveLayerImage(kMaskB);
    page->GetLayerState(kMaskB, hasImage, shown);
    EXPECT_FALSE(hasImage);
    EXPECT_EQ(ReadLayerFile("MB.png"), "");
    EXPECT_FALSE(page->GetView()->HasMaskLayerImage(1));
    EXPECT_TRUE(m_app->IsModified());
}

// A left click on a layer icon without a picture imports one, on one with a
// picture shows or hides it; the background's imports one when there is none.
TEST_F(PPageSceneImportTest, LayerIconClicksImportOrToggle) {
    constexpr int kFarC = 7;
    auto click = [this](int part) {
        page->OnNotify(page->layerPanel, SGuiList::kNotifyPart, 0, LPARAM(part), nullptr);
    };
    ChoosePicture("layer.png", 800, 300, /*jpeg=*/false);
    click(kFarC);
    bool hasImage = false;
    bool shown = false;
    page->GetLayerState(kFarC, hasImage, shown);
    EXPECT_TRUE(hasImage && shown);
    EXPECT_TRUE(page->GetView()->HasFarLayerImage(2));
    for (bool expected : {false, true}) {
        click(kFarC);
        page->GetLayerState(kFarC, hasImage, shown);
        EXPECT_TRUE(hasImage);
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(Asset()->GetObj("scene")->GetObj("layers")->GetObj("FC")->GetBool("hiddenEditor"),
                  !expected);
    }
    click(PPageScene::kBackPart);
    EXPECT_TRUE(Asset()->GetObj("scene")->GetBool("backHiddenEditor"));
    ASSERT_TRUE(std::filesystem::remove(platform::ToOsPath((layerFolder + "BACK.png").GetText())));
    page->ReloadImages(nullptr);
    ChoosePicture("back.png", 320, 100, /*jpeg=*/false);
    click(PPageScene::kBackPart);
    EXPECT_EQ(page->GetView()->sceneWidth, 320);
}

// The file dialog of each import says what it imports.
TEST_F(PPageSceneImportTest, EachImportTitlesItsFileDialog) {
    MakeFile("answer.txt", "");
    const struct {
        const char* title;
        std::function<void()> import;
    } imports[] = {
        {"Import BACK picture", [this] { page->ImportBackImage(/*fromClipboard=*/false); }},
        {"Import DEPTH picture", [this] { page->ImportDepthImage(/*fromClipboard=*/false); }},
        {"Import MC picture", [this] { page->ImportLayerImage(2); }},
        {"Import FC picture", [this] { page->ImportLayerImage(7); }},
        {"Add stills",
         [this] { page->GetView()->OnCommand(nullptr, PGuiScene::kCommandAddStills, 0); }},
    };
    for (const auto& import : imports) {
        SCOPED_TRACE(import.title);
        std::filesystem::remove(Os("args.txt"));
        import.import();
        EXPECT_EQ(DialogTitleOf(ReadFile("args.txt")), import.title);
    }
}

// Stills come from PNG files the author picks: Insert in still editing and
// "Add stills" from another mode add them, "Replace still" gives one another
// picture, and a cancelled choice changes nothing.
TEST_F(PPageSceneImportTest, StillsComeFromChosenFiles) {
    PGuiScene* view = page->GetView();
    auto stills = [this] { return Asset()->GetArray("stills")->GetCount(); };
    const int before = stills();
    for (const char* name : {"a.png", "b.png"})
        WritePicture(SString(Path(name).c_str()), 40, 30, 0x2040A0);
    MakeFile("answer.txt", Os("a.png") + "\n" + Os("b.png") + "\n");
    view->EnterStillEditing();
    view->OnKeyDown(VK_INSERT);
    EXPECT_EQ(stills(), before + 2);
    EXPECT_TRUE(m_app->IsModified());
    view->EnterSceneEditing();
    MakeFile("answer.txt", Os("a.png") + "\n");
    view->OnCommand(nullptr, PGuiScene::kCommandAddStills, 0);
    EXPECT_EQ(view->editMode, PSceneModel::kModeStill);
    EXPECT_EQ(stills(), before + 3);
    PSceneModel::_PItem* still = view->focusItem;
    ASSERT_NE(still, nullptr);
    ASSERT_EQ(still->kind, PSceneModel::kKindStill);
    WritePicture(SString(Path("wide.png").c_str()), 64, 48, 0x2040A0);
    MakeFile("answer.txt", Os("wide.png") + "\n");
    view->OnCommand(nullptr, PGuiScene::kCommandReplaceStill, 0);
    EXPECT_EQ(still->width, 64);
    EXPECT_EQ(DialogTitleOf(ReadFile("args.txt")), "Replace still");
    MakeFile("answer.txt", "");
    m_app->SetModified(false);
    view->OnKeyDown(VK_INSERT);
    EXPECT_EQ(page->ReplaceStill(still), false);
    EXPECT_EQ(stills(), before + 3);
    EXPECT_FALSE(m_app->IsModified());
}

// Effect previews of a scene open it on the hidden effect page, not the shown
// one, and draw it through that page's chain.
TEST_F(PPageSceneTest, EffectPreviewsDrawScenesOnTheEffectPage) {
    PSceneRenderer* renderer = PSceneRenderer::Get();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->FindScene(kScene), Asset());
    EXPECT_EQ(renderer->FindScene("O_HERO"), nullptr);
    SJsonObj copy(*Asset());
    ASSERT_TRUE(renderer->LoadScene(kScene, &copy));
    PPageScene* hidden = m_app->GetSceneRenderer(PPageScene::kEffectInstance);
    ASSERT_NE(hidden, nullptr);
    EXPECT_TRUE(hidden->IsOpen());
    EXPECT_FALSE(page->IsOpen());
    EXPECT_NE(renderer->GetEffectChain(), nullptr);
    EXPECT_EQ(renderer->GetEffectChain(), hidden->sceneChain);
    EXPECT_NE(renderer->GetEffectChain(), page->sceneChain);
    SImage image;
    ASSERT_TRUE(renderer->RenderImage(&image));
    EXPECT_EQ(image.width, 800);
    EXPECT_EQ(image.height, 300);
    renderer->CloseScene();
    EXPECT_FALSE(hidden->IsOpen());
    EXPECT_FALSE(renderer->RenderImage(&image));
}

namespace {
// The scene with a 12 x 8 still of id 5, whose PNG the fixture keeps.
class PPageSceneCloneTest : public BoxTestOn<PPageSceneTest> {
protected:
    void SetUp() override {
        BoxTestOn<PPageSceneTest>::SetUp();
        m_driver.onWatchdog = [this] { EndWaitingQuestion(); };
    }
    void AddStill() {
        SImage still;
        ASSERT_TRUE(still.Create(12, 8, SImage::kKindOpaque));
        ASSERT_TRUE(still.SavePng(&png, nullptr, false));
        const SString stillFolder = m_app->GetProject().GetAssetStillFolder(kScene, true);
        ASSERT_TRUE(png.SaveFile((stillFolder + "5.png").GetText()));
        ASSERT_TRUE(Asset()->GetArray("stills")->Parse(
            R"([{"id": 5, "x": 200, "y": 100, "width": 12, "height": 8}])", nullptr));
    }
    // The middle of the still in the main window.
    VEC2 StillOnScreen(const PSceneModel::_PItem& still) const {
        const REC2 shown =
            page->GetView()->SceneToViewRect({still.x, still.y, still.width, still.height});
        const REC2& rect = page->GetView()->cell->rect;
        return {m_app->contentOrigin.x + rect.x + shown.x + shown.w / 2,
                m_app->contentOrigin.y + rect.y + shown.y + shown.h / 2};
    }
    // A press and release of the button at a point of the main window, the
    // release pushed once the view's loop took the press.
    void ClickView(VEC2 at, uint8_t button) {
        HWND window = m_app->handle;
        const uint32_t time = m_pressClock += kPressGap;
        LoopInput::Run(
            [&] {
                PushMotion(window, at.x, at.y);
                PushButton(window, button, true, at.x, at.y, time);
            },
            {[window, at, button, time] {
                PushButton(window, button, false, at.x, at.y, time + 1);
            }});
    }
    // The open scene's still, or null.
    const PSceneModel::_PItem* FindStill() const {
        const PSceneModel::_PItem* item = nullptr;
        for (int i = 0; i < page->GetView()->items.GetCount(); i++)
            if (page->GetView()->items[i]->kind == PSceneModel::kKindStill)
                item = page->GetView()->items[i];
        return item;
    }

    SMem png;
};
} // namespace

// A still becomes the first frame of a new object the author names; the object
// page, which opened the new object, shows it once the update ends. Cancelled,
// nothing is made.
TEST_F(PPageSceneCloneTest, AStillIsClonedAsANewObject) {
    AddStill();
    ASSERT_TRUE(m_app->OpenAsset(kScene, nullptr, nullptr, false));
    const PSceneModel::_PItem* item = FindStill();
    ASSERT_NE(item, nullptr);
    struct CASE {
        SDL_Keycode key;
        bool made;
    };
    for (const CASE& c : {CASE{SDLK_ESCAPE, false}, CASE{SDLK_RETURN, true}}) {
        SCOPED_TRACE(c.made);
        DuringRun([&c](SGui&) {
            PushText("_TREE");
            PushPress(c.key);
        });
        EXPECT_EQ(page->CloneStillAsObject(item), c.made);
        ASSERT_TRUE(WaitForIdleBusy(kCloneUpdateLimit));
        const SString frame =
            m_app->GetProject().GetAssetAnimFolder("O_TREE") + "STOP\\RIGHT_000.png";
        SMem copied;
        EXPECT_EQ(copied.LoadFile(frame.GetText()), c.made);
        EXPECT_EQ(m_app->GetProject().FindObject("O_TREE") != nullptr, c.made);
        if (!c.made) continue;
        EXPECT_EQ(copied.GetSize(), png.GetSize());
        EXPECT_EQ(PictureSize(frame), (std::pair<int, int>{12, 8}));
        PPageObject* objects = m_app->GetPageObject();
        ASSERT_NE(objects, nullptr);
        EXPECT_STREQ(objects->openName.GetText(), "O_TREE");
        SJsonArray* anims = m_app->GetProject().FindObject("O_TREE")->GetArray("anims");
        ASSERT_NE(anims, nullptr);
        EXPECT_NE(anims->FindObj("name", "STOP"), nullptr);
    }
}

// A clone ends with the open timeline's shot pictures rendered again: the scene
// opened from its navigator, the timeline's row clicked, still editing turned on
// with the scene panel's icon, the still clicked and its menu's "Clone as object"
// chosen, the name typed into the box and Enter.
TEST_F(PPageSceneCloneTest, CloningRendersTheShotsAgain) {
    AddStill();
    ASSERT_TRUE(Asset()->GetArray("shots")->Parse(
        R"([{"name": "WIDE", "id": 6, "x": 400, "y": 150, "width": 400}])", nullptr));
    ASSERT_TRUE(
        Asset()
            ->GetArray("timelines")
            ->Parse(R"([{"id": 7, "name": "A", "shots": [{"id": 6, "time": 0, "duration": 30}]}])",
                    nullptr));
    Asset()->GetObj("scene")->SetInt("nextID", 10);
    Asset()->GetObj("scene")->SetInt("zoom", 100);
    m_app->Show(true);
    OpenByClicks(PPage::kScenePage, kScene);
    ASSERT_TRUE(page->IsOpen());
    ClickRow(page->timelineNames, "A");
    PGuiTimeline* timeline = page->timeline;
    ASSERT_TRUE(timeline->IsOpen());
    ASSERT_TRUE(timeline->HasShotImage(6));
    // A picture no render gives: what a stale one would show.
    SImage& shot = *timeline->shotImages[6];
    constexpr uint32_t kStain = 0xFF00FF00;
    for (int y = 0; y < shot.height; y++)
        for (int x = 0; x < shot.width; x++)
            SetPixel(shot, x, y, kStain);
    const VEC2 icon = PartPoint(page->scenePanel, PPageScene::kStillPart);
    ClickAt({page->scenePanel->cell->rect.x + icon.x, page->scenePanel->cell->rect.y + icon.y});
    PGuiScene* view = page->GetView();
    ASSERT_EQ(view->editMode, PSceneModel::kModeStill);
    const PSceneModel::_PItem* item = FindStill();
    ASSERT_NE(item, nullptr);
    const VEC2 still = StillOnScreen(*item);
    ClickView(still, SDL_BUTTON_LEFT);
    ClickView(still, SDL_BUTTON_RIGHT);
    SGuiMenu* menu = view->GetMainMenu();
    ASSERT_TRUE(menu && menu->IsOpen());
    HWND popup = menu->GetPopupWindow()->handle;
    EXPECT_TRUE(LoopInput::Answer([&] { PushEntryClick(menu, PGuiScene::kCommandCloneStill); },
                                  {m_app->handle, popup},
                                  [] {
                                      PushText("_TREE");
                                      PushPress(SDLK_RETURN);
                                  }))
        << "the name box took the keyboard";
    ASSERT_TRUE(WaitForIdleBusy(kCloneUpdateLimit));
    EXPECT_NE(m_app->GetProject().FindObject("O_TREE"), nullptr);
    const SImage& again = *timeline->shotImages[6];
    EXPECT_NE(PixelAt(again, again.width / 2, again.height / 2), kStain);
}
