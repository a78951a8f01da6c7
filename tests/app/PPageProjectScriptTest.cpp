#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/AppTest.h"
#include "common/ImagePixels.h"
#include "core/formats/SJsonObj.h"
#include "editors/project/PPageProject.h"
#include "editors/script/PGuiCode.h"
#include "editors/script/PGuiVisual.h"
#include "editors/script/ProcessInterpreter.h"
#include "graphics/Pictures.h"
#include "gui/controls/SGuiTab.h"
#include "gui/core/SGuiCell.h"
#include "platform/MessageLoop.h"
#include "project/PProjectModel.h"
#include "shell/PQuestion.h"

namespace {

// The colours inside the rectangle.
size_t CountColours(const SImage& image, const REC2& rect) {
    std::set<uint32_t> colours;
    for (int y = rect.y; y < rect.y + rect.h && y < image.height; y++)
        for (int x = rect.x; x < rect.x + rect.w && x < image.width; x++)
            colours.insert(PixelAt(image, x, y) & 0xFFFFFF);
    return colours.size();
}

constexpr const char* kScript = "jump S_A//go on\r\njump S_B";

// The project page's Script tab over a new project whose general script is set,
// the page started on text.
class ProjectScriptTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ProcessInterpreter::Make();
        ASSERT_TRUE(Build());
        m_app->Show(true);
        SetBlockMode(false);
        ASSERT_TRUE(OpenNewProject());
        page = m_app->GetPageProject();
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->codeView, nullptr);
        ASSERT_NE(page->blockView, nullptr);
        m_app->GetProject().GetScriptsJson()->SetString("init", kScript);
        page->ShowGameSettings();
        m_app->SetModified(false);
    }
    void TearDown() override {
        AppTest::TearDown();
        ProcessInterpreter::Drop();
    }
    // The toolbar's block-script switch.
    void SetBlockMode(bool on) {
        m_app->assistedScripting = on;
        m_app->SwitchScriptViews(on);
    }
    std::string Stored() const {
        return m_app->GetProject().GetScriptsJson()->GetString("init").GetText();
    }
    std::string Text() const { return TextOf(PPageProject::kCodeId).GetText(); }
    std::string Blocks() const { return page->blockView->GetCode(false).GetText(); }
    int ShownView() const { return StackIndex(PPageProject::kScriptCell); }
    bool AnyErrorMark() const {
        for (int i = 0; i < page->codeView->markersA.GetCount(); i++)
            if (page->codeView->markersA[i]) return true;
        return false;
    }

    PPageProject* page = nullptr;
};

} // namespace

TEST_F(ProjectScriptTest, TheViewsCarryTheScriptOverAsTheBlocksWriteIt) {
    EXPECT_EQ(Text(), kScript);
    EXPECT_EQ(ShownView(), 0);
    SetBlockMode(true);
    EXPECT_EQ(ShownView(), 1);
    EXPECT_EQ(Blocks(), "jump S_A // go on\r\njump S_B");
    SetBlockMode(false);
    EXPECT_EQ(ShownView(), 0);
    EXPECT_EQ(Text(), "jump S_A // go on\r\njump S_B") << "comments as the blocks write them";
    EXPECT_EQ(Stored(), kScript) << "switching stores nothing";
    EXPECT_FALSE(m_app->IsModified());
}

TEST_F(ProjectScriptTest, SettingsLoadTheScriptIntoTheViewOfTheMode) {
    SetBlockMode(true);
    page->blockView->Clear();
    m_app->GetProject().GetScriptsJson()->SetString("init", "jump S_C");
    page->ShowGameSettings();
    EXPECT_EQ(Blocks(), "jump S_C");
    EXPECT_EQ(page->blockView->GetUndoCount(), 0);
    EXPECT_EQ(Text(), kScript) << "the hidden view keeps what it held";
}

TEST_F(ProjectScriptTest, AnEmptyBlockViewEmptiesTheTextWithoutErrorMarks) {
    page->codeView->SetCode("if (");
    ASSERT_TRUE(AnyErrorMark());
    SetBlockMode(true);
    page->blockView->Clear();
    SetBlockMode(false);
    EXPECT_EQ(Text(), "");
    EXPECT_FALSE(AnyErrorMark());
}

