#include "editors/dialog/PPageDialog.h"

#include <memory>
#include <string>
#include <vector>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/text/SStringArray.h"
#include "dialog/DialogBox.h"
#include "editors/dialog/PGuiDialog.h"
#include "gui/controls/SGuiButton.h"
#include "gui/controls/SGuiThumbnail.h"
#include "gui/core/SGui.h"
#include "gui/list/SGuiCombo.h"
#include "gui/list/SGuiList.h"
#include "gui/text/SGuiText.h"
#include "project/PProjectModel.h"
#include "tests/app/AppTest.h"
#include "tests/app/DialogPageTest.h"

TEST_F(DialogPageTest, ThePageIsBuiltWithItsTabAndCommand) {
    EXPECT_EQ(m_app->GetPageOfKind(PPage::kDialogPage), page);
    EXPECT_EQ(page->GetPageKind(), PPage::kDialogPage);
    auto* tab = dynamic_cast<SGuiButton*>(Control(PApp::kTabIds[PPage::kDialogPage]));
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(std::string(tab->tip.GetText()).find("not built yet"), std::string::npos);
    EXPECT_TRUE(m_app->IsCommandAvailable(PApp::kCommandNewAsset + kAssetDialog));
    for (SGuiBase* control :
         {static_cast<SGuiBase*>(page->GetView()), static_cast<SGuiBase*>(page->language),
          static_cast<SGuiBase*>(page->secondLanguage), static_cast<SGuiBase*>(page->sentence),
          static_cast<SGuiBase*>(page->secondSentence), static_cast<SGuiBase*>(page->speakers)})
        EXPECT_NE(control, nullptr);
    for (SGuiList* row : page->tools)
        EXPECT_NE(row, nullptr);
}

TEST_F(DialogPageTest, ANewSentenceTypedAndSavedIsInTheProjectFileWithTheCounter) {
    Open();
    EXPECT_TRUE(page->IsOpen());
    EXPECT_FALSE(page->sentence->enabled);
    Key(SDLK_s);
    SJsonObj* made = Box(9);
    ASSERT_NE(made, nullptr);
    view->GetTree().SelectBox(made);
    EXPECT_TRUE(page->sentence->enabled);
    Type("Good day");
    EXPECT_TRUE(m_app->IsModified());
    ASSERT_TRUE(m_app->SaveProject());
    const SJsonObj dialog = SavedDialog();
    EXPECT_EQ(dialog.GetInt("nextID"), 10);
    const SJsonObj* saved = FindIn(*const_cast<SJsonObj&>(dialog).GetObj("sentence"), 9);
    ASSERT_NE(saved, nullptr);
    EXPECT_STREQ(const_cast<SJsonObj*>(saved)->GetObj("text")->GetString("en").GetText(),
                 "Good day");
}

TEST_F(DialogPageTest, SpacePlaysTheFirstLanguagesVoiceFileOggFirst) {
    MakeFolder("Talk/ASSET/DIALOG/D_TALK/VOICE");
    MakeFile("Talk/ASSET/DIALOG/D_TALK/VOICE/ENGLISH_1.ogg", "OggS");
    Open();
    view->GetTree().SelectBox(Box(1));
    Key(SDLK_SPACE);
    view->GetTree().SelectBox(Box(2));
    Key(SDLK_SPACE);
    EXPECT_EQ(app->log,
              (std::vector<std::string>{"play ASSET\\DIALOG\\D_TALK\\VOICE\\ENGLISH_1.ogg",
                                        "play ASSET\\DIALOG\\D_TALK\\VOICE\\ENGLISH_2.mp3"}));
}

TEST_F(DialogPageTest, SimplifiedChineseTextsShowAndAreEdited) {
    Open();
    ASSERT_EQ(page->GetLanguageKeys().GetCount(), 2);
    Box(5)->GetObj("text")->SetString("cn", "~94A5~5319");
    ChooseLanguage(page->language, 1);
    EXPECT_STREQ(page->GetLanguageKey().GetText(), "cn");
    view->GetTree().SelectBox(Box(5));
    EXPECT_STREQ(EditorText(page->sentence).GetText(), "~94A5~5319");
    Type("!");
    EXPECT_STREQ(Box(5)->GetObj("text")->GetString("cn").GetText(), "!~94A5~5319");
    EXPECT_STREQ(Box(5)->GetObj("text")->GetString("en").GetText(), "A key.\r\n\r\nJust a key.");
    // The second display takes its language the same way.
    ChooseLanguage(page->secondLanguage, 1);
    EXPECT_NE(std::string(EditorText(page->secondSentence).GetText()).find("!~94A5~5319"),
              std::string::npos);
}

