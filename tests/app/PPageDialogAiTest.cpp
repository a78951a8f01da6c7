#include <chrono>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "common/ScopedEnvironment.h"
#include "common/TestPaths.h"
#include "core/formats/SJsonObj.h"
#include "dialog/BoxTexts.h"
#include "graphics/Pictures.h"
#include "gui/controls/SGuiButton.h"
#include "gui/controls/SGuiThumbnail.h"
#include "gui/core/SAPPSTATE.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListCol.h"
#include "gui/list/SGuiListHitResult.h"
#include "gui/list/SGuiListItem.h"
#include "gui/list/SGuiListSub.h"
#include "project/Preferences.h"
#include "shell/PBusy.h"
#include "tests/app/DialogPageTest.h"

namespace {

constexpr auto kAiTaskLimit = std::chrono::seconds(20);

// The AI panel of the program's dialog page, its requests run by the busy page.
class DialogAiTest : public DialogPageTest {
protected:
    void SetUp() override {
        DialogPageTest::SetUp();
        SetScrambledSetting("openai_key", "sk-test");
        Open();
    }
    void ChooseMode(int mode) {
        const auto& items = page->aiModes->items;
        ASSERT_LT(size_t(mode), items.size());
        page->aiModes->SelectItem(items[size_t(mode)]->id, /*byUser=*/true, /*notify=*/true);
        DispatchWaiting();
    }
    void SetAiValue(const char* key, const char* value) {
        const ID column = page->aiProperties->columns[1]->id;
        const ID row = page->aiProperties->FindItemByKey(key, column, SGuiList::kRoot, true, true);
        ASSERT_NE(row, SGuiList::kNone) << key;
        page->aiProperties->SetSubText(row, value, column);
    }
    // Apply pressed, the request run to its end.
    void Apply() {
        page->aiApply->Notify(SGuiButton::kNotifyClicked, 0, 0, nullptr);
        DispatchWaiting();
        ASSERT_TRUE(WaitForIdleBusy(kAiTaskLimit));
        DispatchWaiting();
    }
    void SelectBoxes(std::vector<int> ids) {
        view->GetTree().ClearSelection();
        for (int id : ids)
            view->GetTree().ToggleSelect(Box(id));
    }
    std::string Proposal(int id) {
        BOX_TEXTS texts;
        GetBoxTexts(Box(id), SString("en"), texts);
        return texts.proposal.GetText();
    }
};

} // namespace

TEST_F(DialogAiTest, TheModesOfferTheirSettingsAndApplyWaitsForOne) {
    ASSERT_EQ(page->aiModes->items.size(), 3u);
    EXPECT_STREQ(page->aiModes->items[1]->title.GetText(), "Spelling, grammar and syntax");
    EXPECT_STREQ(page->aiModes->items[2]->hint.GetText(), "Style");
    EXPECT_FALSE(page->aiApply->enabled);
    ChooseMode(PPageDialog::kAiStyle);
    EXPECT_TRUE(page->aiApply->enabled);
    EXPECT_STREQ(page->GetAiSetting("style").GetText(), "Literary");
    SetAiValue("style", "Old");
    ChooseMode(PPageDialog::kAiConversation);
    EXPECT_STREQ(page->GetAiSetting("style").GetText(), "");
    EXPECT_STREQ(page->GetAiSetting("name1").GetText(), "");
    ChooseMode(PPageDialog::kAiStyle);
    EXPECT_STREQ(page->GetAiSetting("style").GetText(), "Literary");
    ChooseMode(PPageDialog::kAiCorrection);
    EXPECT_TRUE(page->aiApply->enabled);
    EXPECT_STREQ(page->GetAiSetting("style").GetText(), "");
}

TEST_F(DialogAiTest, StyleProposalsAreShownValidatedAndNotSaved) {
    app->replies = {{"Hello there.", "Greetings."}, {"The end.", "Fin."}};
    SelectBoxes({1, 7});
    ChooseMode(PPageDialog::kAiStyle);
    Apply();
    EXPECT_EQ(app->asked,
              (std::vector<std::string>{
                  "Without excessively modifying the length of the text, no inclusive writing, "
                  "rewrite it in a literary style in English. | Hello there.",
                  "Without excessively modifying the length of the text, no inclusive writing, "
                  "rewrite it in a literary style in English. | The end."}));
    EXPECT_EQ(Proposal(1), "Greetings.");
    EXPECT_EQ(Proposal(7), "Fin.");
    EXPECT_TRUE(m_app->IsModified());
    page->RunTool(PPageDialog::kToolsAiId, 0);
    EXPECT_STREQ(Box(1)->GetObj("text")->GetString("en").GetText(), "Greetings.");
    EXPECT_STREQ(Box(7)->GetObj("text")->GetString("en").GetText(), "Fin.");
    ASSERT_TRUE(m_app->SaveProject());
    EXPECT_EQ(ReadFile("Talk/Talk.varnok").find("aiText"), std::string::npos);
}

