/*
 * Checks the block view of a script: how it lays out boxes, what a point hits, and how edits,
 * pastes and undo change the blocks. A test gives script text to SetCode, which parses and lays it
 * out, then reads the resulting boxes or blocks; after changing mode or scroll by hand it must
 * call Layout or paint before the boxes follow. Measuring text at 8 pixels a character makes the
 * expected positions exact. The second half compares blocks as script lines through Codes, since
 * that shows order and content at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "editors/script/CompletionProjectTest.h"
#include "editors/script/PGuiVisual.h"
#include "editors/script/PVisualInstruction.h"
#include "editors/script/ProcessInterpreter.h"
#include "editors/script/VisualCode.h"
#include "graphics/Pictures.h"
#include "gui/GuiTest.h"
#include "script/PFunctionInfo.h"
#include "script/PInterpreter.h"
#include "shell/EditorIcons.h"

namespace {

constexpr int kCharWidth = 8;
using Box = PVisualInstruction::Box;

// A shown window whose content is one block view measuring every character 8
// pixels wide, with the process's interpreter.
class PGuiVisualTest : public GuiTest {
protected:
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 240;

    // The global Interpreter has to exist before a view parses code, so it is made once for the
    // suite and outlives the window of each test.
    static void SetUpTestSuite() { ProcessInterpreter::Make(); }
    static void TearDownTestSuite() { ProcessInterpreter::Drop(); }
    void SetUp() override {
        GuiTest::SetUp();
        view = ShowWithView<PGuiVisual>(window, kWidth, kHeight, 0);
        ASSERT_NE(view, nullptr);
        view->SetTextMeasurer(
            [](const SString& text, bool) { return text.GetLength() * kCharWidth; });
    }
    void TearDown() override {
        // Picture loads the icon surfaces with the window's gpu, so they are released before the
        // window goes. Tests that take no picture come through here with none loaded.
        FreeIconSurfaces();
        Destroy(window);
        GuiTest::TearDown();
    }
    const PVisualInstruction& Block(int index) const { return *view->GetBlocks()[size_t(index)]; }
    // A box is its text plus 12 pixels in all: "note" is 4 * 8 + 12 = 44 wide.
    static int Width(const SString& text) { return text.GetLength() * kCharWidth + 12; }
    static const SString& Shown(const PFunctionInfo& function) {
        return function.displayName.IsEmpty() ? function.name : function.displayName;
    }
    void Picture(const char* name) {
        LoadIconSurfaces(&window.gpu, /*load=*/true);
        window.Paint();
        SavePicture(*ReadAll(window.gpu), name);
    }

    RecordingGui window;
    PGuiVisual* view = nullptr;
};

// Rows are 28 apart, so row 1 starts at y = 2 + 28 = 30, and one open block indents by 20, from x
// = 44 to 64. Boxes in a row stand 4 pixels apart. The end closes the block before it is placed,
// so it returns to x = 44.
TEST_F(PGuiVisualTest, RowsIndentByOpenBlocks) {
    view->SetCode("if talking\nadd x 3 // note\nend", true);
    const REC2 keyword = Block(0).GetBox(Box::kBoxKeyword).laid;
    EXPECT_EQ(keyword, (REC2{44, 2, Width(Interpreter->GetDisplayForms().GetAt(6)), 24}));
    const PVisualInstruction& add = Block(1);
    const REC2 function = add.GetBox(Box::kBoxFunction).laid;
    EXPECT_EQ(function, (REC2{64, 30, Width(Shown(*add.function)), 24}));
    ASSERT_EQ(add.GetParamBoxes().size(), 2u);
    EXPECT_EQ(add.GetParamBoxes()[0].laid, (REC2{function.x + function.w + 4, 30, 8 + 12, 24}));
    const REC2 last = add.GetParamBoxes()[1].laid;
    EXPECT_EQ(add.GetBox(Box::kBoxTrailingComment).laid, (REC2{last.x + last.w + 4, 30, 44, 24}));
    EXPECT_EQ(Block(2).GetBox(Box::kBoxKeyword).laid.x, 44);
    EXPECT_EQ(view->GetContentWidth(), add.GetBox(Box::kBoxTrailingComment).laid.x + 44);
}

