#include <string>
#include <vector>

#include "common/ImagePixels.h"
#include "graphics/Pictures.h"
#include "gui/list/SGuiList.h"
#include "gui/text/SGuiText.h"
#include "tests/app/RecordingApp.h"
#include "tests/script/TwoBoxes.h"

namespace {

using Log = std::vector<std::string>;

// The main window over the project of tests/data/script/FindCode.varnok, whose
// texts hold "aa" in every kind of place, with two scenario boxes.
class FindTest : public RecordingAppTest {
protected:
    void SetUp() override {
        RecordingAppTest::SetUp();
        BindAssetPages();
        ASSERT_TRUE(Build());
        MakeFolder("Demo");
        MakeFile("Demo/Demo.varnok", ReadData(TestDataPath("script/FindCode.varnok")));
        ASSERT_TRUE(m_app->GetProject().OpenProject(Path("Demo\\Demo.varnok").c_str(), false));
        m_app->GetProject().SetScenarioScripts(&boxes);
        App().boxIds = {7, 9};
        App().log.clear();
    }
    void TearDown() override {
        m_app->GetProject().SetScenarioScripts(nullptr);
        RecordingAppTest::TearDown();
    }
    SGuiList& Results() const { return *static_cast<SGuiList*>(Control(PApp::kSearchListId)); }
    // Each row's first, box and script texts, joined by " | ".
    std::vector<std::string> Rows() const {
        SArray<ID> rows;
        Results().GetChildren(&rows, SGuiList::kRoot, /*recursive=*/false);
        std::vector<std::string> shown;
        for (int i = 0; i < rows.GetCount(); i++)
            shown.push_back(std::string(Results().GetSubText(rows[i], SGuiList::kFirst).GetText()) +
                            " | " + Results().GetSubText(rows[i], m_app->boxColumn).GetText() +
                            " | " + Results().GetSubText(rows[i], m_app->scriptColumn).GetText());
        return shown;
    }

    TwoBoxes boxes;
};

} // namespace

TEST_F(FindTest, HitsAreListedUnderTheirGroups) {
    m_app->FindCode("aa");
    EXPECT_STREQ(TextOf(PApp::kSearchInputId).GetText(), "aa");
    EXPECT_STREQ(TextOf(PApp::kSearchResultId).GetText(),
                 std::to_string(m_app->findCode.results.size()).c_str());
    const std::vector<std::string> rows = Rows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0], "General |  | ");
    EXPECT_EQ(rows[1], "Init |  | set aa 1");
    EXPECT_EQ(rows[2], "Init |  | say \"AAAA\"");
    EXPECT_EQ(rows[3], "Init |  | say \"AAAA\"");
    EXPECT_EQ(rows[4], "Boxes |  | ");
    EXPECT_EQ(rows[5], "#door | 7 | aa in");
    EXPECT_EQ(rows[6], "#hall | 9 | leave AA");
    EXPECT_EQ(rows[7], "Roles |  | ");
    const auto has = [&rows](const std::string& row) {
        return std::find(rows.begin(), rows.end(), row) != rows.end();
    };
    EXPECT_TRUE(has("Scenes |  | "));
    EXPECT_TRUE(has("S_YARD | O_KEY | AA hook"));
    EXPECT_TRUE(has("O_KEY | Avatar | aa face"));
    EXPECT_TRUE(has("D_TALK |  | walk aa     now"));
    EXPECT_EQ(StackIndex(PApp::kFindPanelCell), 0) << "the panel is expanded";

    // A refresh finds the same again; an empty text clears the list and shows "0".
    m_app->RefreshFindResults();
    EXPECT_EQ(Rows(), rows);
    m_app->FindCode("");
    EXPECT_EQ(Rows(), rows);
    m_app->searchText = "";
    m_app->RefreshFindResults();
    EXPECT_TRUE(Rows().empty());
    EXPECT_STREQ(TextOf(PApp::kSearchResultId).GetText(), "0");
}