TEST_F(DialogPageTest, TypingShowsInTheSecondDisplayOnlyWithTheSameLanguage) {
    Open();
    view->GetTree().SelectBox(Box(7));
    Type(" Really.");
    EXPECT_NE(std::string(page->GetSecondText().GetText()).find("Really."), std::string::npos);
    ChooseLanguage(page->secondLanguage, 1);
    Type(" Yes.");
    EXPECT_EQ(std::string(page->GetSecondText().GetText()).find("Yes."), std::string::npos);
}

TEST_F(DialogPageTest, TheSecondDisplayDashesParagraphsAndEmptyLines) {
    Open();
    page->ShowSecondText("Hello\r\n\r\nWorld");
    SStringArray lines;
    EditorText(page->secondSentence).SplitLines(&lines, /*skipEmpty=*/false);
    ASSERT_EQ(lines.GetCount(), 3);
    SString first = lines.GetAt(0), second = lines.GetAt(1), third = lines.GetAt(2);
    first.TrimRight();
    third.TrimRight();
    EXPECT_STREQ(first.GetText(), "\x97 Hello");
    EXPECT_STREQ(second.GetText(), "\x97\x97\x97\x97\x97\x97\x97\x97");
    EXPECT_STREQ(third.GetText(), "\x97 World");
}

TEST_F(DialogPageTest, F2OnAChoiceSetsItsSpeakerAndTheProjectIsModified) {
    Open();
    view->GetTree().SelectBox(Box(2));
    m_app->SetModified(false);
    app->answer = "P_HERO";
    Key(SDLK_F2);
    EXPECT_EQ(app->log, std::vector<std::string>{"list Speaker - VOICE-OVER O_KEY P_HERO"});
    EXPECT_STREQ(Box(2)->GetString("speaker").GetText(), "P_HERO");
    EXPECT_TRUE(m_app->IsModified());
}

// The fixture's boxes hold the ids 1 to 7: a counter of zero would hand out ids
// they hold, so it starts above them and is saved so even without an edit.
TEST_F(DialogPageTest, ACounterOfZeroStartsAboveEveryBoxIdAndIsSavedUnedited) {
    constexpr int kAboveEveryId = 8;
    SJsonObj* asset = m_app->GetProject().FindAsset("D_TALK");
    ASSERT_NE(asset, nullptr);
    asset->GetObj("dialog")->SetInt("nextID", 0);
    Open();
    m_app->SetModified(true);
    ASSERT_TRUE(m_app->SaveProject());
    EXPECT_EQ(SavedDialog().GetInt("nextID"), kAboveEveryId);
    Key(SDLK_c);
    EXPECT_EQ(view->GetRoot()->GetArray("sentences")->GetCount(), 4);
    EXPECT_EQ(GetBoxId(SJsonItem::AsObj(view->GetRoot()->GetArray("sentences")->GetItemAt(3))),
              kAboveEveryId);
}

TEST_F(DialogPageTest, AVoiceOverSpeakerLeavesTheStripWhenTheDialogLoads) {
    Open();
    view->GetTree().SelectBox(Box(7));
    ASSERT_TRUE(view->SetSpeaker(Box(7), SString("VOICE-OVER"), /*refresh=*/true));
    ASSERT_TRUE(view->SetSpeaker(Box(7), SString("O_KEY"), /*refresh=*/true));
    EXPECT_EQ(page->speakers->items.size(), 2u);
    Open();
    ASSERT_EQ(page->speakers->items.size(), 1u);
    EXPECT_STREQ(page->speakers->items[0]->dataText.GetText(), "O_KEY");
    EXPECT_EQ(view->GetTree().GetRecentSpeakers().Find("VOICE-OVER"), 1);
}

TEST_F(DialogPageTest, OpeningAtAPlaceSelectsTheBoxAndShowsItsText) {
    Open("5");
    EXPECT_EQ(MainId(), 5);
    EXPECT_STREQ(EditorText(page->sentence).GetText(), "A key.\r\n\r\nJust a key.");
}