TEST_F(ProjectScriptTest, TypingStoresTheTextMarksErrorsAndTheProjectModified) {
    page->codeView->SetText("wait 1\r\nif (");
    page->OnNotify(page->codeView, SGuiText::kNotifyChanged, 0, 0, nullptr);
    EXPECT_EQ(Stored(), "wait 1\r\nif (");
    EXPECT_TRUE(AnyErrorMark()) << "stored all the same";
    EXPECT_TRUE(m_app->IsModified());
}

// A block edit marks the project: closing then asks to save.
TEST_F(ProjectScriptTest, ABlockEditIsStoredAndAsksToSaveOnClose) {
    SetBlockMode(true);
    page->blockView->SelectAll();
    ASSERT_TRUE(page->blockView->DeleteSelection());
    EXPECT_EQ(Stored(), "");
    EXPECT_TRUE(m_app->IsModified());
    platform::PostMessage(m_app->handle, WM_KEYDOWN, WPARAM(VK_ESCAPE), 0);
    EXPECT_FALSE(m_app->OfferToSave()) << "cancelled";
    EXPECT_STREQ(TextOf(PQuestion::kTextId).GetText(), "Do you want to save your project?");
}

// The script is coloured as every script editor colours it: the language's words,
// the project's assets, prefixed names and comments.
TEST_F(ProjectScriptTest, TheTextViewColoursTheScript) {
    const PGuiCode& code = *page->codeView;
    const struct {
        const char* word;
        uint32_t color;
    } cases[] = {{"if", code.colors[SGuiText::kColorWord]},
                 {"show", PGuiCode::kFunctionColor},
                 {"S_HOME", PGuiCode::kAssetColor},
                 {"O_HERO", PGuiCode::kAssetColor}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        const int at = code.words.Find(c.word);
        ASSERT_GE(at, 0);
        EXPECT_EQ(code.wordColors[at], c.color);
    }
    const struct {
        char prefix;
        uint32_t color;
    } prefixes[] = {{'#', PGuiCode::kBoxColor}, {'$', PGuiCode::kVariableColor}};
    for (const auto& p : prefixes) {
        SCOPED_TRACE(p.prefix);
        const int at = code.prefixCharacters.Find(p.prefix);
        ASSERT_GE(at, 0);
        EXPECT_EQ(code.prefixColors[at], p.color);
    }
    EXPECT_NE(code.option & SGuiText::kOptionComments, 0u);
}

TEST_F(ProjectScriptTest, TheFocusFollowsTheViewOnlyFromInsideTheCell) {
    m_app->SetFocusControl(page->codeView, /*notify=*/true);
    SetBlockMode(true);
    EXPECT_NE(GetFocusControl(), page->codeView);
    SetBlockMode(false);
    EXPECT_EQ(GetFocusControl(), page->codeView);

    SGuiBase* other = Control(PPageProject::kCreditsTextId);
    m_app->SetFocusControl(other, /*notify=*/true);
    SetBlockMode(true);
    EXPECT_EQ(GetFocusControl(), other);
}

TEST_F(ProjectScriptTest, ClosingEmptiesBothViews) {
    SetBlockMode(true);
    m_app->GetProject().CloseProject();
    EXPECT_EQ(Blocks(), "");
    EXPECT_EQ(Text(), "");
}

TEST_F(ProjectScriptTest, TheBlockViewIsDrawnOnTheScriptTab) {
    SetBlockMode(true);
    page->tab->SelectTab(page->tab->tabs[size_t(PPageProject::kScriptTab)]->id, /*byUser=*/true);
    m_app->Paint();
    const auto image = ReadAll(m_app->gpu);
    SavePicture(*image, "ProjectScript");
    const REC2& rect = page->blockView->cell->rect;
    ASSERT_GT(rect.w, 0);
    EXPECT_GT(CountColours(*image, rect), 3u) << "blocks with their texts";
}
