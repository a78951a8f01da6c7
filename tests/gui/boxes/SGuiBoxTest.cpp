/*
 * Checks the dialog boxes at three levels: the layout Setup builds for a kind, the result a modal
 * run ends with, and the answers the Show helpers hand back. A modal run blocks, so whatever
 * should happen inside it is queued beforehand with DuringRun; that action works on the running
 * box, and it or the keys it pushes end the run. Values needed afterwards are copied into locals,
 * since a helper's box is out of reach once it returns. The section box tests put a recording
 * diagram control into the control factory; its state is static, so it must be cleared and
 * restored between runs.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/formats/SJsonObj.h"
#include "core/text/SStringArray.h"
#include "gui/boxes/BoxTest.h"
#include "gui/controls/SGuiDiagramView.h"
#include "gui/core/ControlFactory.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListItem.h"
#include "gui/text/SGuiText.h"

namespace {

// The layout test looks up these names in every box it builds. A control name absent from this
// list is never checked, so a new named control has to be added here as well as to the cases.
constexpr const char* kNames[] = {"OK",   "CANCEL", "YES",       "NO",      "RETRY",    "IGNORE",
                                  "TEXT", "TEXT2",  "LIST",      "DIAGRAM", "PROPERTY", "COLOR",
                                  "HUE",  "GRID",   "MATCHCASE", "REPLACE"};

// A box that counts its hooks.
class RecordingBox : public SGuiBox {
public:
    // None of these overrides calls the base hook, so the results expected from DoModal cannot
    // depend on what the base versions do.
    void OnYes() override { yes++; }
    void OnRetry() override { retries++; }
    void OnIgnore() override { ignores++; }
    void OnCommand() override { commands++; }

    int yes = 0;
    int retries = 0;
    int ignores = 0;
    int commands = 0;
};

// A diagram control that records what the section box asks of it.
class TestDiagram : public SGuiDiagramView {
public:
    // The call is logged before the outcome is decided, so a refused load still appears in the
    // order the test compares. A refused load leaves the board text as it was.
    bool Load(SJsonObj* object) override {
        Calls().push_back("Load");
        if (!loads) return false;
        board = object ? object->GetObj("board")->ToString(0) : "";
        return true;
    }
    // An empty object rather than empty text, so that a later save has valid JSON to parse.
    bool NewBoard() override {
        Calls().push_back("NewBoard");
        board = "{}";
        return true;
    }
    // Parses the kept text and puts it back under the key Load read it from. A board that was
    // loaded and not touched therefore comes out equal to the one given, which the section box
    // test compares as text.
    bool SaveBoardJson(SJsonObj* object) override {
        Calls().push_back("Save");
        SJsonObj saved;
        saved.Parse(board.GetText(), nullptr);
        object->GetObj("board")->CopyFrom(saved);
        return true;
    }
    // Logs a different word once the window is shown, so the order test can tell centring before
    // the show from centring after it. A control without a window counts as not shown.
    void CenterView() override {
        const SGui* window = GetWindow();
        Calls().push_back(window && window->shown ? "CenterShown" : "Center");
    }

    // One log for all instances: the factory creates the control for the box, so the test has no
    // instance of its own to ask. It outlives a test and must be cleared before a new sequence is
    // compared.
    static std::vector<std::string>& Calls() {
        static std::vector<std::string> calls;
        return calls;
    }
    // Static for the same reason as the log. A test that sets it to false has to set it back, or
    // later loads fail too.
    static inline bool loads = true;
    SString board;
};

// The test diagram in the factory while it lives.
class DiagramType {
public:
    // The log is emptied first, so calls left by an earlier test cannot show up in this one. The
    // inner conversion gives the lambda the base pointer as its return type.
    DiagramType() {
        TestDiagram::Calls().clear();
        RegisterControlType({kTypeDiagram, [] {
                                 return std::unique_ptr<SGuiBase>(std::make_unique<TestDiagram>());
                             }});
    }
    // Other tests count on the diagram type being absent from the factory, so the registration
    // must not outlast the test that needs it.
    ~DiagramType() { UnregisterControlType(kTypeDiagram); }
    // A copy would unregister the type when it dies, while the first object still relies on it.
    DiagramType(const DiagramType&) = delete;
    DiagramType& operator=(const DiagramType&) = delete;
};

class SGuiBoxTest : public BoxTest {};

// Builds each kind with Setup alone, without a modal run, and checks both directions: the listed
// names must be found and the remaining names of kNames must not.
TEST_F(SGuiBoxTest, EveryKindBuildsItsLayoutAndBindsItsNamedControls) {
    struct CASE {
        int kind;
        int width, height;
        std::vector<std::string> names;
    };
    const CASE cases[] = {
        {SGuiBox::kMessage, 300, 200, {"OK", "TEXT"}},
        {SGuiBox::kOkCancel, 300, 200, {"OK", "CANCEL", "TEXT"}},
        {SGuiBox::kYesNo, 300, 216, {"YES", "NO", "TEXT"}},
        {SGuiBox::kYesNoCancel, 300, 216, {"YES", "NO", "CANCEL", "TEXT"}},
        {SGuiBox::kRetryCancel, 300, 216, {"RETRY", "CANCEL", "TEXT"}},
        {SGuiBox::kRetryIgnoreCancel, 300, 216, {"RETRY", "IGNORE", "CANCEL", "TEXT"}},
        {SGuiBox::kColor, 500, 298, {"OK", "CANCEL", "PROPERTY", "COLOR", "HUE", "GRID"}},
        {SGuiBox::kInput, 300, 72, {"OK", "CANCEL", "TEXT"}},
        {SGuiBox::kTextEdit, 300, 126, {"OK", "CANCEL", "TEXT"}},
        {SGuiBox::kTextView, 600, 600, {"OK", "TEXT"}},
        {SGuiBox::kList, 300, 400, {"OK", "CANCEL", "LIST"}},
        {SGuiBox::kGoto, 200, 72, {"OK", "CANCEL", "TEXT"}},
        {SGuiBox::kFind, 400, 68, {"OK", "TEXT", "MATCHCASE"}},
        {SGuiBox::kReplace, 400, 89, {"OK", "TEXT", "REPLACE", "MATCHCASE"}},
        // The diagram type is not in the factory: its cell stays empty.
        {SGuiBox::kSection, 800, 800, {"OK", "TEXT", "TEXT2"}},
    };
    // A fresh box per kind, so no control bound by one layout can be mistaken for part of the
    // next.
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.kind);
        SGuiBox box;
        ASSERT_TRUE(box.Setup(c.kind, "A title", nullptr));
        EXPECT_EQ(box.kind, c.kind);
        EXPECT_EQ(box.GetClientSize(), (VEC2{c.width, c.height}));
        EXPECT_STREQ(box.caption.GetText(), "A title");
        // Every box can be made as small as 100 x 100, whatever its layout says.
        EXPECT_EQ(box.minWidth, 100);
        EXPECT_EQ(box.minHeight, 100);
        for (const char* name : kNames) {
            // Reset for each name; otherwise a hit on the previous name could pass for this one.
            SGuiBase* found = nullptr;
            box.controlsByName.Find(name, found);
            const bool expected = std::find(c.names.begin(), c.names.end(), name) != c.names.end();
            EXPECT_EQ(found != nullptr, expected) << name;
        }
        // The direct pointers have to agree with the name table and stay null where the layout
        // lacks the control: a Yes/No box has no okControl, a list or colour box no textControl.
        EXPECT_EQ(box.okControl != nullptr,
                  std::find(c.names.begin(), c.names.end(), "OK") != c.names.end());
        EXPECT_EQ(box.textControl != nullptr,
                  std::find(c.names.begin(), c.names.end(), "TEXT") != c.names.end());
        EXPECT_EQ(FindTextControl(&box), static_cast<SGuiBase*>(box.textControl));
        Destroy(box);
    }
}

// Tries the kind count itself and a negative number. Setup must refuse both and leave the handle
// null, so there is no window to destroy here.
TEST_F(SGuiBoxTest, AKindWithoutALayoutMakesNoWindow) {
    for (int kind : {int(SGuiBox::kKindCount), -1}) {
        SCOPED_TRACE(kind);
        SGuiBox box;
        EXPECT_FALSE(box.Setup(kind, "Nothing", nullptr));
        EXPECT_EQ(box.handle, nullptr);
    }
}

TEST_F(SGuiBoxTest, EnterEscapeButtonsAndCloseEndEachKindWithItsResult) {
    const auto close = [](SGui& window) { platform::SendMessage(window.handle, WM_CLOSE, 0, 0); };
    // Looks the button up only when the box is running, then hands the box the notification
    // directly, with no mouse event involved.
    const auto click = [](const char* name) {
        return [name](SGui& window) {
            SGuiBase* button = nullptr;
            window.controlsByName.Find(name, button);
            ASSERT_NE(button, nullptr);
            window.OnNotify(button, 4000, 0, 0, nullptr);
        };
    };
    // A case fills either keys or during and leaves the other null; the null one is skipped. The
    // last three numbers are the expected hook counts.
    struct CASE {
        const char* what;
        int kind;
        std::function<void()> keys;
        ACTION during;
        const char* disabled; // a control disabled before the run
        int64_t result;
        int yes, retries, ignores;
    };
    const auto press = [](SDL_Keycode key, std::initializer_list<SDL_Keycode> held = {}) {
        return [key, held] { PushPress(key, held); };
    };
    // The results are 0 for OK, -1 for cancel or close, 1 for Yes, 2 for No, 3 for Retry and 4 for
    // Ignore. Escape means No in a Yes/No box but cancel once there is a Cancel button, while
    // closing a Yes/No box gives -1, not 2. A disabled Retry still answers Enter, unlike a
    // disabled Yes.
    const CASE cases[] = {
        {"message Enter", SGuiBox::kMessage, press(SDLK_RETURN), nullptr, nullptr, 0, 0, 0, 0},
        {"message Escape", SGuiBox::kMessage, press(SDLK_ESCAPE), nullptr, nullptr, -1, 0, 0, 0},
        {"OK/Cancel Enter", SGuiBox::kOkCancel, press(SDLK_RETURN), nullptr, nullptr, 0, 0, 0, 0},
        {"Cancel button", SGuiBox::kOkCancel, nullptr, click("CANCEL"), nullptr, -1, 0, 0, 0},
        {"Yes/No Enter", SGuiBox::kYesNo, press(SDLK_RETURN), nullptr, nullptr, 1, 1, 0, 0},
        {"Yes/No Escape", SGuiBox::kYesNo, press(SDLK_ESCAPE), nullptr, nullptr, 2, 0, 0, 0},
        {"Yes/No close", SGuiBox::kYesNo, nullptr, close, nullptr, -1, 0, 0, 0},
        {"No button", SGuiBox::kYesNo, nullptr, click("NO"), nullptr, 2, 0, 0, 0},
        // Enter does nothing while Yes is disabled; Escape then ends the run.
        {"Yes disabled", SGuiBox::kYesNo, [] { PushPress(SDLK_RETURN), PushPress(SDLK_ESCAPE); },
         nullptr, "YES", 2, 0, 0, 0},
        {"Yes/No/Cancel Escape", SGuiBox::kYesNoCancel, press(SDLK_ESCAPE), nullptr, nullptr, -1, 0,
         0, 0},
        {"Yes/No/Cancel Enter", SGuiBox::kYesNoCancel, press(SDLK_RETURN), nullptr, nullptr, 1, 1,
         0, 0},
        {"Retry/Cancel Enter", SGuiBox::kRetryCancel, press(SDLK_RETURN), nullptr, nullptr, 3, 0, 1,
         0},
        {"Retry disabled Enter", SGuiBox::kRetryCancel, press(SDLK_RETURN), nullptr, "RETRY", 3, 0,
         1, 0},
        {"Retry/Ignore Enter", SGuiBox::kRetryIgnoreCancel, press(SDLK_RETURN), nullptr, nullptr, 3,
         0, 1, 0},
        {"Ignore button", SGuiBox::kRetryIgnoreCancel, nullptr, click("IGNORE"), nullptr, 4, 0, 0,
         1},
        {"input Enter", SGuiBox::kInput, press(SDLK_RETURN), nullptr, nullptr, 0, 0, 0, 0},
        {"input Escape", SGuiBox::kInput, press(SDLK_ESCAPE), nullptr, nullptr, -1, 0, 0, 0},
        {"go-to Enter", SGuiBox::kGoto, press(SDLK_RETURN), nullptr, nullptr, 0, 0, 0, 0},
        {"viewer Enter", SGuiBox::kTextView, press(SDLK_RETURN), nullptr, nullptr, 0, 0, 0, 0},
        // Only Ctrl+Enter confirms a text box; a plain Enter adds a line.
        {"text Ctrl+Enter", SGuiBox::kTextEdit,
         [] {
             // Each press handled before the next, so that Ctrl is down for the second.
             PushPress(SDLK_RETURN);
             DispatchWaiting();
             // Ctrl and Enter go down as separate events, with the releases held back until both
             // are handled, so Ctrl still counts as held when Enter arrives.
             PushKey(SDLK_LCTRL, true);
             PushKey(SDLK_RETURN, true);
             DispatchWaiting();
             // Releasing both keys keeps them from counting as held in whatever runs next.
             PushKey(SDLK_RETURN, false);
             PushKey(SDLK_LCTRL, false);
         },
         nullptr, nullptr, 0, 0, 0, 0},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingBox box;
        ASSERT_TRUE(box.Setup(c.kind, c.what, nullptr));
        // Disabled before the run starts, so the first key already meets the button in that state.
        if (c.disabled) {
            SGuiBase* control = nullptr;
            box.controlsByName.Find(c.disabled, control);
            ASSERT_NE(control, nullptr);
            control->Enable(false);
        }
        // Has to be queued before DoModal, which does not return until something has ended the
        // box.
        if (c.keys) DuringRun([&c](SGui&) { c.keys(); });
        if (c.during) DuringRun(c.during);
        const SGuiBase* text = FindTextControl(&box);
        EXPECT_EQ(box.DoModal(text ? text->id : 0, nullptr, nullptr, true), c.result);
        EXPECT_EQ(box.yes, c.yes);
        EXPECT_EQ(box.retries, c.retries);
        EXPECT_EQ(box.ignores, c.ignores);
        // The plain Enter split the empty text into two lines; a third would mean that Ctrl+Enter
        // had typed a line break as well as confirming.
        if (c.kind == SGuiBox::kTextEdit) {
            EXPECT_EQ(box.textControl->GetLineCount(), 2);
        }
        // OK posts the box command, which the box takes once it arrives.
        DispatchWaiting();
        // Only result 0 brings the command. Yes, Retry and Ignore report through their own hooks,
        // and No and cancel leave the count at zero.
        EXPECT_EQ(box.commands, c.result == 0 ? 1 : 0);
        Destroy(box);
        // Empties the queue once the window is gone, so nothing still waiting carries over into
        // the next case.
        DispatchWaiting();
    }
}

TEST_F(SGuiBoxTest, OtherWindowsKeepPaintingWhileABoxRuns) {
    RecordingGui other;
    ASSERT_TRUE(other.Create(SGui::kStyleBorder | SGui::kStyleCaption, nullptr, 0, false));
    other.SetClientSize(120, 80);
    RecordingControl* control = AddControl(other.rootCell, -1);
    // Makes the control report its drawing, which is how a repaint becomes visible in the recorded
    // events.
    control->SetStyle(SGuiBase::kOptionNotifyDrawn);
    other.LayoutCells(nullptr, true);
    other.Show(true);
    DispatchWaiting();
    // Forgets the events of the first show, so a drawn notification found later can only come from
    // the repaint requested during the run.
    Events().clear();
    // Has to be read while the box is still running; a repaint seen after the call returned would
    // prove nothing about the modal loop.
    bool paintedDuringRun = false;
    DuringRun([&](SGui&) {
        other.Invalidate();
        // Runs after the repaint the invalidation posted.
        DuringRun([&](SGui& box) {
            // The emptiness test must come first, because back() on an empty vector is undefined.
            // The box is ended whatever was found, so a failure shows up as a failed expectation
            // and not as a run without end.
            paintedDuringRun = !CodesOf(&other).empty() && CodesOf(&other).back() == kNotifyDrawn;
            static_cast<SGuiBox&>(box).EndModal(SGuiBox::kResultOk);
        });
    });
    ShowMessageBox("Busy", "Painting goes on.");
    EXPECT_TRUE(paintedDuringRun);
    Destroy(other);
}

TEST_F(SGuiBoxTest, MessageAndQuestionTextsShowWhole) {
    struct CASE {
        int kind;
        const char* picture;
    };
    for (const CASE& c :
         {CASE{SGuiBox::kMessage, "MessageBox"}, CASE{SGuiBox::kYesNoCancel, "QuestionBox"},
          CASE{SGuiBox::kRetryIgnoreCancel, "RetryBox"}}) {
        SCOPED_TRACE(c.picture);
        SGuiBox box;
        ASSERT_TRUE(box.Setup(c.kind, "Delete the scene?", nullptr));
        box.SetValue("The scene S_HOME and its 12 layers will be removed from the project.", 0);
        box.Show(true);
        DispatchWaiting();
        const auto image = Picture(box, c.picture);
        // The message is drawn in its own light grey.
        EXPECT_EQ(box.textControl->textColor, 0xD0D0D0u);
        int light = 0;
        // Counts exact matches with the alpha byte masked off. Blended pixels at glyph edges would
        // not match, so the check is a floor and not an exact number.
        for (int y = 0; y < image->height; y++)
            for (int x = 0; x < image->width; x++)
                light += (PixelAt(*image, x, y) & 0xFFFFFF) == 0xD0D0D0;
        EXPECT_GT(light, 50);
        Destroy(box);
    }
}

TEST_F(SGuiBoxTest, InputBoxPlacesTheCaretAndSelectionAsAsked) {
    struct CASE {
        bool select;
        int position;
        const char* selected;
        TEXTPOS caret;
    };
    // The text has six characters. With select, the selection runs from the position to the end: 2
    // gives "HOME", -1 gives everything. Without it, the position only places the caret: -1 means
    // the end, 99 is held to 6, and -5 leaves the caret at {-1, -1}.
    const CASE cases[] = {
        {true, 2, "HOME", {0, 6}}, {true, -1, "S_HOME", {0, 6}}, {false, -1, "", {0, 6}},
        {false, 3, "", {0, 3}},    {false, 99, "", {0, 6}},      {false, -5, "", {-1, -1}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::to_string(c.select) + " " + std::to_string(c.position));
        SString seen, caretSeen;
        TEXTPOS caret;
        // The selection and caret are read inside the run, while the text control still exists,
        // and the action ends the box itself so that no key disturbs them.
        DuringRun([&](SGui& window) {
            SGuiBox& box = FocusedBox();
            EXPECT_EQ(&box, &window);
            seen = box.textControl->GetSelectedText();
            caret = box.textControl->GetCaret();
            box.EndModal(SGuiBox::kResultOk);
        });
        SString out;
        EXPECT_TRUE(ShowInputBox(out, nullptr, "Name", "S_HOME", c.select, c.position, 0));
        EXPECT_STREQ(seen.GetText(), c.selected);
        EXPECT_EQ(caret, c.caret);
        EXPECT_STREQ(out.GetText(), "S_HOME");
    }
}

TEST_F(SGuiBoxTest, InputBoxAnswersWhatWasTypedOrPasted) {
    // Asset names: letters, digits and '_' only, upper-cased as typed.
    DuringRun([](SGui&) {
        // The hyphen is refused as it is typed and the letters are raised, so "ab-c_1" arrives as
        // "ABC_1".
        PushText("ab-c_1");
        // The typed text has to be handled before the picture is taken, or the field would still
        // be empty in it.
        DispatchWaiting();
        Picture(FocusedBox(), "InputBox");
        PushPress(SDLK_RETURN);
    });
    SString out;
    EXPECT_TRUE(ShowInputBox(out, nullptr, "Name", "", false, -1, 0x28000));
    EXPECT_STREQ(out.GetText(), "ABC_1");

    // Text that did not come through the keys is upper-cased where it is read.
    DuringRun([](SGui&) {
        SGuiBox& box = FocusedBox();
        // Setting the text goes round the filter on typed characters: the space survives into
        // "PASTED NAME" and only the case changes.
        box.textControl->SetText("pasted name");
        box.EndModal(SGuiBox::kResultOk);
    });
    EXPECT_TRUE(ShowInputBox(out, nullptr, "Name", "", false, -1, 0x28000));
    EXPECT_STREQ(out.GetText(), "PASTED NAME");

    // Cancelled: false, and the text as it was left.
    DuringRun([](SGui&) {
        // The position of -1 put the caret after "12", so the x lands at the end. Events are
        // handled in order, so Escape finds it already typed.
        PushText("x");
        PushPress(SDLK_ESCAPE);
    });
    EXPECT_FALSE(ShowInputBox(out, nullptr, "Value", "12", false, -1, 0));
    EXPECT_STREQ(out.GetText(), "12x");
}

TEST_F(SGuiBoxTest, ListBoxConfirmsOnlyAChosenRow) {
    SStringArray entries;
    entries.Add("Scenes");
    entries.Add("S_HOME");
    entries.Add("S_STREET");
    entries.Add("Objects");
    entries.Add("O_HERO");
    SString& heading = const_cast<SString&>(entries.GetAt(0));
    // The row made from this tagged entry must come out with both bits of 0xA set, which
    // headingIsTitle checks below.
    heading.SetTag(0, 1);
    const_cast<SString&>(entries.GetAt(3)).SetTag(1, 7);

    // A preselect that misses leaves OK disabled, and Enter does nothing.
    bool okDisabled = false, headingIsTitle = false;
    DuringRun([&](SGui&) {
        SGuiBox& box = FocusedBox();
        okDisabled = !box.okControl->enabled;
        Picture(box, "ListBox");
        const ID first = box.listControl->GetItem(SGuiList::kFirst)->id;
        // Compares against the whole mask, since a plain test for non-zero would accept a row with
        // just one of the two bits.
        headingIsTitle = (box.listControl->GetItem(first)->flags & 0xA) == 0xA;
        PushPress(SDLK_RETURN);
        // Queued behind the Enter, so it sees the box after that key was handled. A box still
        // running shows that Enter had no effect while OK was disabled.
        DuringRun([](SGui&) {
            SGuiBox& box = FocusedBox();
            EXPECT_TRUE(box.modalRunning);
            const ID street = box.listControl->FindItemByText("S_STREET", SGuiList::kFirst,
                                                              SGuiList::kRoot, false, true);
            // Selected as a user's choice and with notification, so that the box gets word of it;
            // OK has to be enabled by the time the call returns.
            box.listControl->SelectItem(street, true, /*user=*/true, /*notify=*/true);
            EXPECT_TRUE(box.okControl->enabled);
            PushPress(SDLK_RETURN);
        });
    });
    SString out;
    EXPECT_TRUE(ShowListBox(out, nullptr, "Pick", &entries, "S_NOWHERE"));
    EXPECT_TRUE(okDisabled);
    EXPECT_TRUE(headingIsTitle);
    EXPECT_STREQ(out.GetText(), "S_STREET");

    // A preselect that hits, then a double click on the current row.
    DuringRun([](SGui&) {
        SGuiBox& box = FocusedBox();
        EXPECT_TRUE(box.okControl->enabled);
        // The preselected "O_HERO" is already the current row, so the double click confirms it
        // without a selection of its own.
        box.OnNotify(box.listControl, SGuiList::kNotifyDoubleClick, 0, 0, nullptr);
    });
    EXPECT_TRUE(ShowListBox(out, nullptr, "Pick", &entries, "O_HERO"));
    EXPECT_STREQ(out.GetText(), "O_HERO");

    // No entries: OK never comes on.
    SStringArray none;
    // Enter must be ignored here; if it confirmed the box, the call would return true. Escape is
    // what ends the run.
    DuringRun([](SGui&) {
        EXPECT_FALSE(FocusedBox().okControl->enabled);
        PushPress(SDLK_RETURN);
        PushPress(SDLK_ESCAPE);
    });
    EXPECT_FALSE(ShowListBox(out, nullptr, "Pick", &none, ""));
    // The output held "O_HERO" from the run before, so an empty string shows that a cancelled box
    // writes its answer too.
    EXPECT_STREQ(out.GetText(), "");
}

