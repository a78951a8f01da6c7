/*
 * Drives the block view of a script with presses, drags and modal dialogs and compares the script
 * text it gives back. A modal box holds up the call that opened it, so a test first queues an
 * action with DuringRun, then presses; the action checks and closes the box, and the press
 * returns. Drags run the other way round: the main thread sits in the drag loop while a second
 * thread feeds the pointer. What the view asks of the rest of the program ends up in the recording
 * shell, and a last group of tests swaps in a shell that has the instruction sheet.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/PushEvents.h"
#include "core/formats/SJsonObj.h"
#include "editors/script/CompletionProjectTest.h"
#include "editors/script/INSTRUCTION_EDIT.h"
#include "editors/script/PDlgParam.h"
#include "editors/script/PGuiVisual.h"
#include "editors/script/PVisualInstruction.h"
#include "editors/script/ParamValues.h"
#include "editors/script/ProcessInterpreter.h"
#include "gui/boxes/BoxTest.h"
#include "gui/list/SGuiList.h"
#include "gui/text/SGuiText.h"
#include "script/PFunctionInfo.h"
#include "script/PInterpreter.h"
#include "script/ScriptHelp.h"
#include "shell/PPage.h"
#include "shell/PSheet.h"

namespace {

using Box = PVisualInstruction::Box;
using Lines = std::vector<std::string>;

// A shown block view over the project of tests/data/script/Completion.varnok,
// whose modal boxes and dialogs run the actions queued before them.
class BlockEditTest : public BoxTestOn<CompletionProjectTest> {
protected:
    // Each Click or Drag stamps its press 1000 ticks after the one before, without really waiting,
    // which is longer than the usual double-click time.
    static constexpr uint32_t kPressInterval = 1000;
    static constexpr int kPace = 40;
    // The longest wait for one point. If nobody takes the input, the mover goes on after this and
    // the test can fail on its result instead of hanging.
    static constexpr auto kTakeLimit = std::chrono::seconds(10);

    // The interpreter has to be made before the help is read, because ReadFunctionHelp writes into
    // the object behind ProcessInterpreter::made.
    static void SetUpTestSuite() {
        ProcessInterpreter::Make();
        // The prototypes and parameter names come from the help document.
        SJsonObj help;
        ASSERT_TRUE(LoadScriptHelp(help));
        ReadFunctionHelp(*ProcessInterpreter::made, help);
    }
    static void TearDownTestSuite() { ProcessInterpreter::Drop(); }
    void SetUp() override {
        BoxTestOn<CompletionProjectTest>::SetUp();
        view = ShowWithView<PGuiVisual>(window, 480, 240, 0);
        ASSERT_NE(view, nullptr);
        // Eight pixels per character, whatever the font, so quit is 32 wide and the boxes are laid
        // out alike on every machine.
        view->SetTextMeasurer([](const SString& text, bool) { return text.GetLength() * 8; });
        DispatchWaiting();
    }
    void TearDown() override {
        // The window goes first, while the project and the shell of the base fixture still exist.
        Destroy(window);
        BoxTestOn<CompletionProjectTest>::TearDown();
    }
    Lines Code() const {
        Lines lines;
        SString text = view->GetCode(false);
        SStringArray split;
        // Empty lines are skipped, so an empty script compares equal to no lines and a final line
        // break adds none.
        text.SplitLines(&split, /*skipEmpty=*/true);
        for (int i = 0; i < split.GetCount(); i++)
            lines.emplace_back(split.GetAt(i).GetText());
        return lines;
    }
    // The index is not checked and must be below the number of blocks.
    PVisualInstruction& Block(int index) const { return *view->GetBlocks()[size_t(index)]; }
    static VEC2 Inside(const REC2& box) { return {box.x + 2, box.y + 2}; }
    // A point on the handle of a row, for a view scrolled to the top. Rows are 28 pixels high, so
    // row 2 gives the margin + 56 + 5. The tests use x 4 instead to reach the selection strip.
    static VEC2 Handle(int row) { return {30, PGuiVisual::kDefaultMargin + 28 * row + 5}; }
    // The drag loop takes only the latest pointer position of each pass: a point
    // is sent once the one before has been taken from the queue, and a while after,
    // so that a loaded machine skips none.
    static void AwaitTakenInput() {
        const auto giveUp = std::chrono::steady_clock::now() + kTakeLimit;
        // The range of event types covers motion, both button events and the wheel, so a press
        // still in the queue is waited for too.
        while (SDL_HasEvents(SDL_MOUSEMOTION, SDL_MOUSEWHEEL) &&
               std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(kPace));
    }
    // A press at from, then the moves and the release at the last point.
    void Drag(VEC2 from, std::vector<VEC2> moves) {
        const uint32_t time = m_clock += kPressInterval;
        PushMotion(window.handle, from.x, from.y);
        PushButton(window.handle, SDL_BUTTON_LEFT, true, from.x, from.y, time);
        MSG taken;
        // Peeked without removing, so the press is still there for DispatchWaiting to handle.
        platform::PeekMessage(taken, nullptr, 0, 0, PM_NOREMOVE);
        HWND handle = window.handle;
        // DispatchWaiting does not come back from the drag loop until the button is up, so the
        // moves and the release must come from another thread. It works on copies and touches
        // neither the view nor the fixture's members.
        std::thread mover([handle, from, moves, time] {
            VEC2 last = from;
            for (VEC2 move : moves) {
                AwaitTakenInput();
                PushMotion(handle, move.x, move.y);
                last = move;
            }
            // The release waits as well, so that the last move has been taken before the button
            // comes up. With no moves it comes up where it went down.
            AwaitTakenInput();
            PushButton(handle, SDL_BUTTON_LEFT, false, last.x, last.y, time + 1);
        });
        DispatchWaiting();
        // The dispatch may return before the mover has pushed everything, so what arrives late is
        // dispatched after the join.
        mover.join();
        DispatchWaiting();
    }
    // A left press handed to the view, whose modal boxes then run.
    void Press(VEC2 at) { view->OnMouse(kCtrlLeftDown, GUIMOUSE{at.x, at.y}); }
    void Click(VEC2 at, uint8_t button = SDL_BUTTON_LEFT) {
        // Unlike Press, this sends a whole click through the event queue, with the pointer moved
        // there first.
        const uint32_t time = m_clock += kPressInterval;
        PushMotion(window.handle, at.x, at.y);
        PushButton(window.handle, button, true, at.x, at.y, time);
        PushButton(window.handle, button, false, at.x, at.y, time + 1);
        DispatchWaiting();
    }
    // The dialog that has the focus, checked by the action.
    static PDlgParam& FocusedDialog(SGui& focused) {
        // If another window has the focus, the expectation fails and the action goes on with an
        // unopened dialog, so no null is dereferenced.
        auto* dialog = dynamic_cast<PDlgParam*>(&focused);
        EXPECT_NE(dialog, nullptr);
        static PDlgParam none(nullptr);
        return dialog ? *dialog : none;
    }
    static SString Value(const PDlgParam& dialog) {
        SString value;
        dialog.valueControl->GetText(value);
        return value;
    }

    RecordingGui window;
    PGuiVisual* view = nullptr;
    // Starts at SDL's own tick count, so the made-up times are on the same scale as real events.
    uint32_t m_clock = SDL_GetTicks();
};

