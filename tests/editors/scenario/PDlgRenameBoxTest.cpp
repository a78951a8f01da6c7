/*
 * Drives the rename dialog through its real window, by itself and from the scenario page. Before a
 * modal run the tests queue actions with DuringRun, because DoModal returns only when the dialog
 * has ended; the queued actions then type, look at the state and push the key or event that ends
 * the run. Without a run, the dialog can still be typed into once it is open, which the first test
 * uses. The placement test passes its result from one dialog to the next through the registry.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/desktop/SRegistry.h"
#include "editors/scenario/PDlgRenameBox.h"
#include "editors/scenario/ScenarioViewTest.h"
#include "gui/boxes/BoxTest.h"
#include "gui/controls/SGuiButton.h"
#include "gui/list/SGuiList.h"
#include "gui/text/SGuiText.h"
#include "platform/WindowPosition.h"
#include "shell/EditorIcons.h"

namespace {

using Names = std::vector<std::string>;

// The key under which the dialog keeps its placement value; the placement test reads it directly.
constexpr const char* kPreferences = "Software\\Tolmar Varnok\\Varnok\\2";

// Replaces the field's text as typing does.
void Retype(SGuiText* field, const char* text) {
    // Keys go to the focused control, so focus comes first. With all text selected, one Delete
    // empties the field, which also covers an empty new text, where no text event is pushed.
    // DispatchWaiting handles the queued events, so the preview is up to date on return.
    field->SetFocus();
    field->SelectAll();
    PushKey(SDLK_DELETE, true);
    PushKey(SDLK_DELETE, false);
    if (*text) PushText(text);
    DispatchWaiting();
}

// The rename dialog over names, run modally with actions and keys queued before;
// "#9_taken" is a box of the scenario.
class PDlgRenameBoxTest : public BoxTest {
protected:
    void Make(const Names& names) {
        SStringArray array;
        for (const std::string& name : names)
            array.Add(name.c_str());
        // The second argument answers whether a name is in use. It compares the whole name, so
        // "#9_taken_door" is free.
        dialog = std::make_unique<PDlgRenameBox>(
            array, [](const char* name) { return std::string(name) == "#9_taken"; });
        ASSERT_TRUE(dialog->Open(nullptr));
    }
    void TearDown() override {
        FreeIconSurfaces();
        // The dialog may be missing if a test stopped before Make, and its window must be gone
        // before the base class takes down what lies beneath.
        if (dialog) Destroy(*dialog);
        dialog.reset();
        BoxTest::TearDown();
    }
    int64_t Run() {
        // Starts with the chapter field focused. It may be called repeatedly for one open dialog,
        // as the test of the ways to cancel does.
        return dialog->DoModal(PDlgRenameBox::kChapterId, nullptr, nullptr, /*disableAll=*/true);
    }
    Names NewNames() const {
        Names names;
        for (int i = 0; i < dialog->GetNewNames().GetCount(); i++)
            names.emplace_back(dialog->GetNewNames().GetAt(i).GetText());
        return names;
    }
    // Reads the rows of the list itself, so that comparing it with NewNames shows whether the
    // display and the result agree.
    Names Shown() const {
        Names shown;
        SArray<ID> rows;
        dialog->previewList->GetChildren(&rows, SGuiList::kRoot, false);
        for (int i = 0; i < rows.GetCount(); i++)
            shown.emplace_back(dialog->previewList->GetSubText(rows[i], dialog->nameColumn).GetText());
        return shown;
    }
    static std::string Text(const SGuiText* field) {
        SString text;
        field->GetText(text);
        return text.GetText();
    }

    PrivateRegistry m_registry;
    std::unique_ptr<PDlgRenameBox> dialog;
};

} // namespace

