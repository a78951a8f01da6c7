#include <set>
#include <string>

#include "common/ImagePixels.h"
#include "core/formats/SJsonObj.h"
#include "core/text/SStringArray.h"
#include "editors/help/PPageHelp.h"
#include "graphics/Pictures.h"
#include "gui/controls/SGuiButton.h"
#include "gui/core/SGuiCell.h"
#include "gui/list/SGuiList.h"
#include "project/DocumentReads.h"
#include "script/ScriptHelp.h"
#include "tests/app/AppTest.h"

namespace {

constexpr char kBullet = char(0x95);
// 285 functions and the 7 terminal commands.
constexpr int kSummaryEntries = 292;
constexpr int kTerminalCommands = 7;

class HelpPageTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(Build());
        m_page = m_app->GetPageHelp();
        m_tree = dynamic_cast<SGuiList*>(Control(PPageHelp::kApiTreeId));
        ASSERT_NE(m_page, nullptr);
        ASSERT_NE(m_tree, nullptr);
    }
    std::string SelectedName() const {
        return m_tree->GetSubText(m_tree->currentRow, SGuiList::kRoot).GetText();
    }
    ID FindItem(const char* name) const {
        const SArray<ID> rows = m_tree->GetAllItems();
        for (int i = 0; i < rows.GetCount(); i++)
            if (m_tree->GetSubText(rows[i], SGuiList::kRoot).Equals(name)) return rows[i];
        return SGuiList::kNone;
    }
    SStringArray ShownLines() const {
        SStringArray lines;
        TextOf(PPageHelp::kApiTextId).SplitLines(&lines, /*skipEmpty=*/false);
        return lines;
    }
    static std::string EntryText(const char* name) {
        SJsonObj document;
        LoadScriptHelp(document);
        return ReadString(FindHelpEntry(document, name), "text").GetText();
    }

    PPageHelp* m_page = nullptr;
    SGuiList* m_tree = nullptr;
};

} // namespace

TEST_F(HelpPageTest, StartsOnTheApiTabShowingBasicSyntaxUnchanged) {
    EXPECT_EQ(SelectedName(), "Basic Syntax");
    EXPECT_EQ(std::string(TextOf(PPageHelp::kApiTextId).GetText()), EntryText("Basic Syntax"));
    EXPECT_TRUE(static_cast<SGuiButton*>(Control(PPageHelp::kApiButtonId))->checked);
    EXPECT_FALSE(static_cast<SGuiButton*>(Control(PPageHelp::kTutorialButtonId))->checked);
    EXPECT_EQ(StackIndex(PPageHelp::kHelpPagesCell), PPageHelp::kApiTab);
}

// A button with nowhere to go is disabled, not a button that does nothing: the
// services and social pages have no address, and no manual is beside the tests.
TEST_F(HelpPageTest, LinkButtonsWithoutAnAddressAreDisabled) {
    const struct {
        const char* name;
        uint32_t id;
    } cases[] = {
        {"Library", PPageHelp::kLibraryButtonId},        {"Game Jam", PPageHelp::kGameJamButtonId},
        {"Social Networks", PPageHelp::kSocialButtonId}, {"support", PPageHelp::kSupportButtonId},
        {"English", PPageHelp::kPdfEnglishId},           {"Francais", PPageHelp::kPdfFrenchId}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(Control(c.id), nullptr);
        EXPECT_FALSE(Control(c.id)->enabled);
    }
    EXPECT_TRUE(Control(PPageHelp::kApiButtonId)->enabled);
    EXPECT_TRUE(Control(PPageHelp::kTutorialButtonId)->enabled);
}

TEST_F(HelpPageTest, FunctionsShowsEveryFunctionAndTerminalCommandSorted) {
    m_page->ShowReferenceText(FindItem("Functions"));
    const SStringArray lines = ShownLines();
    SStringArray bullets;
    for (int i = 0; i < lines.GetCount(); i++) {
        const SString& line = *lines[i];
        if (line.IsEmpty()) continue;
        if (line.GetText()[0] == kBullet) {
            SString bullet = line;
            bullet.TrimRight(-1, /*spacesOnly=*/true);
            bullets.Add(bullet.GetText());
            continue;
        }
        SCOPED_TRACE(line.GetText());
        EXPECT_EQ(std::string(line.GetText()).rfind("\t// ", 0), 0u);
    }
    ASSERT_EQ(bullets.GetCount(), kSummaryEntries);
    for (int i = 1; i < bullets.GetCount(); i++)
        EXPECT_LE(std::string(bullets[i - 1]->GetText()), std::string(bullets[i]->GetText()));
    SString terminalLine = SString(kBullet) + " object_update ASSET {...}";
    EXPECT_GE(bullets.Find(terminalLine.GetText()), 0);
    EXPECT_EQ(m_page->terminalLines.GetCount(), kTerminalCommands);
}

