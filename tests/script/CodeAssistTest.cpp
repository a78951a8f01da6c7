/*
 * Checks the editor's help for script lines: which parameter is being typed, what to offer for it,
 * what an accepted entry inserts, how far a line is indented and which function the hint names.
 * Completion runs in two steps, where FindCompletionParam fills a context from the text left of
 * the caret and FillCodeCompletionRequest turns that context into a request. The interpreter
 * supplies the functions that words are looked up in.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "InterpreterFixture.h"
#include "project/PProjectModel.h"
#include "script/COMPLETION_REQUEST.h"
#include "script/CodeAssist.h"
#include "script/PFunctionInfo.h"
#include "script/ParamKinds.h"

namespace {

using CodeAssistTest = InterpreterTest;

// The text ends with the trigger character itself. Parameters count from zero, and before the
// first one the previous word is the function's name.
struct PARAM_CASE {
    const char* left;
    char trigger;
    const char* function; // null: no list
    int param;
    const char* previous;
};

TEST_F(CodeAssistTest, FindsTheParameterBeingTyped) {
    const PARAM_CASE cases[] = {
        {"show ", ' ', "show", 0, "show"},
        {"show S_HOME.", '.', "show", 0, "show"},
        {"\tif said D_TALK ", ' ', "said", 1, "D_TALK"},
        {"add x ", ' ', "add", 1, "x"},
        // Past the last parameter that is not repeatable.
        {"add x 1 ", ' ', nullptr, 0, ""},
        // A repeatable last parameter is offered however many follow.
        {"set x 1 2 3 ", ' ', "set", 1, "3"},
        {"show O_A O_B O_C ", ' ', "show", 0, "O_C"},
        {"// show ", ' ', nullptr, 0, ""},
        {"add x // y ", ' ', "add", 1, "x"},
        {"nothing here ", ' ', nullptr, 0, ""},
        {"add \"open ", ' ', nullptr, 0, ""},
        {"   ", ' ', nullptr, 0, ""},
    };
    for (const PARAM_CASE& c : cases) {
        SCOPED_TRACE(c.left);
        CODE_PARAM_CONTEXT context;
        const bool found = FindCompletionParam(*interpreter, c.left, c.trigger, context);
        ASSERT_EQ(found, c.function != nullptr);
        // The context is read only after a hit; cases without a list stop here.
        if (!found) continue;
        EXPECT_STREQ(interpreter->GetFunction(context.function).name.GetText(), c.function);
        EXPECT_EQ(context.param, c.param);
        EXPECT_STREQ(context.previous.GetText(), c.previous);
    }
}

TEST_F(CodeAssistTest, DottedSceneItemListsThatScene) {
    PProjectModel project;
    CODE_PARAM_CONTEXT context;
    ASSERT_TRUE(FindCompletionParam(*interpreter, "show S_HOME.", '.', context));
    COMPLETION_REQUEST request;
    FillCodeCompletionRequest(*interpreter, project, context, '.', "", request);
    EXPECT_EQ(request.kind, kKindSceneItem);
    EXPECT_STREQ(request.scene.GetText(), "S_HOME");
    // Another trigger offers the scenes.
    ASSERT_TRUE(FindCompletionParam(*interpreter, "show ", ' ', context));
    // The request still holds S_HOME from the first fill, so the empty scene shows that this fill
    // resets it and does not put S_OWN there.
    FillCodeCompletionRequest(*interpreter, project, context, ' ', "S_OWN", request);
    EXPECT_STREQ(request.scene.GetText(), "");
}

TEST_F(CodeAssistTest, AcceptedEntriesAreRewrittenByTag) {
    // Choices and sentences keep the number as code and move the text behind it as a comment;
    // "12:" has no text and so gets no comment. Boxes lose their leading #, and scenes pass
    // unchanged.
    struct CASE {
        intptr_t tag;
        const char* entry;
        int value;
        const char* inserted;
    } cases[] = {
        {kKindChoice, "7: Yes, please", 7, "7 // Yes, please"},
        {kKindSentence, "12: Hello there", 12, "12 // Hello there"},
        {kKindSentence, "12:", 12, "12"},
        {kCompletionTagBoxes, "#door", 0, "door"},
        {kKindScene, "S_HOME", 0, "S_HOME"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_STREQ(RewriteAcceptedEntry(c.tag, SString(c.entry), c.value).GetText(), c.inserted);
    }
}

// Targets are counted in tabs, and -1 means there is none. An else lines up with its if, a plain
// line goes one deeper than the block keyword above it, and blank lines between are skipped. An
// end takes the level of the block it closes: in the nested while case the inner pair is already
// closed, so the last end goes to 0.
TEST(CodeIndent, TargetsFollowTheBlockKeywords) {
    struct CASE {
        std::vector<std::string> lines;
        int line;
        int target;
    } cases[] = {
        {{"\t\tif x", "\t\t\telse"}, 1, 2},
        {{"\t\tif x", "\t\telse", "foo"}, 2, 3},
        {{"while x", "\twhile y", "\t\tfoo", "\tend", "end"}, 4, 0},
        {{"while x", "\twhile y", "\t\tfoo", "\tend", "\t\t\tend"}, 4, 0},
        {{"if x", "\t// note"}, 1, -1},
        {{"if x", "", "foo"}, 2, 1},
        {{"  foo"}, 0, -1},
        {{"foo", "  bar"}, 1, -1},
        {{"end"}, 0, -1},
        {{"if x", "else_if y", "\tfoo", "\t\tend"}, 3, 0},
        {{"if x"}, 5, -1},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.lines[0] + " / line " + std::to_string(c.line));
        const auto lineAt = [&](int i) { return std::string_view(c.lines[size_t(i)]); };
        EXPECT_EQ(GetIndentTarget(lineAt, int(c.lines.size()), c.line), c.target);
    }
}

TEST_F(CodeAssistTest, HintNamesTheLineFunction) {
    // A leading if is passed over to reach the function after it, but an unknown first word ends
    // the search: "bogus show" gives no hint.
    const std::pair<const char*, const char*> cases[] = {
        {"\t  show O_DOOR", "show"},
        {"if said D_TALK 3", "said"},
        {"if x", ""},
        {"bogus show", ""},
        {"", ""},
    };
    for (const auto& [line, hint] : cases) {
        SCOPED_TRACE(line);
        EXPECT_STREQ(GetHintFunction(*interpreter, line).GetText(), hint);
    }
}

} // namespace