TEST_F(PDlgRenameBoxTest, FieldsShowTheSharedPartAndTypingPreviews) {
    Make({"#12_hall_door", "#12_hall_key"});
    EXPECT_EQ(Text(dialog->chapterField), "12");
    EXPECT_EQ(Text(dialog->sequenceField), "hall");
    EXPECT_EQ(Shown(), (Names{"#12_hall_door", "#12_hall_key"}));
    EXPECT_TRUE(dialog->okButton->enabled);

    const struct {
        const char* chapter;
        const char* sequence;
        Names shown;
        // Whether OK is enabled after the step.
        bool ok;
    } steps[] = {
        {"13", "hall", {"#13_hall_door", "#13_hall_key"}, true},
        {"13", "Gr\xc3\xa9" "at hall!", {"#13_Greathall_door", "#13_Greathall_key"}, true},
        {"9", "", {"#9_door", "#9_key"}, true},
        {"9", "_", {"#9_door", "#9_key"}, true},
        {"9", "taken", {"#9_taken_door", "#9_taken_key"}, true},
        {"", "9_taken", {"#9_taken_door", "#9_taken_key"}, true},
        {"12", "hall", {"#12_hall_door", "#12_hall_key"}, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.chapter) + "|" + step.sequence);
        // Both fields are set before anything is checked, since between the two calls the preview
        // mixes the new chapter with the old sequence.
        Retype(dialog->chapterField, step.chapter);
        Retype(dialog->sequenceField, step.sequence);
        EXPECT_EQ(Shown(), step.shown);
        EXPECT_EQ(NewNames(), step.shown);
        EXPECT_EQ(dialog->okButton->enabled, step.ok);
    }
}

TEST_F(PDlgRenameBoxTest, ABadNameDisablesOkAndEnter) {
    LoadIconSurfaces(&m_driver.gpu, /*load=*/true);
    // The names share the chapter but no first word, so the sequence starts out empty.
    Make({"#9_a_x", "#9_a_x_", "#9_door"});
    EXPECT_EQ(Text(dialog->chapterField), "9");
    EXPECT_EQ(Text(dialog->sequenceField), "");
    // The first two would both be "#9_b_a_x".
    Retype(dialog->sequenceField, "b");
    // The second name leaves "a_x_" behind the chapter, and its final underscore is lost when a
    // new name is put together.
    EXPECT_EQ(Shown(), (Names{"#9_b_a_x", "#9_b_a_x", "#9_b_door"}));
    EXPECT_FALSE(dialog->okButton->enabled);
    EXPECT_TRUE(dialog->HasError());

    // This Enter must not end the run; the next action proves it by finding the dialog still
    // running.
    DuringRun([](SGui&) { PushPress(SDLK_RETURN); });
    DuringRun([this](SGui& focused) {
        EXPECT_EQ(&focused, dialog.get());
        EXPECT_TRUE(dialog->modalRunning);
        Picture(*dialog, "RenameBoxDialogRefused");
        // Clearing the sequence brings back the analysed fields and with them the original names,
        // so OK is enabled again. The chapter goes to 10 for a picture and back to 9, which is
        // what the final names expect.
        Retype(dialog->sequenceField, "");
        EXPECT_TRUE(dialog->okButton->enabled);
        Retype(dialog->chapterField, "10");
        Picture(*dialog, "RenameBoxDialogChapter");
        Retype(dialog->chapterField, "9");
    });
    DuringRun([](SGui&) { PushPress(SDLK_RETURN); });
    EXPECT_EQ(Run(), PDlgRenameBox::kResultOk);
    // Fields back at their analysed values give every name back unchanged, including the final
    // underscore of the second.
    EXPECT_EQ(NewNames(), (Names{"#9_a_x", "#9_a_x_", "#9_door"}));
}

// One dialog is run four times, each time answered by the action queued just before. A cancelled
// run does not spoil the next one: the last still ends with OK and the right names.
TEST_F(PDlgRenameBoxTest, EscapeCancelAndTheCloseBoxEndWithMinusOne) {
    Make({"#4_cellar_lamp"});
    Picture(*dialog, "RenameBoxDialog");
    DuringRun([](SGui&) { PushPress(SDLK_ESCAPE); });
    EXPECT_EQ(Run(), PDlgRenameBox::kResultCancel);
    DuringRun([this](SGui&) { PushWindowEvent(dialog->handle, SDL_WINDOWEVENT_CLOSE); });
    EXPECT_EQ(Run(), PDlgRenameBox::kResultCancel);
    DuringRun([this](SGui&) {
        SGuiBase* cancel = nullptr;
        dialog->controlsById.Find(ID{PDlgRenameBox::kCancelId}, cancel);
        ASSERT_NE(cancel, nullptr);
        // The notification is sent straight to the dialog with the button as its sender, so no
        // mouse event is needed.
        dialog->OnNotify(cancel, 4000, 0, 0, nullptr);
    });
    EXPECT_EQ(Run(), PDlgRenameBox::kResultCancel);
    DuringRun([this](SGui&) { dialog->OnNotify(dialog->okButton, 4000, 0, 0, nullptr); });
    EXPECT_EQ(Run(), PDlgRenameBox::kResultOk);
    EXPECT_EQ(NewNames(), (Names{"#4_cellar_lamp"}));
}

