#include "app/PSheetTerminal.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "common/ImagePixels.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "graphics/Pictures.h"
#include "graphics/SImage.h"
#include "gui/core/SGuiCell.h"
#include "gui/text/SGuiText.h"
#include "platform/FileSystem.h"
#include "project/LANGUAGE.h"
#include "shell/PShell.h"
#include "tests/app/AppTest.h"

namespace {

using Lines = std::vector<std::string>;

constexpr int kCommandLines = 7;
constexpr int kInputHeight = 100;

struct TERMINAL_CASE {
    const char* name;
    const char* text;
    Lines printed;
    std::vector<const char*> present;
    std::vector<const char*> absent;
};

class TerminalTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(Build());
        ASSERT_TRUE(OpenNewProject());
        m_app->ShowSheet(PApp::kSheetTerminal, 0, 0, nullptr);
        m_terminal = dynamic_cast<PSheetTerminal*>(m_app->GetSheet(PApp::kSheetTerminal));
        ASSERT_NE(m_terminal, nullptr);
        ASSERT_NE(m_terminal->console, nullptr);
        ASSERT_NE(m_terminal->input, nullptr);
    }
    void TearDown() override {
        m_app->GetProject().CloseProject();
        AppTest::TearDown();
    }
    // The console lines the run adds.
    Lines Run(const std::string& text) {
        const int before = m_terminal->console->GetLineCount();
        m_terminal->RunCommands(text.c_str());
        return LinesFrom(before);
    }
    Lines LinesFrom(int first) const {
        Lines lines;
        for (int i = first; i < m_terminal->console->GetLineCount(); i++)
            lines.emplace_back(m_terminal->console->GetLine(i).GetText());
        return lines;
    }
    bool Exists(const char* name) const { return m_app->GetProject().FindAsset(name) != nullptr; }
    // A small PNG in the tree; its internal path.
    std::string MakePicture() {
        SImage image;
        EXPECT_TRUE(image.Create(4, 3, SImage::kKindOpaque));
        SMem png;
        EXPECT_TRUE(image.SavePng(&png, nullptr, /*grey=*/false));
        MakeFile("frame.png",
                 std::string(reinterpret_cast<const char*>(png.GetBuffer()), png.GetSize()));
        return Path("frame.png");
    }
    SString AnimFolder() const { return m_app->GetProject().GetAssetAnimFolder("O_HERO"); }

    PSheetTerminal* m_terminal = nullptr;
};

} // namespace

TEST_F(TerminalTest, ShowsTheBannerAndTheSevenCommandLinesOnce) {
    EXPECT_STREQ(m_terminal->GetTitle().GetText(), "TERMINAL");
    const Lines banner = LinesFrom(0);
    ASSERT_EQ(banner.size(), size_t(2 + kCommandLines));
    EXPECT_EQ(banner[0], "Terminal started");
    EXPECT_EQ(banner[1], "");
    EXPECT_NE(banner[2].find("object_copyFrame"), std::string::npos);
    EXPECT_NE(banner.back().find("project_renameAsset"), std::string::npos);
    EXPECT_TRUE(m_app->OkSheet(/*fromKeyboard=*/false));
    m_app->ShowSheet(PApp::kSheetTerminal, 0, 0, nullptr);
    EXPECT_EQ(LinesFrom(0), banner);
}

TEST_F(TerminalTest, EnterRunsTheInputAndQuestionMarkPrintsTheCommandLines) {
    const Lines banner = LinesFrom(0);
    const int before = m_terminal->console->GetLineCount();
    m_terminal->input->SetText("?");
    EXPECT_EQ(m_terminal->OnNotify(m_terminal->input, SGuiText::kNotifyCharComing, 13, 0, nullptr),
              -1);
    Lines expected = {""};
    expected.insert(expected.end(), banner.begin() + 2, banner.end());
    EXPECT_EQ(LinesFrom(before), expected);
    SString left;
    m_terminal->input->GetText(left);
    EXPECT_TRUE(left.IsEmpty());
    EXPECT_EQ(m_terminal->OnNotify(m_terminal->input, SGuiText::kNotifyCharComing, 'a', 0, nullptr),
              0);
    EXPECT_EQ(
        m_terminal->OnNotify(m_terminal->console, SGuiText::kNotifyCharComing, 13, 0, nullptr), 0);

    m_terminal->input->SetText("? project_newAsset");
    m_terminal->OnNotify(m_terminal->input, SGuiText::kNotifyCharComing, 13, 0, nullptr);
    EXPECT_EQ(LinesFrom(before + kCommandLines + 1),
              (Lines{"", "? project_newAsset", "ERROR: invalid command line syntax", "Aborted."}));
}