TEST_F(PGuiVisualTest, MarkersAndTheAddButton) {
    view->SetCode("set x 1\nset_parent O_A\nadd * 3\nreturn", true);
    EXPECT_EQ(Block(0).GetBox(Box::kBoxAddButton).laid.w, 22);
    const PVisualInstruction& parent = Block(1);
    const REC2 optional = parent.GetBox(Box::kBoxOptionalMarker).laid;
    EXPECT_EQ(optional.w, 16);
    // The marker is 16 wide and followed by the usual gap of 4, hence 20.
    EXPECT_EQ(parent.GetParamBoxes()[1].laid.x, optional.x + 20);
    EXPECT_EQ(parent.GetBox(Box::kBoxAddButton).laid.w, 0);
    // An unset argument's box has room for its star.
    EXPECT_GE(Block(2).GetParamBoxes()[0].laid.w, 12 + 16);
    // A bare return shows "0".
    ASSERT_EQ(Block(3).GetParamBoxes().size(), 1u);
    EXPECT_EQ(Block(3).GetParamBoxes()[0].laid.w, Width(SString("0")));
    // Fewer arguments than the parameters: no button.
    PVisualInstruction fewer;
    // Block 0 without its last argument becomes "set x". The copy forgets its widths because they
    // were measured with both arguments. The missing argument still gets a box, so the row shows
    // more than one, but there is nothing to add after it yet.
    fewer.CopyFrom(Block(0));
    fewer.params.pop_back();
    fewer.ForgetWidths();
    view->SetInstruction(fewer);
    EXPECT_EQ(Block(0).GetBox(Box::kBoxAddButton).laid.w, 0);
    EXPECT_GT(Block(0).GetParamBoxes().size(), 1u);
}

// A long script keeps boxes for the rows on the screen only; the widest row far
// below still sets the content width, and gets its boxes when scrolled to.
TEST_F(PGuiVisualTest, OnlyTheRowsOnTheScreenKeepTheirBoxes) {
    std::string text;
    for (int i = 0; i < 200; i++)
        text += "quit\n";
    text += "add x 123456789 // the widest row\nquit";
    view->SetCode(text.c_str(), true);
    EXPECT_GT(Block(0).GetBox(Box::kBoxFunction).laid.w, 0);
    EXPECT_EQ(Block(200).layout, nullptr);
    EXPECT_EQ(Block(200).GetBox(Box::kBoxFunction).laid.w, 0);
    const int widest = view->GetContentWidth();
    // Vertical scroll counts rows, not pixels: with row 195 at the top, row 200 is the sixth shown
    // and lies 5 row heights below the margin. Row 0 gives up its layout in the same pass.
    view->scroll.y = 195;
    view->Layout(/*updateScroll=*/false);
    EXPECT_EQ(Block(0).layout, nullptr);
    const REC2 comment = Block(200).GetBox(Box::kBoxTrailingComment).laid;
    EXPECT_EQ(comment.y, PGuiVisual::kDefaultMargin + PGuiVisual::kRowHeight * 5);
    EXPECT_EQ(comment.x + comment.w, widest);
    EXPECT_EQ(view->GetContentWidth(), widest);
}

TEST_F(PGuiVisualTest, BoxesLeftOfTheAreaAreClipped) {
    view->SetCode("add x 3", true);
    // Scrolling by 30 moves the function box from x = 44 to 14, while the area for blocks starts
    // at 42. The laid box keeps its true place; the clipped one loses the 42 - 14 = 28 pixels on
    // the left, and its width stops at 0 when the box is narrower than that.
    view->contentSize.x = 1000;
    view->scroll.x = 30;
    view->Layout(false);
    const VISUAL_BOX& function = Block(0).GetBox(Box::kBoxFunction);
    EXPECT_EQ(function.laid.x, 14);
    EXPECT_EQ(function.clipped, (REC2{42, 2, std::max(0, function.laid.w - 28), 24}));
}