TEST_F(SGuiBoxTest, TextBoxesAddLinesAndViewersShowTheirText) {
    DuringRun([](SGui&) {
        SGuiBox& box = FocusedBox();
        // The text field must have the focus from the start, since the typing below goes to it
        // without a click.
        EXPECT_TRUE(box.textControl->HasFocus());
        PushText("second");
        DispatchWaiting();
        Picture(box, "TextBox");
        box.EndModal(SGuiBox::kResultOk);
    });
    SString out;
    EXPECT_TRUE(ShowTextBox(out, nullptr, "first\r\n"));
    // The box opens with the caret at the start of the text.
    EXPECT_STREQ(out.GetText(), "secondfirst\r\n");

    // The viewer is only set up and shown, never run, so the test can read its control directly
    // and must destroy the window itself.
    SGuiBox viewer;
    ASSERT_TRUE(viewer.Setup(SGuiBox::kTextView, "Log", nullptr));
    viewer.SetValue("line one\r\nline two", 0);
    viewer.Show(true);
    DispatchWaiting();
    Picture(viewer, "ViewerBox");
    EXPECT_TRUE(viewer.textControl->option & SGuiText::kOptionReadOnly);
    EXPECT_STREQ(viewer.GetValue(0).GetText(), "line one\r\nline two");
    Destroy(viewer);
}