TEST_F(TerminalTest, RunsTheEdgeCasesOfCommandLines) {
    const std::vector<TERMINAL_CASE> cases = {
        {"only a name, then the next line",
         "object_update\nproject_newAsset o_tree",
         {"", "object_update", "ERROR: missing parameters", "", "project_newAsset o_tree",
          "O_TREE added."},
         {"O_TREE"},
         {}},
        {"unknown first object stops",
         "object_update O_NONE O_HERO\nproject_newAsset o_after",
         {"", "object_update O_NONE O_HERO", "ERROR: O_NONE", "Aborted."},
         {},
         {"O_AFTER"}},
        {"update a known object",
         "object_update O_HERO",
         {"", "object_update O_HERO", "O_HERO updated."},
         {"O_HERO"},
         {}},
        {"rename",
         "project_newAsset o_a\nproject_renameAsset o_a o_b",
         {"", "project_newAsset o_a", "O_A added.", "", "project_renameAsset o_a o_b",
          "o_a renamed."},
         {"O_B"},
         {"O_A"}},
        {"rename without a partner",
         "project_renameAsset o_b",
         {"", "project_renameAsset o_b", "ERROR: o_b", "Aborted."},
         {"O_B"},
         {}},
        {"duplicate, a range, the range again",
         "project_duplicateAsset O_TREE\nproject_duplicateAsset O_TREE 3 5\n"
         "project_duplicateAsset O_TREE 3 5",
         {"", "project_duplicateAsset O_TREE", "O_TREE duplicated.", "",
          "project_duplicateAsset O_TREE 3 5", "O_TREE duplicated.", "",
          "project_duplicateAsset O_TREE 3 5", "ERROR: cannont duplicate O_TREE", "Aborted."},
         {"O_TREE2", "O_TREE3", "O_TREE4", "O_TREE5"},
         {"O_TREE6"}},
        {"another letter case",
         "Project_newAsset o_case",
         {"", "Project_newAsset o_case", "ERROR: invalid command line syntax", "Aborted."},
         {},
         {"O_CASE"}},
        {"a leading space",
         " project_newAsset o_space",
         {"", " project_newAsset o_space", "ERROR: invalid command line syntax", "Aborted."},
         {},
         {"O_SPACE"}},
        {"runs of spaces",
         "project_newAsset   o_x    o_y   ",
         {"", "project_newAsset   o_x    o_y   ", "O_X added.", "O_Y added."},
         {"O_X", "O_Y"},
         {}},
        {"an unclosed quote",
         "object_setTitle O_HERO \"Big key",
         {"", "object_setTitle O_HERO \"Big key", "ERROR: missing parameters"},
         {},
         {}},
        {"delete",
         "project_deleteAsset O_X O_NONE O_Y",
         {"", "project_deleteAsset O_X O_NONE O_Y", "O_X deleted.", "ERROR: O_NONE", "Aborted."},
         {"O_Y"},
         {"O_X"}},
    };
    for (const TERMINAL_CASE& entry : cases) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(Run(entry.text), entry.printed);
        for (const char* name : entry.present)
            EXPECT_TRUE(Exists(name)) << name;
        for (const char* name : entry.absent)
            EXPECT_FALSE(Exists(name)) << name;
        EXPECT_FALSE(m_app->GetProject().IsModified());
    }
}

TEST_F(TerminalTest, AQuotedTitleKeepsItsSpaces) {
    const LANGUAGE* native = m_app->GetProject().GetNativeLanguage();
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(Run("object_setTitle O_HERO \"Big key\" \"\" O_NONE title"),
              (Lines{"", "object_setTitle O_HERO \"Big key\" \"\" O_NONE title", "O_HERO modified.",
                     "ERROR: O_NONE", "Aborted."}));
    SJsonObj* title = m_app->GetProject().FindAsset("O_HERO")->GetObj("object")->GetObj("title");
    EXPECT_STREQ(title->GetString(native->id.GetText()).GetText(), "Big key");
    EXPECT_EQ(Run("object_setTitle O_HERO x Klingon"),
              (Lines{"", "object_setTitle O_HERO x Klingon", "ERROR: O_HERO", "Aborted."}));
}