TEST_F(FindTest, OneHitOpensAtOnce) {
    m_app->FindCode("leave");
    EXPECT_STREQ(TextOf(PApp::kSearchResultId).GetText(), "1");
    EXPECT_EQ(App().log, (Log{"select box 9", "expand script"}));

    App().log.clear();
    m_app->FindCode("FACE");
    EXPECT_EQ(App().log, (Log{"load O_KEY", "reload O_KEY", "find result"}));

    m_app->SelectPage(PPage::kRolePage);
    m_app->FindCode("aaaa");
    DispatchWaiting();
    EXPECT_EQ(m_app->currentPage, PPage::kProjectPage) << "the init script's page";
}

TEST_F(FindTest, ReservedAndUnknownRowsOpenNothing) {
    m_app->FindCode("aa");
    App().log.clear();
    m_app->OpenFindResult(ID{3});
    m_app->OpenFindResult(ID{100000});
    SArray<ID> rows;
    Results().GetChildren(&rows, SGuiList::kRoot, false);
    ASSERT_GT(rows.GetCount(), 0);
    m_app->OpenFindResult(rows[0]); // the "General" title
    EXPECT_EQ(App().log, Log{});
}

// Closing leaves nothing of the project on screen: no text in the find box, no hits,
// no count, and no status line, neither shown nor still on its way from a worker.
TEST_F(FindTest, ClosingTheProjectClearsTheHitsAndTheStatusLine) {
    for (const bool handedOver : {true, false}) {
        SCOPED_TRACE(handedOver ? "status shown" : "status on its way");
        if (!m_app->GetProject().IsProjectOpen()) {
            ASSERT_TRUE(m_app->GetProject().OpenProject(Path("Demo\\Demo.varnok").c_str(), false));
        }
        m_app->FindCode("aa");
        ASSERT_FALSE(Rows().empty());
        m_app->SetStatusText("4 assets fixed");
        if (handedOver) {
            DispatchWaiting();
            ASSERT_STREQ(TextOf(PApp::kStatusId).GetText(), "4 assets fixed");
        }
        m_app->GetProject().CloseProject();
        DispatchWaiting();
        EXPECT_TRUE(Rows().empty());
        EXPECT_STREQ(TextOf(PApp::kSearchInputId).GetText(), "");
        EXPECT_STREQ(TextOf(PApp::kSearchResultId).GetText(), "");
        EXPECT_STREQ(TextOf(PApp::kStatusId).GetText(), "");
    }
}

// The find box says what it is for while it is empty; the bar over the hits is a
// bold heading that takes no typing, not another field.
TEST_F(AppTest, TheFindBoxNamesItsPurposeWhileEmpty) {
    constexpr uint32_t kSearchLabelId = 451;
    ASSERT_TRUE(Build());
    m_app->Show(true);
    auto* input = dynamic_cast<SGuiText*>(Control(PApp::kSearchInputId));
    ASSERT_TRUE(input && input->cell);
    // The columns of the box that hold anything but its background.
    const auto inkColumns = [&](const char* text) {
        input->SetText(text);
        m_app->Paint();
        const auto image = ReadAll(m_app->gpu);
        const REC2& rect = input->cell->rect;
        const int left = m_app->contentOrigin.x + rect.x, top = m_app->contentOrigin.y + rect.y;
        const uint32_t background = PixelAt(*image, left + rect.w - 2, top + rect.h - 2);
        int columns = 0;
        for (int x = left; x < left + rect.w; x++)
            for (int y = top; y < top + rect.h; y++)
                if (PixelAt(*image, x, y) != background) {
                    columns++;
                    break;
                }
        return columns;
    };
    const int typed = inkColumns("a");
    EXPECT_GT(typed, 0);
    EXPECT_GT(inkColumns(""), 4 * typed) << "no \"Find in code\" in the empty box";
    SavePicture(*ReadAll(m_app->gpu), "editor-find-box");
    auto* label = dynamic_cast<SGuiText*>(Control(kSearchLabelId));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->option & SGuiText::kOptionBold);
    EXPECT_FALSE(label->IsEditor());
}