// The same point means different things by mode. In mode 0, x = 4 is in the strip, even below the
// last row where no row is hit, and x = 30 is on a row's handle. Mode 2 still finds the row but
// reports neither handle nor keyword, and the points tried in mode 1 hit nothing. The box
// positions are read once, before the loop changes the mode, so only mode 0 cases use them.
TEST_F(PGuiVisualTest, HitTestByMode) {
    view->SetCode("if talking\nadd x 3", true);
    const PVisualInstruction& add = Block(1);
    const REC2 param = add.GetParamBoxes()[1].laid;
    struct CASE {
        int mode;
        VEC2 point;
        int row;
        bool strip, handle, keyword, function;
        int param;
    } cases[] = {
        {0, {46, 4}, 0, false, false, true, false, -1},
        {2, {46, 4}, 0, false, false, false, false, -1},
        {0, {add.GetBox(Box::kBoxFunction).laid.x + 1, 31}, 1, false, false, false, true, -1},
        {0, {param.x + 1, param.y + 1}, 1, false, false, false, false, 1},
        {0, {4, 31}, 1, true, false, false, false, -1},
        {0, {30, 31}, 1, false, true, false, false, -1},
        {2, {30, 31}, 1, false, false, false, false, -1},
        {0, {4, 200}, -1, true, false, false, false, -1},
        {1, {4, 200}, -1, false, false, false, false, -1},
        {1, {4, 31}, -1, false, false, false, false, -1},
        {0, {-1, 31}, -1, false, false, false, false, -1},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " at " + std::to_string(c.point.x) + ", " +
                     std::to_string(c.point.y));
        view->mode = c.mode;
        view->Layout(false);
        const VISUAL_HIT hit = view->HitTest(c.point);
        EXPECT_EQ(hit.row, c.row);
        EXPECT_EQ(hit.inStrip, c.strip);
        EXPECT_EQ(hit.onHandle, c.handle);
        EXPECT_EQ(hit.onKeyword, c.keyword);
        EXPECT_EQ(hit.onFunction, c.function);
        EXPECT_EQ(hit.param, c.param);
    }
}

// The second argument of SetCode decides the history: true empties it, false keeps it. The step
// pushed while "add x 3" was shown therefore survives the next SetCode and brings that text back.
// Pushing beyond kMaxUndo leaves the count at the limit.
TEST_F(PGuiVisualTest, UndoKeepsTheNewestSteps) {
    view->SetCode("quit", true);
    for (int i = 0; i < 300; i++)
        view->PushUndo();
    EXPECT_EQ(view->GetUndoCount(), PGuiVisual::kMaxUndo);
    view->SetCode("add x 3", false);
    view->PushUndo();
    view->SetCode("quit", false);
    ASSERT_TRUE(view->PopUndo());
    EXPECT_STREQ(view->GetCode(false).GetText(), "add x 3");
    view->SetCode("quit", true);
    EXPECT_EQ(view->GetUndoCount(), 0);
}

TEST_F(PGuiVisualTest, PicturesOfTheModes) {
    view->SetTextMeasurer(nullptr);
    view->SetCode("// greet the guard\nif said D_TALK 3\n\tset x 1 // count\n\tadd * 3\nelse\n"
                  "\tset_parent O_KEY\nreturn\nend\nelse",
                  true);
    // The last else stands after the end that closed the if, so the pictures have an invalid block
    // to show.
    ASSERT_NE(view->GetFirstInvalid(), nullptr);
    // Row 1 starts at 2 + 28, and 5 pixels further down at x = 30 is its handle. The next point
    // uses 2 + 56 + 5 for row 2 in the same way.
    view->hoverPoint = {30, 2 + 28 + 5};
    Picture("BlockViewNormal");
    view->hoverPoint = {view->GetBlocks()[2]->GetParamBoxes()[0].laid.x + 2, 2 + 56 + 5};
    Picture("BlockViewHoverArgument");
    view->mode = PGuiVisual::kModeCondition;
    view->SetCode("said D_TALK 3", true);
    Picture("BlockViewCondition");
    view->mode = PGuiVisual::kModeInstruction;
    view->SetCode("add x", true);
    Picture("BlockViewInstruction");
    view->shown = false;
    Picture("BlockViewHidden");
}

} // namespace

namespace {

// Writes each block from a list of its own, so lines carry no indentation from the blocks around
// them. CopyFrom leaves the view's blocks untouched, and passing false writes the copy although it
// is not selected.
std::vector<std::string> Codes(const PGuiVisual& view) {
    std::vector<std::string> lines;
    for (const auto& block : view.GetBlocks()) {
        VisualBlocks one;
        one.push_back(std::make_unique<PVisualInstruction>());
        one[0]->CopyFrom(*block);
        lines.emplace_back(WriteVisualBlocks(*Interpreter, one, false).GetText());
    }
    return lines;
}

using Lines = std::vector<std::string>;

// A refused deletion must leave no undo step, or the next undo would appear to do nothing. The
// successful one notifies the parent once.
TEST_F(PGuiVisualTest, DeletingNothingSelectedChangesNothing) {
    view->SetCode("quit\nadd x 3", true);
    EXPECT_FALSE(view->DeleteSelection());
    EXPECT_EQ(view->GetUndoCount(), 0);
    view->GetBlocks()[1]->selected = true;
    EXPECT_TRUE(view->DeleteSelection());
    EXPECT_EQ(Codes(*view), (Lines{"quit"}));
    const std::vector<uint32_t> codes = CodesOf(&window);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), PGuiVisual::kNotifyBlocksChanged), 1);
}