TEST_F(SGuiBoxTest, GoToBoxReadsTheLeadingNumber) {
    struct CASE {
        const char* typed;
        const char* value;
    };
    // Reading stops at the first character that does not fit an integer: "-7x" gives -7 and
    // "1e999" gives 1, with no exponent. Text without a leading number gives 0, and a number too
    // large is held to the 32-bit limits, so 99999999999 becomes 2147483647.
    const CASE cases[] = {{"42", "42"},   {"", "0"},
                          {"abc", "0"},   {"-", "0"},
                          {"-7x", "-7"},  {"99999999999", "2147483647"},
                          {"1e999", "1"}, {"-99999999999", "-2147483648"}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.typed);
        SGuiBox box;
        ASSERT_TRUE(box.Setup(SGuiBox::kGoto, "1 - 120", nullptr));
        box.textControl->SetText(c.typed);
        EXPECT_STREQ(box.GetValue(0).GetText(), c.value);
        // SetValue converts on the way in as well: the field itself then shows the number, where
        // SetText above left the raw text in it.
        box.SetValue(c.typed, 0);
        SString shown;
        box.textControl->GetText(shown);
        EXPECT_STREQ(shown.GetText(), c.value);
        Destroy(box);
    }
}

// Tab in a box's one-line field moves the focus to the next field, round to
// itself in a box of one, and types no tab; a multi-line field keeps its Tab.
TEST_F(SGuiBoxTest, TabLeavesAOneLineFieldAndAMultiLineFieldKeepsIt) {
    DuringRun([](SGui&) {
        PressKey(SDLK_TAB);
        EXPECT_TRUE(FocusedBox().textControl->HasFocus());
        // Typed after the Tab, so the result "12x" shows both that the field kept the focus and
        // that no tab character went into it.
        PushText("x");
        PushPress(SDLK_ESCAPE);
    });
    SString out;
    EXPECT_FALSE(ShowInputBox(out, nullptr, "Value", "12", false, -1, 0));
    EXPECT_STREQ(out.GetText(), "12x");

    DuringRun([](SGui&) {
        PressKey(SDLK_TAB);
        EXPECT_TRUE(FocusedBox().text2Control->HasFocus());
        // The first Tab moved from the name to the description. This one stays there and types a
        // tab at the caret, at the start of the text, which gives "\tAbout it".
        PressKey(SDLK_TAB);
        EXPECT_TRUE(FocusedBox().text2Control->HasFocus());
        PushPress(SDLK_ESCAPE);
    });
    SJsonObj diagram, kept;
    SString name, description;
    ShowSectionBox(name, description, &kept, nullptr, "Sec", "About it", &diagram, nullptr);
    EXPECT_STREQ(name.GetText(), "Sec");
    EXPECT_STREQ(description.GetText(), "\tAbout it");
}

