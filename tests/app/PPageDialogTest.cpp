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
#include "gui/list/SGuiCombo.h"
#include "gui/text/SGuiText.h"
#include "project/PProjectModel.h"
#include "tests/app/AppTest.h"

namespace {

// The application whose sound player and speaker list are written to a log, the
// list answering with the name given (none cancels).
class DialogApp : public TestApp {
public:
    void PlayProjectSound(const char* path) override {
        log.push_back(std::string("play ") + (path ? path : "none"));
    }
    bool ShowListBox(const char* title, const SStringArray& entries, SString& chosen) override {
        std::string line = std::string("list ") + title;
        for (int i = 0; i < entries.GetCount(); i++)
            line +=
                std::string(" ") + (entries.GetAt(i).IsEmpty() ? "-" : entries.GetAt(i).GetText());
        log.push_back(line);
        if (answer.empty()) return false;
        chosen = answer.c_str();
        return true;
    }

    std::vector<std::string> log;
    std::string answer;
};

// The program's dialog page on the program's layout, over a copy of the fixture
// project Talk (English and Simplified Chinese, the dialog D_TALK).
class DialogPageTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        m_app.reset();
        auto made = std::make_unique<DialogApp>();
        app = made.get();
        m_app = std::move(made);
        ASSERT_TRUE(Build());
        MakeFolder("Talk");
        MakeFile("Talk/Talk.varnok", ReadData(TestDataPath("dialog/Talk.varnok")));
        ASSERT_TRUE(m_app->GetProject().OpenProject(Path("Talk\\Talk.varnok").c_str(), false));
        page = m_app->GetPageDialog();
        ASSERT_NE(page, nullptr);
    }
    void Open(const char* place = nullptr) {
        ASSERT_TRUE(m_app->OpenAsset("D_TALK", place, nullptr, /*force=*/true));
        view = page->GetView();
        ASSERT_NE(view, nullptr);
        m_app->Paint();
    }
    SJsonObj* Box(int id) const { return view->GetTree().FindBoxById(id); }
    int MainId() const { return view->GetMainBox() ? GetBoxId(view->GetMainBox()) : 0; }
    void Key(SDL_Keycode key) {
        m_app->SetFocusControl(view, true);
        PressKey(key);
        DispatchWaiting();
    }
    void Type(const char* text) {
        m_app->SetFocusControl(page->sentence, true);
        PushText(text);
        DispatchWaiting();
    }
    // The user's choice of a language in one of the two combos.
    void ChooseLanguage(SGuiCombo* combo, int index) {
        combo->SetSelection(index);
        page->OnNotify(combo, SGuiCombo::kNotifySelection, /*byUser=*/1, index, nullptr);
    }
    // The dialog as the project file holds it.
    SJsonObj SavedDialog() {
        SJsonObj file;
        const std::string text = ReadFile("Talk/Talk.varnok");
        EXPECT_TRUE(file.Parse(text.c_str(), nullptr));
        SJsonObj dialog;
        if (SJsonObj* asset = SJsonItem::AsObj(file.GetArray("dialogs")->GetItemAt(0)))
            dialog.CopyFrom(*asset->GetObj("dialog"));
        return dialog;
    }
    static const SJsonObj* FindIn(const SJsonObj& box, int id) {
        const SJsonArray* children = ReadBoxChildren(&box);
        for (int i = 0; children && i < children->GetCount(); i++) {
            const SJsonObj* child = SJsonItem::AsObj(children->GetItemAt(i));
            if (!child) continue;
            if (GetBoxId(child) == id) return child;
            if (const SJsonObj* found = FindIn(*child, id)) return found;
        }
        return nullptr;
    }
    SString EditorText(SGuiText* editor) const {
        SString text;
        editor->GetText(text);
        return text;
    }

    DialogApp* app = nullptr;
    PPageDialog* page = nullptr;
    PGuiDialog* view = nullptr;
};

} // namespace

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

TEST_F(DialogPageTest, ACounterOfZeroGivesOneAndIsSavedUnedited) {
    SJsonObj* asset = m_app->GetProject().FindAsset("D_TALK");
    ASSERT_NE(asset, nullptr);
    asset->GetObj("dialog")->SetInt("nextID", 0);
    Open();
    m_app->SetModified(true);
    ASSERT_TRUE(m_app->SaveProject());
    EXPECT_EQ(SavedDialog().GetInt("nextID"), 1);
    Key(SDLK_c);
    EXPECT_EQ(view->GetRoot()->GetArray("sentences")->GetCount(), 4);
    EXPECT_EQ(GetBoxId(SJsonItem::AsObj(view->GetRoot()->GetArray("sentences")->GetItemAt(3))), 1);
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