TEST_F(PDlgRenameBoxTest, ThePlacementIsSavedAfterTheRunAndRestoredByTheNext) {
    // A placement left from before would make the later comparison meaningless, so the test first
    // makes sure that none is stored.
    EXPECT_TRUE(SRegistry().GetString(kPreferences, PDlgRenameBox::kPlacementValue).IsEmpty());
    Make({"#1_a"});
    // The box keeps its own width: it is moved, and only its height changed.
    WINDOWRECT moved;
    ASSERT_TRUE(platform::GetWindowRect(dialog->handle, moved));
    // Edges are stored, not sizes: left 30, top 40 and a height of 360 give a bottom of 400, and
    // the right edge is 30 plus the width.
    moved = {30, 40, moved.width, 360};
    DuringRun([this, moved](SGui&) {
        platform::MoveWindow(dialog->handle, moved.x, moved.y, moved.width, moved.height);
        PushPress(SDLK_ESCAPE);
    });
    Run();
    const SString saved = SRegistry().GetString(kPreferences, PDlgRenameBox::kPlacementValue);
    const std::string placed = R"("left":30,"top":40,"right":)" +
                               std::to_string(moved.x + moved.width) + R"(,"bottom":400)";
    // Find gives -1 when the text is missing, so all four edges must appear together in this
    // order.
    EXPECT_NE(saved.Find(placed.c_str()), -1) << saved.GetText();
    Destroy(*dialog);

    // The second dialog is opened but not run, so the placement must already be restored on
    // opening.
    Make({"#1_a"});
    WINDOWRECT rect;
    ASSERT_TRUE(platform::GetWindowRect(dialog->handle, rect));
    EXPECT_EQ(rect, moved);
}

namespace {

// The scenario page whose rename runs the dialog, answered by queued actions.
class RenameOnPageTest : public BoxTestOn<ScenarioViewTest> {
protected:
    static PDlgRenameBox& Focused(SGui& focused) {
        auto* dialog = dynamic_cast<PDlgRenameBox*>(&focused);
        EXPECT_NE(dialog, nullptr);
        // Gives the caller a valid object after the failed expectation above, since the function
        // returns a reference.
        static PDlgRenameBox none({}, nullptr);
        return dialog ? *dialog : none;
    }

    PrivateRegistry m_registry;
};

} // namespace

TEST_F(RenameOnPageTest, TheDialogRenamesTheSelectedBoxesOnOkOnly) {
    // Boxes 2 and 3 share chapter 12 and the word hall. Box 4 is not selected and holds the name
    // that box 3 would get under chapter 13.
    ASSERT_TRUE(Load(R"({"boxes":[{"type":256,"id":2,"name":"#12_hall_door"},)"
                     R"({"type":256,"id":3,"name":"#12_hall_key"},)"
                     R"({"type":256,"id":4,"name":"#13_hall_key"}]})"));
    SArray<SGraphBox*> selected;
    for (int id : {3, 2})
        selected.Add(Board().FindBoxById(id));
    Board().SetSelection(selected, selected[0], /*record=*/false);

    // Escape renames nothing.
    DuringRun([](SGui&) { PushPress(SDLK_ESCAPE); });
    // Blocks until the queued action has ended the dialog, so the names can be compared right
    // afterwards.
    page.RenameBoxes();
    EXPECT_EQ(Names(), (std::vector<std::string>{"2:#12_hall_door", "3:#12_hall_key", "4:#13_hall_key"}));

    // Chapter 13 meets the third box: Enter waits until the chapter is 14.
    DuringRun([](SGui& focused) {
        PDlgRenameBox& dialog = Focused(focused);
        Retype(dialog.chapterField, "13");
        EXPECT_TRUE(dialog.HasError());
        PushPress(SDLK_RETURN);
        // Handles the Enter at once, so the next line shows whether it was refused; left in the
        // queue it would prove nothing.
        DispatchWaiting();
        EXPECT_TRUE(dialog.modalRunning);
        Retype(dialog.chapterField, "14");
        PushPress(SDLK_RETURN);
    });
    page.RenameBoxes();
    // Both selected boxes move to chapter 14, and box 4 keeps its name.
    EXPECT_EQ(Names(), (std::vector<std::string>{"2:#14_hall_door", "3:#14_hall_key", "4:#13_hall_key"}));
    EXPECT_TRUE(shell->modified);
}
