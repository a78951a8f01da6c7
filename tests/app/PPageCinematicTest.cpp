#include "editors/cinematic/PPageCinematic.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "common/ImagePixels.h"
#include "core/disk/SDisk.h"
#include "core/formats/SJsonObj.h"
#include "graphics/SVideo.h"
#include "gui/controls/SGuiSlider.h"
#include "gui/list/SGuiCombo.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListSub.h"
#include "platform/FileSystem.h"
#include "project/AssetNames.h"
#include "tests/app/AppTest.h"

namespace {

// The cinematic page's own stack: the background without a cinematic, the editor.
constexpr int kCinematicStackCell = 7;

// The cinematic page the program makes, on the program's own layout, with the new
// cinematic "C_INTRO" whose media folder holds the built-in video and sound.
class CinematicPageTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(Build());
        ASSERT_TRUE(OpenNewProject());
        ASSERT_TRUE(m_app->GetProject().CreateAsset("C_INTRO", true, nullptr, nullptr));
        ASSERT_TRUE(m_app->GetProject().CreateAsset("E_GLOW", true, nullptr, nullptr));
        m_asset = m_app->GetProject().FindAsset("C_INTRO");
        ASSERT_NE(m_asset, nullptr);
        m_page = m_app->GetPageCinematic();
        ASSERT_NE(m_page, nullptr);
        m_media = m_app->GetProject().GetAssetMediaFolder("C_INTRO").GetText();
        m_app->SetModified(false);
    }
    void TearDown() override {
        m_app->GetProject().CloseProject();
        AppTest::TearDown();
    }

    bool Open() { return m_app->OpenAsset("C_INTRO", nullptr, nullptr, /*force=*/true); }
    // The OS path of a file of the media folder.
    std::string MediaOs(const std::string& name) const {
        return platform::ToOsPath((m_media + name).c_str());
    }
    std::string Member(const char* kind, const char* id) {
        return m_asset->GetObj("cinematic")->GetObj(kind)->GetString(id).GetText();
    }
    SGuiListSub* Cell(const char* key) {
        const SArray<ID> rows = m_page->properties->GetAllItems();
        for (int i = 0; i < rows.GetCount(); i++)
            if (SGuiListSub* cell = m_page->properties->GetValueCell(rows[i]);
                cell && cell->key.Equals(key))
                return cell;
        return nullptr;
    }
    std::string Shown(const char* key) {
        SGuiListSub* cell = Cell(key);
        return cell ? cell->text.GetText() : "(none)";
    }
    void Edit(const char* key, const char* text) {
        SGuiListSub* cell = Cell(key);
        ASSERT_NE(cell, nullptr) << key;
        cell->text = text;
        m_page->OnNotify(m_page->properties, SGuiList::kNotifyValueChanged, WPARAM(cell), 0,
                         nullptr);
    }
    void MoveSlider(int value) {
        m_page->slider->SetValue(value);
        m_page->OnNotify(m_page->slider, SGuiSlider::kNotifyChanged, 0, 0, nullptr);
    }
    std::vector<uint8_t> FrameOf(const std::string& file, int index) {
        SImage frame;
        EXPECT_TRUE(SVideo().LoadFrame((m_media + file).c_str(), index, &frame));
        return PixelsOf(frame);
    }

    SJsonObj* m_asset = nullptr;
    PPageCinematic* m_page = nullptr;
    std::string m_media;
};

} // namespace