TEST_F(BlockEditTest, DraggingAHandleMovesTheBlockWhereTheButtonComesUp) {
    view->SetCode("quit\nadd x 3\nset y 1", true);
    // The block passes row 1 on its way to row 2, and the other two move up by one.
    Drag(Handle(0), {Handle(1), Handle(2)});
    EXPECT_EQ(Code(), (Lines{"add x 3", "set y 1", "quit"}));
    EXPECT_FALSE(view->dragging);
    // Upward past the view's top: the first block stays first, the view at row 0.
    Drag(Handle(2), {Handle(0), VEC2{30, -20}});
    EXPECT_EQ(Code(), (Lines{"quit", "add x 3", "set y 1"}));
    EXPECT_EQ(view->scroll.y, 0);
    // One undo takes back the whole drag, although the block passed two rows.
    view->Undo();
    EXPECT_EQ(Code(), (Lines{"add x 3", "set y 1", "quit"}));
    // Below the view's bottom the block steps down a row at a time.
    Drag(Handle(0), {VEC2{30, 400}});
    // Only the first line is compared: add x 3 must have left row 0, however many rows it has
    // stepped down by then.
    EXPECT_EQ(Code()[0], "set y 1");
}

TEST_F(BlockEditTest, DragSelectionInTheStrip) {
    view->SetCode("quit\nadd x 3\nset y 1\nquit", true);
    // Selected beforehand to show that a drag without a modifier replaces the selection: rows 0 to
    // 2 end up selected and row 3 does not.
    Block(3).selected = true;
    Drag({4, Handle(0).y}, {{4, Handle(1).y}, {4, Handle(2).y}});
    std::vector<bool> selected;
    for (const auto& block : view->GetBlocks())
        selected.push_back(block->selected);
    EXPECT_EQ(selected, (std::vector<bool>{true, true, true, false}));
    // Below the rows without a modifier: nothing stays selected.
    Drag({4, 200}, {});
    for (const auto& block : view->GetBlocks())
        EXPECT_FALSE(block->selected);
}