// Moving down puts the block after its target, moving up puts it before, so in both cases it takes
// the target's place. A move onto itself must not push a step: two undos then exactly reverse the
// two real moves.
TEST_F(PGuiVisualTest, MovesAreUndone) {
    view->SetCode("quit\nadd x 3\nset y 1", true);
    ASSERT_TRUE(view->MoveBlock(view->GetBlocks()[0].get(), view->GetBlocks()[2].get()));
    EXPECT_EQ(Codes(*view), (Lines{"add x 3", "set y 1", "quit"}));
    ASSERT_TRUE(view->MoveBlock(view->GetBlocks()[2].get(), view->GetBlocks()[1].get()));
    EXPECT_EQ(Codes(*view), (Lines{"add x 3", "quit", "set y 1"}));
    EXPECT_FALSE(view->MoveBlock(view->GetBlocks()[0].get(), view->GetBlocks()[0].get()));
    view->Undo();
    view->Undo();
    EXPECT_EQ(Codes(*view), (Lines{"quit", "add x 3", "set y 1"}));
}

// Clearing an argument keeps the block and its comment, clearing the keyword of the end removes
// the whole block, and clearing a function is refused. The hit is reset between calls so that only
// one part is named at a time.
TEST_F(PGuiVisualTest, RightClickClearsThePartUnderIt) {
    view->SetCode("if talking\nadd x 3 // note\nend", true);
    VISUAL_HIT hit;
    hit.block = view->GetBlocks()[1].get();
    hit.param = 1;
    ASSERT_TRUE(view->ClearPart(hit));
    EXPECT_EQ(Codes(*view)[1], "add x // note");
    hit = {};
    hit.block = view->GetBlocks()[1].get();
    hit.param = 0;
    ASSERT_TRUE(view->ClearPart(hit));
    EXPECT_EQ(Codes(*view)[1], "add // note");
    hit = {};
    hit.block = view->GetBlocks()[2].get();
    hit.onKeyword = true;
    ASSERT_TRUE(view->ClearPart(hit));
    EXPECT_EQ(view->GetBlocks().size(), 2u);
    // The add without its arguments is the first fault, before the open if.
    EXPECT_EQ(view->GetFirstInvalid(), view->GetBlocks()[1].get());
    hit = {};
    hit.block = view->GetBlocks()[1].get();
    hit.onFunction = true;
    EXPECT_FALSE(view->ClearPart(hit));
}

// The pasted blocks take over the selection from the block they were placed above. A line that is
// not script comes in as a comment instead of being dropped, and empty text is refused.
TEST_F(PGuiVisualTest, PasteGoesAboveTheOneSelectedBlock) {
    view->SetCode("quit\nadd x 3\nset y 1", true);
    view->GetBlocks()[1]->selected = true;
    ASSERT_TRUE(view->PasteText(SString("set a 1\r\nnot script")));
    EXPECT_EQ(Codes(*view), (Lines{"quit", "set a 1", "// not script", "add x 3", "set y 1"}));
    std::vector<bool> selected;
    for (const auto& block : view->GetBlocks())
        selected.push_back(block->selected);
    EXPECT_EQ(selected, (std::vector<bool>{false, true, true, false, false}));
    EXPECT_FALSE(view->PasteText(SString("")));
}

// Here the pasted line replaces the existing condition instead of joining it, and a single undo
// restores the old one.
TEST_F(PGuiVisualTest, ConditionModePasteReplacesTheBlock) {
    view->mode = PGuiVisual::kModeCondition;
    view->SetCode("said D_TALK 3", true);
    ASSERT_TRUE(view->PasteText(SString("talking")));
    EXPECT_EQ(Codes(*view), (Lines{"talking"}));
    view->Undo();
    EXPECT_EQ(Codes(*view), (Lines{"said D_TALK 3"}));
}

TEST_F(PGuiVisualTest, DoubleClickOnAHandleDuplicatesAbove) {
    view->SetCode("quit\nadd x 3", true);
    view->GetBlocks()[1]->selected = true;
    // This point is on the handle of row 1, at y = 2 + 28 + 5. Both rows read alike afterwards, so
    // the selection is checked too: the block now at index 1 must be unselected.
    view->OnMouse(kCtrlLeftDoubleClick, GUIMOUSE{30, 2 + 28 + 5});
    EXPECT_EQ(Codes(*view), (Lines{"quit", "add x 3", "add x 3"}));
    EXPECT_FALSE(view->GetBlocks()[1]->selected);
}

} // namespace