// A new cinematic: the rows of every project language, its entries repaired from
// the files named after the language, the first video shown at frame 0.
TEST_F(CinematicPageTest, OpeningRepairsTheEntriesAndShowsTheFirstVideo) {
    EXPECT_TRUE(m_app->IsCommandAvailable(PApp::kCommandNewAsset + kAssetCinematic));
    ASSERT_TRUE(Open());
    EXPECT_EQ(m_app->currentPage, PPage::kCinematicPage);
    EXPECT_EQ(StackIndex(kCinematicStackCell), 1) << "the editor shows";
    EXPECT_STREQ(TextOf(PPageCinematic::kLabelFileId).GetText(), "C_INTRO");
    EXPECT_EQ(Member("mp4", "en"), "ENGLISH.mp4");
    EXPECT_EQ(Member("ogg", "en"), "ENGLISH.ogg");
    EXPECT_EQ(m_asset->GetObj("cinematic")->GetObj("srt")->GetCount(), 0);
    EXPECT_TRUE(m_app->IsModified());
    std::string rows;
    const SArray<ID> all = m_page->properties->GetAllItems();
    for (int i = 0; i < all.GetCount(); i++)
        rows +=
            std::string(m_page->properties->GetSubText(all[i], SGuiList::kRoot).GetText()) + ",";
    EXPECT_EQ(rows, "General,Skip,Effect,English,Video,Audio,Sub-Title,");
    EXPECT_EQ(Shown("skip"), "Delay") << "true is no skip mode";
    EXPECT_EQ(Shown("English-mp4"), "ENGLISH.mp4");
    EXPECT_EQ(Shown("English-srt"), "");
    SString chosen;
    m_page->videoChooser->GetText(chosen);
    EXPECT_STREQ(chosen.GetText(), "ENGLISH.MP4");
    EXPECT_GT(m_page->slider->maximum, 5);
    EXPECT_EQ(m_page->slider->value, 0);
    EXPECT_NE(m_page->preview->image, nullptr);
    EXPECT_EQ(PixelsOf(m_page->previewFrame), FrameOf("ENGLISH.mp4", 0));
}

// The file may be named in small letters: the normal form finds it all the same,
// for the page's preview and for the thumbnail written at save time.
TEST_F(CinematicPageTest, ALowerCaseMediaFileIsFoundThroughItsNormalName) {
    ASSERT_EQ(std::rename(MediaOs("ENGLISH.mp4").c_str(), MediaOs("english.mp4").c_str()), 0);
    ASSERT_TRUE(Open());
    EXPECT_EQ(Member("mp4", "en"), "ENGLISH.mp4");
    EXPECT_GT(m_page->slider->maximum, 5);
    EXPECT_NE(m_page->preview->image, nullptr);
    const std::string thumbnail =
        m_app->GetProject().GetProjectTempFolder().GetText() + std::string("C_INTRO.png");
    std::remove(platform::ToOsPath(thumbnail.c_str()).c_str());
    m_page->Save();
    EXPECT_TRUE(SDisk().FileExists(thumbnail.c_str()));
}

// The slider reads forward from the last frame and back from the start; each
// position shows what LoadFrame reads there.
TEST_F(CinematicPageTest, TheSliderShowsTheFrameOfItsPosition) {
    ASSERT_TRUE(Open());
    for (int position : {5, 15, 3, 15}) {
        SCOPED_TRACE(position);
        MoveSlider(position);
        EXPECT_EQ(PixelsOf(m_page->previewFrame), FrameOf("ENGLISH.mp4", position));
    }
}

// A video that cannot be read: the slider runs from 0 to 0 and the picture stays.
TEST_F(CinematicPageTest, AnUnreadableVideoKeepsThePicture) {
    {
        std::ofstream bad(MediaOs("BAD.mp4"), std::ios::binary);
        bad << "not a video";
    }
    ASSERT_TRUE(Open());
    const std::vector<uint8_t> shown = PixelsOf(m_page->previewFrame);
    ASSERT_TRUE(m_page->videoChooser->SelectText("BAD.MP4"));
    EXPECT_EQ(m_page->slider->maximum, 0);
    EXPECT_EQ(m_page->slider->value, 0);
    EXPECT_EQ(PixelsOf(m_page->previewFrame), shown);
    MoveSlider(0);
    EXPECT_EQ(PixelsOf(m_page->previewFrame), shown);
}

TEST_F(CinematicPageTest, EditedRowsWriteTheDocument) {
    ASSERT_TRUE(Open());
    m_app->SetModified(false);
    Edit("skip", "Click");
    Edit("effect", "E_GLOW");
    Edit("English-ogg", "");
    EXPECT_EQ(Member("properties", "skip"), "Click");
    EXPECT_EQ(Member("properties", "effect"), "E_GLOW");
    EXPECT_EQ(Member("ogg", "en"), "");
    EXPECT_TRUE(m_app->IsModified());
    // Closing empties the page.
    m_app->CloseAllAssets();
    EXPECT_FALSE(m_page->IsOpen());
    EXPECT_EQ(m_page->properties->GetAllItems().GetCount(), 0);
    EXPECT_EQ(m_page->preview->image, nullptr);
    EXPECT_FALSE(m_page->video.IsOpen());
}