TEST_F(BlockEditTest, ValueAndCommentBoxes) {
    struct CASE {
        const char* typed;
        const char* stored;
    };
    // Text with a space is stored in quotes, text that already has them is kept as typed, and a
    // single word stays bare.
    const CASE cases[] = {
        {"two words", "return \"two words\""},
        {"\"said \"\"hi\"\"\"", "return \"said \"\"hi\"\"\""},
        {"single", "return single"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.typed);
        view->SetCode("return 1", true);
        // Queued before the press, since Press returns only after the box has closed. The box
        // opens with the old value selected.
        DuringRun([&c](SGui&) {
            SGuiBox& box = FocusedBox();
            EXPECT_STREQ(box.textControl->GetSelectedText().GetText(), "1");
            box.textControl->SetText(c.typed);
            box.EndModal(SGuiBox::kResultOk);
        });
        Press(Inside(Block(0).GetParamBoxes()[0].laid));
        EXPECT_EQ(Code(), (Lines{c.stored}));
        // One step in each round, so SetCode starts the undo count afresh.
        EXPECT_EQ(view->GetUndoCount(), 1);
    }
    // Cancelled: no change and no undo step.
    view->SetCode("return 1", true);
    DuringRun([](SGui&) { FocusedBox().EndModal(SGuiBox::kResultCancel); });
    // Called directly because the result matters here: false tells that nothing was changed.
    EXPECT_FALSE(view->EditParam(&Block(0), 0));
    EXPECT_EQ(Code(), (Lines{"return 1"}));
    EXPECT_EQ(view->GetUndoCount(), 0);

    view->SetCode("add x 3 // old", true);
    DuringRun([](SGui&) {
        SGuiBox& box = FocusedBox();
        // The text is given without slashes; the block puts them in front when the script is
        // written.
        box.textControl->SetText("new note");
        box.EndModal(SGuiBox::kResultOk);
    });
    Press(Inside(Block(0).GetBox(Box::kBoxTrailingComment).laid));
    EXPECT_EQ(Code(), (Lines{"add x 3 // new note"}));
    EXPECT_TRUE(shell->modified);
}

