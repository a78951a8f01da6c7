/*
 * Checks the conversion between script text and visual blocks, without a window. Text is parsed
 * into blocks, which are then written back, checked for faults or edited argument by argument. The
 * interpreter is passed to each call and shared by the suite, so it must outlive the blocks, whose
 * function pointers are compared here.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editors/script/VisualCode.h"
#include "script/PFunctionInfo.h"
#include "script/PInterpreter.h"

namespace {

class VisualCodeTest : public testing::Test {
protected:
    static void SetUpTestSuite() { interpreter = std::make_unique<PInterpreter>(); }
    static void TearDownTestSuite() { interpreter.reset(); }

    VisualBlocks Load(const char* text) const {
        VisualBlocks blocks;
        ParseVisualBlocks(*interpreter, SString(text), blocks);
        return blocks;
    }
    // Writes every block, as none is selected after parsing.
    std::string RoundTrip(const char* text) const {
        return WriteVisualBlocks(*interpreter, Load(text), /*selectedOnly=*/false).GetText();
    }

    static inline std::unique_ptr<PInterpreter> interpreter;
};

// Output has one tab for each open block, "\r\n" between lines and no line break at the end. Runs
// of blanks shrink to one space, and else stands level with its if. A line that starts with no
// known word turns into a comment, but one with a known start keeps its tokens even when they make
// no valid call.
TEST_F(VisualCodeTest, RoundTripsNormaliseTheText) {
    const std::pair<const char*, const char*> cases[] = {
        {"if talking\nquit\nend", "if talking\r\n\tquit\r\nend"},
        {"   //   a note  ", "// a note"},
        {"quit   //  bye ", "quit // bye"},
        {"add   x    3", "add x 3"},
        {"add * 3", "add * 3"},
        {"while talking\n\t\t\tif talking\nbreak\nelse\nend\nend",
         "while talking\r\n\tif talking\r\n\t\tbreak\r\n\telse\r\n\tend\r\nend"},
        {"this is not script", "// this is not script"},
        {"return 1", "return 1"},
        {"return", "return"},
        // Nothing the author wrote is lost: every "*" (the parser counts them), and
        // every token of a line the parser could not read whole.
        {"alert *", "alert *"},
        {"set $y *", "set $y *"},
        {"said D_TALK * ", "said D_TALK *"},
        {"set x 1 * 3", "set x 1 * 3"},
        {"set x 3 * *", "set x 3 * *"},
        {"set x \"\"a\"b\"", "set x \"\"a\"b\""},
        {"add 1 %2", "add 1 %2"},
        {"add x 1 2", "add x 1 2"},
        {"set x", "set x"},
        {"quit now", "quit now"},
        {"end  x", "end x"},
        {"if foo * x // why", "if foo * x // why"},
        {"return a b", "return a b"},
        {"return *", "return *"},
        {"alert  alert", "alert alert"},
    };
    for (const auto& [text, written] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(RoundTrip(text), written);
    }
}

// Indentation counts from the selected blocks alone: the if was one level deep and is written at
// none, the quit goes from two to one. The unselected end is left out even though the if stays
// open.
TEST_F(VisualCodeTest, SelectedCopyStartsAtTheMargin) {
    VisualBlocks blocks = Load("while talking\n\tif talking\n\t\tquit\n\tend\nend");
    blocks[1]->selected = true;
    blocks[2]->selected = true;
    EXPECT_STREQ(WriteVisualBlocks(*interpreter, blocks, true).GetText(), "if talking\r\n\tquit");
}

// The two results are independent: an if without its end sets openBlock but marks no block
// invalid. A break is valid inside a while even through a nested if, and a commented if opens
// nothing, so the end after it is the fault.
TEST_F(VisualCodeTest, CheckFindsTheFirstInvalidBlockAndOpenBlocks) {
    struct CASE {
        const char* text;
        int firstInvalid; // -1 none
        bool open;
    } cases[] = {
        {"if talking\nquit\nend", -1, false},
        {"quit\nelse\nend", 1, false},
        {"if talking\nquit", -1, true},
        {"return", -1, false},
        {"add x quit", 0, false},
        {"add x", 0, false},
        {"break", 0, false},
        {"while talking\nif talking\nbreak\nend\nend", -1, false},
        {"if talking\nelse\nelse\nend", 2, false},
        {"// if\nend", 1, false},
        {"alert *", -1, false},
        {"set $y *", -1, false},
        {"lerp $v 0.5 1 2 *", -1, false},
        {"success #box", -1, false},
        // Lines the parser refuses stay whole, and are marked.
        {"add 1 %2", 0, false},
        {"set x \"\"a\"b\"", 0, false},
        {"set x #box", 0, false},
        {"add x 1 2", 0, false},
        {"quit now", 0, false},
        {"if talking\nend x", 1, false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.text);
        const VisualBlocks blocks = Load(c.text);
        const VISUAL_CHECK check = CheckVisualBlocks(*interpreter, blocks);
        // The check returns a pointer into the list, so it is compared by identity with the block
        // of that row.
        const PVisualInstruction* expected =
            c.firstInvalid < 0 ? nullptr : blocks[size_t(c.firstInvalid)].get();
        EXPECT_EQ(check.firstInvalid, expected);
        EXPECT_EQ(check.openBlock, c.open);
    }
}

// Setting index 3 of "set x 1" also creates index 2, which stays unset and is not written. For
// said, an unset last argument is simply left out, but an unset first one is written as "*" to
// keep 12 in second place.
TEST_F(VisualCodeTest, SettingArgumentsGrowsAndPrunes) {
    VisualBlocks blocks = Load("set x 1");
    blocks[0]->SetParamText(3, "7");
    // Unset arguments of the repeatable parameter go.
    EXPECT_STREQ(WriteVisualBlocks(*interpreter, blocks, false).GetText(), "set x 1 7");
    blocks = Load("said D_TALK 3");
    blocks[0]->SetParamDefault(1);
    EXPECT_STREQ(WriteVisualBlocks(*interpreter, blocks, false).GetText(), "said D_TALK");
    blocks[0]->SetParamText(1, "12");
    blocks[0]->SetParamDefault(0);
    EXPECT_STREQ(WriteVisualBlocks(*interpreter, blocks, false).GetText(), "said * 12");
}

// Index 1 is a second value, and that alone makes the block invalid.
TEST_F(VisualCodeTest, ReturnWithoutFunctionTakesOneValue) {
    VisualBlocks blocks = Load("return 1");
    EXPECT_EQ(CheckVisualBlocks(*interpreter, blocks).firstInvalid, nullptr);
    blocks[0]->SetParamText(1, "2");
    EXPECT_EQ(CheckVisualBlocks(*interpreter, blocks).firstInvalid, blocks[0].get());
}

// The comment is held without its slashes. Reset empties the copy only; the block it came from is
// a separate object.
TEST_F(VisualCodeTest, CopyKeepsAllButTheSelection) {
    VisualBlocks blocks = Load("add x 3 // three");
    blocks[0]->selected = true;
    PVisualInstruction copy;
    copy.CopyFrom(*blocks[0]);
    EXPECT_FALSE(copy.selected);
    EXPECT_EQ(copy.function, blocks[0]->function);
    ASSERT_EQ(copy.params.size(), 2u);
    EXPECT_STREQ(copy.trailingComment.GetText(), "three");
    copy.Reset();
    EXPECT_TRUE(copy.params.empty());
    EXPECT_EQ(copy.function, nullptr);
}

} // namespace