TEST_F(DialogPageTest, FindThenF3GoesOnWithinTheHitsParentThenFromTheRoot) {
    Open();
    app->typed = "KEY";
    m_app->SetFocusControl(view, true);
    PressKey(SDLK_f, {SDLK_LCTRL});
    DispatchWaiting();
    ASSERT_EQ(app->log, std::vector<std::string>{"input Find dialog []"});
    struct STEP {
        int box;
        int end;
        const char* selected;
        int line;
    };
    // Box 5 is "A key.\r\n\r\nJust a key.": its second match lies on its third line;
    // after it nothing is left below box 2, and the search starts from the root again.
    const STEP steps[] = {{5, 5, "key", 0}, {5, 20, "key", 2}, {5, 5, "key", 0}};
    for (size_t i = 0; i < std::size(steps); i++) {
        SCOPED_TRACE(i);
        if (i > 0) {
            PressKey(SDLK_F3);
            DispatchWaiting();
        }
        EXPECT_EQ(MainId(), steps[i].box);
        EXPECT_EQ(page->GetLastHit(), Box(steps[i].box));
        EXPECT_EQ(page->GetLastHitEnd(), steps[i].end);
        EXPECT_EQ(GetFocusControl(), page->sentence);
        EXPECT_STREQ(page->sentence->GetSelectedText().GetText(), steps[i].selected);
        EXPECT_EQ(page->sentence->GetCaret().line, steps[i].line);
    }

    // A hit continues in its own text, then its later siblings.
    app->typed = "e";
    m_app->SetFocusControl(view, true);
    PressKey(SDLK_f, {SDLK_LCTRL});
    DispatchWaiting();
    std::vector<std::pair<int, int>> hits;
    for (int i = 0; i < 6; i++) {
        hits.emplace_back(MainId(), page->GetLastHitEnd());
        PressKey(SDLK_F3);
        DispatchWaiting();
    }
    EXPECT_EQ(hits,
              (std::vector<std::pair<int, int>>{{1, 2}, {1, 9}, {1, 11}, {6, 4}, {7, 3}, {7, 5}}));
    // Nothing found: the last hit is forgotten.
    app->typed = "absent";
    m_app->SetFocusControl(view, true);
    PressKey(SDLK_f, {SDLK_LCTRL});
    DispatchWaiting();
    EXPECT_EQ(page->GetLastHit(), nullptr);
    EXPECT_EQ(page->GetLastHitEnd(), 0);
}

TEST_F(DialogPageTest, CtrlFInTheTextEditorOpensNoFindBox) {
    Open("1");
    app->typed = "key";
    m_app->SetFocusControl(page->sentence, true);
    PressKey(SDLK_f, {SDLK_LCTRL});
    DispatchWaiting();
    EXPECT_TRUE(app->log.empty());
    EXPECT_EQ(MainId(), 1);
}

TEST_F(DialogPageTest, CtrlGGoesToTheBoxOfTheTypedId) {
    Open("1");
    struct CASE {
        const char* typed;
        int main;
    };
    // Cancel, no digits (no box has id 0) and an id past the largest change nothing.
    const CASE cases[] = {{"5abc", 5}, {"", 5}, {"abc", 5}, {"4294967297", 5}, {"7", 7}, {"2", 2}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::string initial = std::to_string(MainId());
        app->typed = c.typed;
        app->log.clear();
        m_app->SetFocusControl(view, true);
        PressKey(SDLK_g, {SDLK_LCTRL});
        DispatchWaiting();
        EXPECT_EQ(app->log, std::vector<std::string>{"input ID box [" + initial + "]"});
        EXPECT_EQ(MainId(), c.main);
    }
    EXPECT_EQ(view->GetTree().GetSelection().size(), 1u);
}

TEST_F(DialogPageTest, TheAiToolsValidateAndCancelTheSelectedProposals) {
    Open();
    Box(6)->GetObj("aiText")->SetString("en", "Later, that night.");
    Box(7)->GetObj("aiText")->SetString("en", "The very end.");
    view->GetTree().SelectBox(Box(6));
    view->ToggleSelect(Box(7));
    m_app->SetModified(false);
    ASSERT_TRUE(page->tools[3]->enabled);
    page->RunTool(PPageDialog::kToolsAiId, 0);
    EXPECT_STREQ(Box(6)->GetObj("text")->GetString("en").GetText(), "Later, that night.");
    EXPECT_STREQ(Box(7)->GetObj("text")->GetString("en").GetText(), "The very end.");
    EXPECT_EQ(Box(6)->Get("aiText"), nullptr);
    EXPECT_EQ(Box(7)->Get("aiText"), nullptr);
    EXPECT_TRUE(m_app->IsModified());
    // The main box's editor shows the taken text.
    EXPECT_STREQ(EditorText(page->sentence).GetText(),
                 view->GetMainBox()->GetObj("text")->GetString("en").GetText());

    Box(6)->GetObj("aiText")->SetString("en", "Dropped.");
    page->RunTool(PPageDialog::kToolsAiId, 1);
    EXPECT_STREQ(Box(6)->GetObj("text")->GetString("en").GetText(), "Later, that night.");
    EXPECT_EQ(Box(6)->Get("aiText"), nullptr);
}