TEST_F(SGuiBoxTest, SectionBoxWithoutADiagramControlKeepsTheDiagram) {
    SJsonObj diagram, out;
    ASSERT_TRUE(diagram.Parse(R"({"board":{"boxes":[1,2,3]}})", nullptr));
    // A text snapshot of the input, against which the output of every case is compared.
    const SString given = diagram.ToString(0);
    struct CASE {
        const char* what;
        ACTION during;
        bool changed;
        const char* name;
    };
    // An empty string pushes no characters, so the same action also serves the case where nothing
    // but Escape is pressed.
    const auto typeAndEscape = [](const char* typed) {
        return [typed](SGui&) {
            Picture(FocusedBox(), "SectionBox");
            PushText(typed);
            PushPress(SDLK_ESCAPE);
        };
    };
    const CASE cases[] = {
        {"unchanged", typeAndEscape(""), false, "Sec"},
        {"typed, then Escape", typeAndEscape("X"), true, "SecX"},
        {"letter case only",
         [](SGui&) {
             FocusedBox().textControl->SetText("sec");
             FocusedBox().EndModal(0);
         },
         true, "sec"},
    };
    // The return value says whether anything changed, not whether the box was confirmed: Escape
    // after typing X still returns true and hands back "SecX". A difference in letter case alone
    // counts as a change.
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        DuringRun(c.during);
        SString name, description;
        EXPECT_EQ(
            ShowSectionBox(name, description, &out, nullptr, "Sec", "About it", &diagram, nullptr),
            c.changed);
        EXPECT_STREQ(name.GetText(), c.name);
        EXPECT_STREQ(description.GetText(), "About it");
        // With no control to load or save the board, the diagram has to reach the output exactly
        // as it was given.
        EXPECT_STREQ(out.ToString(0).GetText(), given.GetText());
    }
}