TEST_F(HelpPageTest, DescriptionsReadAsCommentsUnderTheirBulletLines) {
    m_page->ShowReferenceText(FindItem("Commands"));
    const SString shown = TextOf(PPageHelp::kApiTextId);
    EXPECT_STREQ(shown.Right(2).GetText(), "\r\n");
    SStringArray lines = ShownLines();
    ASSERT_GT(lines.GetCount(), 3);
    for (int i = 0; i < lines.GetCount(); i++) {
        SCOPED_TRACE(lines[i]->GetText());
        EXPECT_LE(lines[i]->GetLength(), 4 + 100);
        lines[i]->TrimRight(-1, /*spacesOnly=*/true);
    }
    EXPECT_STREQ(lines[0]->GetText(), "\t// Blocks and jumps of the script language.");
    EXPECT_STREQ(lines[1]->GetText(), "");
    EXPECT_STREQ(lines[2]->GetText(), "\x95 if condition");
    EXPECT_EQ(std::string(lines[3]->GetText()).rfind("\t// Runs the lines", 0), 0u);
}

TEST_F(HelpPageTest, FindFunctionSelectsTheFirstEntryInDocumentOrder) {
    struct CASE {
        const char* word;
        bool found;
        const char* selected;
    };
    const CASE cases[] = {
        {"if", true, "Commands"},  {"set", true, "Variable"}, {"hide", true, "Scene"},
        {"$_arg", false, "Scene"}, {"", false, "Scene"},      {"no_such_word", false, "Scene"},
    };
    for (const CASE& each : cases) {
        SCOPED_TRACE(each.word);
        EXPECT_EQ(m_app->FindFunction(each.word), each.found);
        EXPECT_EQ(SelectedName(), each.selected);
    }
}

TEST_F(HelpPageTest, OnlyTableFunctionsHaveSyntaxLines) {
    EXPECT_EQ(std::string(m_app->GetHelpText("set_ambient").GetText()).rfind("set_ambient", 0), 0u);
    for (const char* name : {"if", "{OS}", "object_copyFrame", "$_arg", "", "unknown"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(m_app->GetHelpText(name).IsEmpty());
    }
}

TEST_F(HelpPageTest, F1OpensTheApiTab) {
    m_page->ShowTab(PPageHelp::kSocialTab);
    EXPECT_EQ(StackIndex(PPageHelp::kHelpPagesCell), PPageHelp::kSocialTab);
    EXPECT_TRUE(m_app->RunKey(VK_F1, 0));
    EXPECT_EQ(m_app->currentPage, PPage::kHelpPage);
    EXPECT_EQ(StackIndex(PPageHelp::kHelpPagesCell), PPageHelp::kApiTab);
    EXPECT_TRUE(static_cast<SGuiButton*>(Control(PPageHelp::kApiButtonId))->checked);
    EXPECT_FALSE(static_cast<SGuiButton*>(Control(PPageHelp::kSocialButtonId))->checked);
}

TEST_F(HelpPageTest, ThePageShowsTheTreeAndTheReference) {
    m_app->SelectPage(PPage::kHelpPage);
    m_app->Paint();
    const auto image = ReadAll(m_app->gpu);
    SavePicture(*image, "editor-help-page");
    for (uint32_t id : {PPageHelp::kApiButtonId, PPageHelp::kApiTreeId, PPageHelp::kApiTextId}) {
        SCOPED_TRACE(id);
        const REC2& rect = Control(id)->cell->rect;
        std::set<uint32_t> colours;
        for (int y = rect.y; y < rect.y + rect.h && y < image->height; y++)
            for (int x = rect.x; x < rect.x + rect.w && x < image->width; x++)
                colours.insert(PixelAt(*image, x, y) & 0xFFFFFF);
        EXPECT_GT(colours.size(), 2u) << "text makes more than a background";
    }
}
