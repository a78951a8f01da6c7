/*
 * Exercises the script code view in a shown window: error marks, word colours, automatic
 * indentation, completion, undo and the function keys. A typical test loads a script with SetCode,
 * places the caret with Select and types, then compares the lines, the marks, the offered words or
 * what the recording shell was asked to do. Type and Key hand messages straight to the view, while
 * pushed SDL events take effect only once they are dispatched.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/SStringArray.h"
#include "editors/script/CodeViewTest.h"
#include "graphics/Pictures.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListItem.h"
#include "gui/list/SGuiListSub.h"
#include "script/CodeAssist.h"
#include "script/ParamKinds.h"

using Strings = std::vector<std::string>;

std::vector<std::string> CodeViewTest::Offered() const {
    std::vector<std::string> words;
    SGuiList* list = code->GetCompletionList();
    // The list can exist while its popup is hidden, so visibility is asked as well; either way the
    // result is empty.
    if (!list || !code->IsCompletionVisible()) return words;
    for (const auto& row : list->root->children)
        words.emplace_back(list->GetSubText(row->id, SGuiList::kFirst).GetText());
    return words;
}

namespace {

TEST_F(CodeViewTest, ErrorMarksFollowTheParse) {
    // There is one mark per line, and an empty script still has one line. The marked lines are an
    // end without an opener and a second else in the same if.
    struct CASE {
        const char* script;
        std::vector<bool> marks;
    } cases[] = {
        {"", {false}},
        {"quit\nquit", {false, false}},
        {"quit\nend\nquit", {false, true, false}},
        {"if talking\nelse\nelse\nend", {false, false, true, false}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.script);
        code->SetCode(c.script);
        EXPECT_EQ(Marks(), c.marks);
    }
}

TEST_F(CodeViewTest, GoodParseClearsEveryMark) {
    code->SetCode("quit\nend");
    code->markersA[0] = true;
    code->LoadFromString("quit\nquit");
    // Both lines are marked by hand after the load, so the cleared marks can only come from
    // CheckErrors.
    code->markersA[0] = true;
    code->markersA[1] = true;
    code->CheckErrors();
    EXPECT_EQ(Marks(), (std::vector<bool>{false, false}));
}

TEST_F(CodeViewTest, ColoursKeywordsFunctionsAssetsAndPrefixes) {
    struct CASE {
        const char* word;
        uint32_t color;
    } cases[] = {
        {"if", code->colors[SGuiText::kColorWord]},
        {"show", PGuiCode::kFunctionColor},
        {"S_YARD", PGuiCode::kAssetColor},
        {"D_TALK", PGuiCode::kAssetColor},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.word);
        // wordColors runs parallel to words, so the index found in one is used in the other. The
        // assertion keeps a word that is not found from being used as an index.
        const int index = code->words.Find(c.word);
        ASSERT_GE(index, 0);
        EXPECT_EQ(code->wordColors[index], c.color);
    }
    EXPECT_EQ(code->prefixCharacters.GetCount(), 4);
    EXPECT_EQ(code->prefixColors[code->prefixCharacters.Find('#')], PGuiCode::kBoxColor);
    EXPECT_EQ(code->prefixColors[code->prefixCharacters.Find('@')], PGuiCode::kVariableColor);
    EXPECT_EQ(code->colors[SGuiText::kColorGutter], PGuiCode::kGutterColor);
    EXPECT_NE(code->option & SGuiText::kOptionComments, 0u);
    // A second pass adds nothing twice.
    const int count = code->words.GetCount();
    // The view already ran UpdateKeywords in SetUp, so this is the repeated call.
    code->UpdateKeywords();
    EXPECT_EQ(code->words.GetCount(), count);
}

TEST_F(CodeViewTest, TypingReindentsTheLine) {
    // The typed else moves from three tabs to the two of its if, which puts the caret at 2 + 4 =
    // 6. Enter then opens the branch one level deeper, with three tabs, and ordinary text such as
    // foo stays there.
    code->SetCode("\t\tif x\n\t\t\t");
    code->Select(1, 3, -1, -1, -1);
    Type("else");
    EXPECT_EQ(Lines(), (Strings{"\t\tif x", "\t\telse"}));
    EXPECT_EQ(code->GetCaret().column, 6);
    Type("\r");
    EXPECT_EQ(Lines(), (Strings{"\t\tif x", "\t\telse", "\t\t\t"}));
    Type("foo");
    EXPECT_EQ(Lines().back(), "\t\t\tfoo");
}

TEST_F(CodeViewTest, EndMatchesTheOuterOpener) {
    code->SetCode("if x\n\twhile y\n\t\tfoo\n\tend\n\t");
    code->Select(4, 1, -1, -1, -1);
    Type("end");
    EXPECT_EQ(Lines().back(), "end");
}

TEST_F(CodeViewTest, CommentAndUnanchoredLinesKeepTheirText) {
    // Under an if without indentation a comment keeps its three tabs instead of being moved.
    code->SetCode("if x\n\t\t\t");
    code->Select(1, 3, -1, -1, -1);
    Type("// note");
    EXPECT_EQ(Lines()[1], "\t\t\t// note");
    const int undo = code->GetUndoCount();
    // With no line above to take an indentation from, the three spaces stay, and typing the letter
    // adds at most one undo step.
    code->SetCode("   ");
    code->Select(0, 3, -1, -1, -1);
    Type("x");
    EXPECT_EQ(Lines()[0], "   x");
    EXPECT_LE(code->GetUndoCount(), undo + 1);
}

TEST_F(CodeViewTest, UndoRestoresTheIndentation) {
    code->SetCode("if x\n\t\t\tels");
    // Column 6 is the end of the line, three tabs and three letters. The last letter completes
    // else and pulls the line to column 0; one undo gives the tabs back but keeps the letter, so
    // the shift is a step of its own.
    code->Select(1, 6, -1, -1, -1);
    Type("e");
    ASSERT_EQ(Lines()[1], "else");
    code->Undo();
    EXPECT_EQ(Lines()[1], "\t\t\telse");
}

TEST_F(CodeViewTest, CompletionListsTheParameterValues) {
    struct CASE {
        const char* line;
        const char* contains;
    } cases[] = {
        {"show S_YARD.", nullptr},
        {"said ", "D_TALK"},
        {"add x ", nullptr},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.line);
        code->SetCode("");
        code->Select(0, 0, -1, -1, -1);
        Type(c.line);
        const Strings offered = Offered();
        // A null means that the line is typed and the popup read, with no word required in it.
        if (!c.contains) continue;
        EXPECT_NE(std::find(offered.begin(), offered.end(), c.contains), offered.end());
    }
}

TEST_F(CodeViewTest, DottedSceneOffersItsItems) {
    code->SetCode("");
    code->Select(0, 0, -1, -1, -1);
    Type("show S_YARD.");
    const Strings offered = Offered();
    EXPECT_FALSE(offered.empty());
    // After the dot the popup must hold parts of the scene, so no word may contain the S_ that
    // scene names carry.
    for (const std::string& word : offered)
        EXPECT_EQ(word.find("S_"), std::string::npos) << word;
}

TEST_F(CodeViewTest, HashOffersTheBoxesAndAcceptsWithoutASecondHash) {
    // The names carry their own hash, so accepting one has to replace the typed hash rather than
    // follow it.
    shell->host.boxes = {{256, "#door"}, {258, "#hall"}};
    code->SetCode("if done ");
    code->Select(0, 8, -1, -1, -1);
    Type("#");
    EXPECT_EQ(Offered(), (Strings{"#door", "#hall"}));
    // Each key is dispatched before the next is pushed. The single Down lands on #door, the first
    // row.
    for (SDL_Keycode key : {SDLK_DOWN, SDLK_RETURN}) {
        PushKey(key, true);
        PushKey(key, false);
        DispatchWaiting();
    }
    EXPECT_EQ(Lines()[0], "if done #door");
}

// An undo takes back what was typed and never opens the completion list, nor keeps
// one open: only typing opens it. Enter after the last undo breaks the line rather
// than accept a word of a list that offered what is gone.
TEST_F(CodeViewTest, UndoNeitherOpensNorKeepsTheCompletionList) {
    code->SetCode("");
    code->Select(0, 0, -1, -1, -1);
    PushText("said D_TALK");
    DispatchWaiting();
    ASSERT_FALSE(Offered().empty()) << "typing opened the list";
    for (int undo = 0; !Lines()[0].empty(); undo++) {
        // Eleven characters were typed, so twenty steps are enough even at one per character; the
        // bound ends the loop if undo stops shortening the line.
        ASSERT_LT(undo, 20) << "Ctrl+Z takes the line back";
        PressKey(SDLK_z, {SDLK_LCTRL});
        EXPECT_EQ(Offered(), Strings{}) << "after Ctrl+Z to \"" << Lines()[0] << "\"";
    }
    PressKey(SDLK_RETURN);
    EXPECT_EQ(Lines(), (Strings{"", ""}));
}

TEST_F(CodeViewTest, AcceptedSentenceInsertsIdAndComment) {
    SStringArray entries;
    entries.Add("7: Yes, please");
    SArray<int> values;
    values.Add(7);
    SString word("7: Yes, please");
    XPARAM record{};
    // The notification passes its data through untyped slots: item[1] points at the values,
    // item[2] holds the number 0 itself, and item[6] points at the word, which the handler
    // rewrites in place.
    record.item[1] = &values;
    record.item[2] = reinterpret_cast<void*>(intptr_t(0));
    record.item[6] = &word;
    code->OnNotify(code, SGuiText::kNotifyCompletionChosen, 0, LPARAM(kKindChoice), &record);
    EXPECT_STREQ(word.GetText(), "7 // Yes, please");
}

TEST_F(CodeViewTest, F4GoesToWhatTheWordNames) {
    // The caret stands inside the name, and the argument after it goes along only when it is a
    // number: 14 is passed on, junk gives an empty string.
    struct CASE {
        const char* line;
        int column;
        Strings boxes;
        std::vector<std::pair<std::string, std::string>> opened;
    } cases[] = {
        {"said D_INTRO 14", 6, {}, {}},
        {"said D_TALK 14", 6, {}, {{"D_TALK", "14"}}},
        {"said D_TALK junk 3", 6, {}, {{"D_TALK", ""}}},
        {"show S_YARD", 7, {}, {{"S_YARD", ""}}},
        {"if done #door", 10, {"#door"}, {}},
        {"if nothing", 5, {}, {}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.line);
        shell->boxes.clear();
        shell->opened.clear();
        code->SetCode(c.line);
        code->Select(0, c.column, -1, -1, -1);
        // Function key codes are consecutive, so F1 + 3 is F4.
        Key(VK_F1 + 3);
        EXPECT_EQ(shell->boxes, c.boxes);
        EXPECT_EQ(shell->opened, c.opened);
    }
}

TEST_F(CodeViewTest, F1AsksHelpForFunctionsAndKeywordsOnly) {
    code->SetCode("if show S_YARD");
    // The columns fall in if, show and S_YARD; the last must leave no entry.
    for (int column : {1, 4, 9}) {
        code->Select(0, column, -1, -1, -1);
        Key(VK_F1);
    }
    EXPECT_EQ(shell->help, (Strings{"if", "show"}));
}

TEST_F(CodeViewTest, CaretMovesShowTheLineHint) {
    code->SetCode("if said D_TALK 3\nnothing\n\tshow O_KEY");
    // Drops whatever hints SetCode caused, so that only the three caret moves are compared.
    shell->hints.clear();
    // Column 1 of the first line lies in if, yet the hint is said: it follows the function of the
    // line, not the word at the caret. A line without a function gives an empty hint.
    for (int line : {0, 1, 2})
        code->SetSelectionNotify(line, 1, -1, -1, -1, /*centre=*/false);
    EXPECT_EQ(shell->hints, (Strings{"said", "", "show"}));
    code->OnMessage(kCtrlFocus, 0, 0, nullptr);
    EXPECT_EQ(shell->hints.back(), "");
}

TEST_F(CodeViewTest, PicturesOfColoursMarksAndCompletion) {
    code->SetCode(
        "// the yard\nif said D_TALK 3\n\tshow O_KEY // #door $score\n\tset $score 3\nend\nend");
    // The first end closes the if, so only the last one is marked.
    ASSERT_EQ(Marks(), (std::vector<bool>{false, false, false, false, false, true}));
    window.Paint();
    SavePicture(*ReadAll(window.gpu), "CodeView");
    code->SetCode("said ");
    code->Select(0, 5, -1, -1, -1);
    code->RequestCompletion(' ');
    // The popup is a window of its own, so it is painted and read from its own gpu.
    SGui* popup = code->GetCompletionWindow();
    ASSERT_NE(popup, nullptr);
    popup->Paint();
    SavePicture(*ReadAll(popup->gpu), "CodeViewCompletion");
}

} // namespace