TEST_F(SGuiBoxTest, SectionBoxLoadsCentresAndSavesItsDiagram) {
    // Must stay alive through both runs below, as each new box asks the factory for its diagram
    // control.
    DiagramType registered;
    SJsonObj diagram, out;
    ASSERT_TRUE(diagram.Parse(R"({"board":{"boxes":[1]}})", nullptr));
    DuringRun([](SGui&) { PushPress(SDLK_RETURN); });
    SString name, description;
    TestDiagram::loads = true;
    // Confirming with Enter is not a change in itself: the name, description and board are as
    // given, so the answer is false although the board was saved.
    EXPECT_FALSE(ShowSectionBox(name, description, &out, nullptr, "Sec", "", &diagram, nullptr));
    // Centred once, before the window showed.
    EXPECT_EQ(TestDiagram::Calls(), (std::vector<std::string>{"Load", "Center", "Save"}));
    EXPECT_STREQ(out.ToString(0).GetText(), diagram.ToString(0).GetText());

    // A diagram that does not load starts an empty board, which is a change.
    TestDiagram::Calls().clear();
    TestDiagram::loads = false;
    DuringRun([](SGui&) { PushPress(SDLK_RETURN); });
    // The name and description are untouched here as well, so the true can only come from the new
    // board that replaced the given one.
    EXPECT_TRUE(ShowSectionBox(name, description, &out, nullptr, "Sec", "", &diagram, nullptr));
    EXPECT_EQ(TestDiagram::Calls(),
              (std::vector<std::string>{"Load", "NewBoard", "Center", "Save"}));
    TestDiagram::loads = true;
}

} // namespace