// The same request through the program's own client and a stand-in plug-in in the
// program's folder, which answers every question with one sentence.
TEST_F(DialogAiTest, StyleThroughThePluginProposesAndValidates) {
    constexpr mode_t kPluginMode = 0755;
    MakeFolder("program");
    struct FOLDER_KEPT {
        ~FOLDER_KEPT() { AppState->applicationFolder = saved; }
        SString saved = AppState->applicationFolder;
    } kept;
    AppState->applicationFolder = Path("program\\").c_str();
    std::filesystem::copy_file(TestLibraryPath("libvarnok_test_ai.so"), Os("program/ai.so"));
    chmod(Os("program/ai.so").c_str(), kPluginMode);
    ScopedEnvironment reply("VARNOK_TEST_AI_REPLY", "Greetings.");
    ScopedEnvironment log("VARNOK_TEST_AI_LOG", Os("calls.txt").c_str());
    app->usePlugin = true;
    SelectBoxes({1, 7});
    ChooseMode(PPageDialog::kAiStyle);
    Apply();
    EXPECT_EQ(Proposal(1), "Greetings.");
    EXPECT_EQ(Proposal(7), "Greetings.");
    const std::string calls = ReadFile("calls.txt");
    EXPECT_NE(calls.find("key sk-test"), std::string::npos) << calls;
    page->RunTool(PPageDialog::kToolsAiId, 0);
    EXPECT_STREQ(Box(7)->GetObj("text")->GetString("en").GetText(), "Greetings.");
    ASSERT_TRUE(m_app->SaveProject());
    EXPECT_EQ(ReadFile("Talk/Talk.varnok").find("aiText"), std::string::npos);
}

TEST_F(DialogAiTest, ASimplifiedChineseTextIsSentInItsLanguage) {
    Box(5)->GetObj("text")->SetString("cn", "~94A5");
    ChooseLanguage(page->language, 1);
    app->replies = {{"~94A5", "OK"}};
    SelectBoxes({5, 7});
    ChooseMode(PPageDialog::kAiCorrection);
    Apply();
    EXPECT_EQ(app->asked, std::vector<std::string>{
                              "Correct spelling, grammar and syntax in Simplified Chinese. Reply "
                              "OK if the text is correct. | ~94A5"});
    // The only reply was "OK": nothing proposed, and the author is told.
    EXPECT_EQ(app->log, std::vector<std::string>{"message The request could not be completed"});
}

TEST_F(DialogAiTest, AConversationBecomesSentencesOfTheTwoSpeakers) {
    app->replies = {{"", "P1: Hi (P2).\nP2: Hello."}};
    SelectBoxes({7});
    ChooseMode(PPageDialog::kAiConversation);
    SetAiValue("name1", "P_HERO");
    SetAiValue("name2", "O_KEY");
    Apply();
    ASSERT_EQ(app->asked.size(), 1u);
    EXPECT_EQ(app->asked[0],
              "Write a movie dialog in English between 2 characters (P1) and (P2). | ");
    ASSERT_NE(Box(9), nullptr);
    ASSERT_NE(Box(10), nullptr);
    EXPECT_STREQ(Box(9)->GetString("speaker").GetText(), "P_HERO");
    EXPECT_STREQ(Box(9)->GetObj("text")->GetString("en").GetText(), "Hi [O_KEY].");
    EXPECT_STREQ(Box(10)->GetString("speaker").GetText(), "O_KEY");
    EXPECT_EQ(view->GetMainBox(), Box(9));
    EXPECT_EQ(view->GetTree().GetSelection().size(), 2u);
    EXPECT_STREQ(EditorText(page->sentence).GetText(), "Hi [O_KEY].");
}

TEST_F(DialogAiTest, WithoutAKeyOrANameNothingIsAsked) {
    SelectBoxes({7});
    ChooseMode(PPageDialog::kAiConversation);
    SetAiValue("name1", "P_HERO");
    page->aiApply->Notify(SGuiButton::kNotifyClicked, 0, 0, nullptr);
    EXPECT_EQ(m_app->GetBusy().GetTask(), PBusy::kIdle);
    SetSetting("openai_key", "", /*compressed=*/false);
    page->aiApply->Notify(SGuiButton::kNotifyClicked, 0, 0, nullptr);
    EXPECT_EQ(app->log,
              std::vector<std::string>{"message Please enter your OpenAI key in preferences"});
    EXPECT_TRUE(app->asked.empty());
}

// "Conversation" has more settings than the panel shows at once: the sheet has a
// scroll bar, and a click at the bottom of its track brings the last row into view.
TEST_F(DialogAiTest, TheScrollBarBringsEverySettingRowIntoView) {
    constexpr int kFromEdge = 2;
    m_app->Show(true);
    ChooseMode(PPageDialog::kAiConversation);
    SGuiList& sheet = *page->aiProperties;
    const SArray<ID> rows = sheet.GetAllItems();
    ASSERT_EQ(rows.GetCount(), 12);
    const REC2 place = sheet.cell->rect;
    m_app->Paint();
    // Whether the sheet painted the row, read from its last paint.
    auto shown = [&](ID row) {
        for (int y = 0; y < place.h; y++) {
            SGuiListHitResult hit;
            sheet.HitTest(&hit, place.w / 2, y);
            if (hit.GetRow() && hit.GetRow()->id == row) return true;
        }
        return false;
    };
    const ID last = rows[rows.GetCount() - 1];
    ASSERT_FALSE(shown(last));
    ClickAt({place.x + place.w - kFromEdge, place.y + place.h - kFromEdge});
    m_app->Paint();
    SavePicture(*ReadAll(m_app->gpu), "ai-settings-scrolled");
    EXPECT_TRUE(shown(last));
}