TEST_F(BlockEditTest, SentenceDialogWritesTheNumberAndComment) {
    view->SetCode("said D_TALK 3 // Hi", true);
    SString shownValue, shownProto;
    std::vector<std::string> rows;
    // The action only collects what the dialog shows; by the time Press returns the dialog has
    // ended, so the comparisons below use these copies.
    DuringRun([&](SGui& focused) {
        PDlgParam& dialog = FocusedDialog(focused);
        shownValue = Value(dialog);
        shownProto = dialog.protoControl->GetSubText(dialog.protoRow, SGuiList::kFirst);
        SArray<ID> children;
        dialog.listControl->GetChildren(&children, SGuiList::kRoot, false);
        for (int i = 0; i < children.GetCount(); i++)
            rows.emplace_back(
                dialog.listControl->GetSubText(children[i], SGuiList::kFirst).GetText());
        // The script says Hi after the 3 while the project's sentence 3 is Bye. The value field
        // shows the script's text, but the current row is found by the number.
        EXPECT_STREQ(
            dialog.listControl->GetSubText(dialog.listControl->currentRow, SGuiList::kFirst)
                .GetText(),
            "3 // Bye");
        Picture(dialog, "ParamDialogSentence");
        // The rows carry the sentence number as data, so 2 finds Hello wherever the list puts it.
        dialog.listControl->SelectItem(
            dialog.listControl->FindItemByData(2, SGuiList::kFirst, SGuiList::kRoot), true, true,
            true);
        dialog.EndModal(PDlgParam::kResultOk);
    });
    // Argument 0 is D_TALK, argument 1 the sentence number.
    Press(Inside(Block(0).GetParamBoxes()[1].laid));
    EXPECT_STREQ(shownValue.GetText(), "3 // Hi");
    // The prototype row shows the function's rich text with parameter 1 marked, the one being
    // edited.
    EXPECT_STREQ(shownProto.GetText(),
                 MarkPrototype(Block(0).function->GetRichText(), 1).GetText());
    EXPECT_NE(shownProto.Find("<"), -1);
    // Sorted because the order of the rows is not what is tested.
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::string>{"2 // Hello", "3 // Bye"}));
    EXPECT_EQ(Code(), (Lines{"said D_TALK 2 // Hello"}));
    view->Undo();
    EXPECT_EQ(Code(), (Lines{"said D_TALK 3 // Hi"}));

    // Cancel changes nothing and keeps no step.
    view->SetCode("said D_TALK 3", true);
    DuringRun([](SGui& focused) { FocusedDialog(focused).EndModal(PDlgParam::kResultCancel); });
    EXPECT_FALSE(view->EditParam(&Block(0), 1));
    EXPECT_EQ(Code(), (Lines{"said D_TALK 3"}));
    EXPECT_EQ(view->GetUndoCount(), 0);
}

TEST_F(BlockEditTest, DoubleClickOnARowClosesTheDialogWithIt) {
    view->SetCode("said D_TALK 3", true);
    DuringRun([](SGui& focused) {
        PDlgParam& dialog = FocusedDialog(focused);
        dialog.listControl->SelectItem(
            dialog.listControl->FindItemByData(2, SGuiList::kFirst, SGuiList::kRoot), true, true,
            true);
        // Nothing here calls EndModal: the double click itself has to close the dialog and accept
        // the row, in one undo step.
        dialog.OnNotify(dialog.listControl, SGuiList::kNotifyDoubleClick, 0, 0, nullptr);
    });
    Press(Inside(Block(0).GetParamBoxes()[1].laid));
    EXPECT_EQ(Code(), (Lines{"said D_TALK 2 // Hello"}));
    EXPECT_EQ(view->GetUndoCount(), 1);
}

TEST_F(BlockEditTest, TheAddButtonEditsANewRepeatedArgument) {
    view->SetCode("start_role R_GUARD", true);
    // A line may have no function, so the pointer is tested before the function is asked whether
    // its last argument can repeat.
    ASSERT_TRUE(Block(0).function && Block(0).function->IsRepeatable());
    SString param;
    DuringRun([&param](SGui& focused) {
        PDlgParam& dialog = FocusedDialog(focused);
        // The new argument starts out empty, and accepting the dialog appends it after R_GUARD.
        // The parameter's name, compared below, comes from the help read in SetUpTestSuite.
        EXPECT_STREQ(Value(dialog).GetText(), "");
        dialog.paramControl->GetText(param);
        dialog.valueControl->SetText("R_OTHER");
        dialog.EndModal(PDlgParam::kResultOk);
    });
    Press(Inside(Block(0).GetBox(Box::kBoxAddButton).laid));
    EXPECT_EQ(Code(), (Lines{"start_role R_GUARD R_OTHER"}));
    EXPECT_STREQ(param.GetText(), "ROLE");
}