// A frame that cannot be written is a failure, not " copied.".
TEST_F(TerminalTest, CopyFrameWritesTheNamedFrameOrFails) {
    const std::string picture = MakePicture();
    const std::string anim = AnimFolder().GetText();
    ASSERT_EQ(anim.rfind(Path(""), 0), 0u);
    MakeFolder(platform::ToOsPath((anim.substr(Path("").size()) + "WALK").c_str()));
    struct COPY_CASE {
        std::string text;
        const char* frame;
        bool copied;
    };
    const std::vector<COPY_CASE> cases = {
        {"object_copyFrame " + picture + " O_HERO WALK FRONT 7", "WALK\\FRONT_007.png", true},
        {"object_copyFrame " + picture + " O_HERO", "STOP\\RIGHT_000.png", true},
        {"object_copyFrame " + picture + " O_HERO JUMP LEFT 1", "JUMP\\LEFT_001.png", false},
        {"object_copyFrame " + picture + " O_HERO WA-LK", "WA-LK\\RIGHT_000.png", false},
        {"object_copyFrame " + picture + " S_HOME", "", false},
    };
    for (const COPY_CASE& entry : cases) {
        SCOPED_TRACE(entry.text);
        const SString frame = AnimFolder() + entry.frame;
        const Lines printed = Run(entry.text);
        const Lines expected = entry.copied ? Lines{"", entry.text, picture + " copied."}
                                            : Lines{"", entry.text, "ERROR", "Aborted."};
        EXPECT_EQ(printed, expected);
        SMem written;
        EXPECT_EQ(written.LoadFile(frame.GetText()), entry.copied);
    }
}

TEST_F(TerminalTest, TheTerminalCommandOpensItWithOnlyAClose) {
    EXPECT_TRUE(m_app->OkSheet(/*fromKeyboard=*/false));
    EXPECT_EQ(StackIndex(PApp::kMainStackCell), PApp::kMainPages);
    m_app->RunCommand(PApp::kCommandTerminal, nullptr);
    EXPECT_EQ(StackIndex(PApp::kMainStackCell), PApp::kMainSheet);
    EXPECT_EQ(StackIndex(PApp::kSheetStackCell), PApp::kSheetTerminal);
    EXPECT_STREQ(TextOf(PApp::kSheetCaptionId).GetText(), "TERMINAL");
    EXPECT_STREQ(TextOf(PShell::kSheetOkId).GetText(), "Close");
    EXPECT_FALSE(m_app->CancelSheet());
    EXPECT_EQ(StackIndex(PApp::kMainStackCell), PApp::kMainSheet);
    EXPECT_TRUE(m_app->OkSheet(/*fromKeyboard=*/false));
    EXPECT_EQ(StackIndex(PApp::kMainStackCell), PApp::kMainPages);
}

TEST_F(TerminalTest, TheSheetShowsTheConsoleOnItsDarkBackground) {
    Run("object_update");
    m_app->Paint();
    const auto image = ReadAll(m_app->gpu);
    SavePicture(*image, "editor-terminal-sheet");
    const REC2& console = m_terminal->console->cell->rect;
    const REC2& input = m_terminal->input->cell->rect;
    EXPECT_EQ(input.h, kInputHeight);
    EXPECT_GE(input.y, console.y + console.h);
    std::set<uint32_t> colours;
    for (int y = console.y; y < console.y + console.h && y < image->height; y++)
        for (int x = console.x; x < console.x + console.w && x < image->width; x++)
            colours.insert(PixelAt(*image, x, y) & 0xFFFFFF);
    EXPECT_TRUE(colours.contains(PSheetTerminal::kConsoleBackground));
    EXPECT_GT(colours.size(), 2u) << "text makes more than a background";
}

TEST_F(TerminalTest, ShiftEnterAddsALineAndEnterRunsThemAll) {
    m_app->Show(true);
    DispatchWaiting();
    m_app->SetFocusControl(m_terminal->input, /*notify=*/true);
    m_terminal->input->Select(0, 0, 0, 0, 0);
    m_terminal->input->InsertText("project_newAsset o_one");
    PressKey(SDLK_RETURN, {SDLK_LSHIFT});
    EXPECT_EQ(StackIndex(PApp::kMainStackCell), PApp::kMainSheet);
    EXPECT_EQ(m_terminal->input->GetLineCount(), 2);
    EXPECT_FALSE(Exists("O_ONE"));
    m_terminal->input->InsertText("project_newAsset o_two");
    PressKey(SDLK_RETURN);
    EXPECT_TRUE(Exists("O_ONE"));
    EXPECT_TRUE(Exists("O_TWO"));
    SString left;
    m_terminal->input->GetText(left);
    EXPECT_TRUE(left.IsEmpty());
}