TEST_F(BlockEditTest, MiddleClickHelpsOrOpensWhatAnArgumentNames) {
    view->SetCode("said D_TALK 3\nresolved #door\nresolved door", true);
    // The clicks below index blocks 0 to 2, so the count is settled first.
    ASSERT_EQ(view->GetBlocks().size(), 3u);
    Click(Inside(Block(0).GetBox(Box::kBoxFunction).laid), SDL_BUTTON_MIDDLE);
    ASSERT_EQ(shell->help.size(), 1u);
    EXPECT_EQ(shell->help[0], Block(0).function->name.GetText());
    EXPECT_EQ(shell->pages, std::vector<int>{PPage::kHelpPage});
    EXPECT_EQ(shell->hints.back(), "");
    // The number in the next argument goes along, so D_TALK is opened at sentence 3.
    Click(Inside(Block(0).GetParamBoxes()[0].laid), SDL_BUTTON_MIDDLE);
    EXPECT_EQ(shell->opened, (std::vector<std::pair<std::string, std::string>>{{"D_TALK", "3"}}));
    Click(Inside(Block(1).GetParamBoxes()[0].laid), SDL_BUTTON_MIDDLE);
    EXPECT_EQ(shell->boxes, (std::vector<std::string>{"#door"}));
    // Without the hash, door names no box, so the counts of both records stay at one.
    Click(Inside(Block(2).GetParamBoxes()[0].laid), SDL_BUTTON_MIDDLE);
    EXPECT_EQ(shell->opened.size(), 1u);
    EXPECT_EQ(shell->boxes.size(), 1u);
}

TEST_F(BlockEditTest, AClickOnNothingOpensNoSheetWhileItIsMissing) {
    // The mode is set before the code, so each text is loaded in the mode in which it is clicked.
    // The points at 200, 200 lie below the single row, and the last click hits the function
    // itself.
    view->mode = PGuiVisual::kModeCondition;
    view->SetCode("talking", true);
    Click({200, 200});
    view->mode = PGuiVisual::kModeNormal;
    view->SetCode("quit", true);
    Click({200, 200});
    Click(Inside(Block(0).GetBox(Box::kBoxFunction).laid));
    EXPECT_TRUE(shell->sheets.empty());
    EXPECT_EQ(Code(), (Lines{"quit"}));
}

} // namespace

namespace {

TEST_F(BlockEditTest, SceneItemsListTheChosenScenesParts) {
    view->SetCode("show S_YARD.O_KEY\nshow O_KEY", true);
    std::vector<std::string> seen;
    DuringRun([&seen](SGui& focused) {
        PDlgParam& dialog = FocusedDialog(focused);
        const SGuiList& scenes = *dialog.listControl;
        const SGuiList& items = *dialog.list2Control;
        // Both lists open on the parts of the dotted value, the scene in the first and its item in
        // the second.
        seen.emplace_back(scenes.GetSubText(scenes.currentRow, SGuiList::kFirst).GetText());
        seen.emplace_back(items.GetSubText(items.currentRow, SGuiList::kFirst).GetText());
        // Cancelled, so the script is unchanged when the second block is pressed.
        dialog.EndModal(PDlgParam::kResultCancel);
    });
    Press(Inside(Block(0).GetParamBoxes()[0].laid));
    EXPECT_EQ(seen, (std::vector<std::string>{"S_YARD", "O_KEY"}));

    // Without a scene nothing is chosen until a scene is, whose parts then fill
    // the second list.
    DuringRun([&seen](SGui& focused) {
        PDlgParam& dialog = FocusedDialog(focused);
        SGuiList& scenes = *dialog.listControl;
        SGuiList& items = *dialog.list2Control;
        // A list can have a current row that is not selected, so the selection is what is tested.
        EXPECT_FALSE(scenes.IsSelected(scenes.currentRow));
        // The scene has to be selected first: O_KEY can be found in the second list only once the
        // scene has filled it.
        scenes.SelectItem(
            scenes.FindItemByText("S_YARD", SGuiList::kFirst, SGuiList::kRoot, false, true), true,
            true, true);
        items.SelectItem(
            items.FindItemByText("O_KEY", SGuiList::kFirst, SGuiList::kRoot, false, true), true,
            true, true);
        seen.emplace_back(Value(dialog).GetText());
        // A double click on a scene does not close the dialog for a scene item.
        dialog.OnNotify(&scenes, SGuiList::kNotifyDoubleClick, 0, 0, nullptr);
        EXPECT_TRUE(dialog.modalRunning);
        // A double click on the item does close the dialog, so the queued action ends here without
        // EndModal.
        dialog.OnNotify(&items, SGuiList::kNotifyDoubleClick, 0, 0, nullptr);
    });
    Press(Inside(Block(1).GetParamBoxes()[0].laid));
    EXPECT_EQ(seen.back(), "S_YARD.O_KEY");
    // The bare O_KEY is written back with the chosen scene in front of it.
    EXPECT_EQ(Code(), (Lines{"show S_YARD.O_KEY", "show S_YARD.O_KEY"}));
}

} // namespace

namespace {

// A shell with the assisted-scripting sheet, which records what it is handed.
class SheetShell : public RecordingShell {
public:
    // Null for other sheets. The view gets a pointer into this shell, so the sheet lives as long
    // as the shell does.
    PSheet* GetSheet(int sheet) const override {
        return sheet == PGuiVisual::kInstructionSheet ? &m_sheet : nullptr;
    }
    void ShowSheet(int sheet, WPARAM, LPARAM, XPARAM* x) override {
        auto* edit = static_cast<INSTRUCTION_EDIT*>(x->item[0]);
        // Recorded before created is moved away below, because the comparison needs it still in
        // place. It is true when the block to edit is the new one that the edit owns, false for a
        // block already in the view.
        shown.push_back({sheet, edit->insert, edit->index, edit->keywords,
                         edit->created.get() == edit->instruction, edit->view});
        // Taking created leaves the block with the shell; otherwise it stays with the edit.
        if (keep) kept = std::move(edit->created);
    }

    // The defaulted comparison goes member by member and compares view as a pointer, so the
    // expected records must name the same view.
    struct SHOWN {
        int sheet;
        bool insert;
        int index;
        bool keywords;
        bool created;
        PGuiVisual* view;
        bool operator==(const SHOWN&) const = default;
    };
    std::vector<SHOWN> shown;
    bool keep = false;
    std::unique_ptr<PVisualInstruction> kept;

private:
    // Mutable because GetSheet is const and yet hands out a pointer that can change the sheet.
    mutable PSheet m_sheet;
};

TEST_F(BlockEditTest, ClicksOpenTheSheetWithTheBlockToEdit) {
    // Reset first, so that the old shell is gone before the new one is constructed; assigning
    // alone would have both alive for a moment. No project is opened in the new one.
    shell.reset();
    shell = std::make_unique<SheetShell>();
    auto& app = static_cast<SheetShell&>(*shell);
    view->SetCode("quit\nadd x 3", true);
    Press({200, Handle(1).y});
    Press({200, 200});
    Press(Inside(Block(0).GetBox(PVisualInstruction::kBoxFunction).laid));
    // From here on the shell keeps the new block, so it outlives the call and can be checked at
    // the end.
    app.keep = true;
    view->mode = PGuiVisual::kModeCondition;
    view->SetCode("", true);
    Press({200, 200});
    using SHOWN = SheetShell::SHOWN;
    // A press right of row 1 inserts at index 1 and one below the rows gives -1. A press on a
    // function edits the existing block, so insert and created are false. In condition mode
    // keywords is false.
    EXPECT_EQ(app.shown, (std::vector<SHOWN>{{4, true, 1, true, true, view},
                                             {4, true, -1, true, true, view},
                                             {4, false, -1, true, false, view},
                                             {4, true, -1, false, true, view}}));
    ASSERT_NE(app.kept, nullptr);
    // Opening the sheet does not put the new block into the view, so the script stays empty while
    // the shell holds it.
    EXPECT_EQ(Code(), Lines{});
}

} // namespace
