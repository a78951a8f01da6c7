/*
 * Follows the section sheet of the scenario page from opening to OK or Escape. A small project is
 * written as a file and opened, and a section handed to the view brings up the sheet with its
 * title, description and diagram loaded into the controls. Edits stay in those controls until OK
 * writes them to the section, while Escape drops them. The tests judge the result by the section's
 * fields, its serialised diagram and the application's modified flag, which must agree.
 */
#include "editors/scenario/PSheetSection.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/AppTest.h"
#include "common/PushEvents.h"
#include "core/formats/SJsonObj.h"
#include "editors/scenario/PGuiScenario.h"
#include "editors/scenario/PPageScenario.h"
#include "graph/SGraphBoard.h"
#include "graph/SGraphSection.h"
#include "graph/diagram/SDiagramBoard.h"
#include "graph/diagram/SDiagramBox.h"
#include "graph/diagram/SGuiDiagram.h"
#include "graphics/Pictures.h"
#include "gui/text/SGuiText.h"
#include "platform/Focus.h"

namespace {

// Two sections: "Hall" with a one-box diagram, and one whose diagram object is empty.
constexpr const char* kProject =
    R"({"general":{"version":"15"},"scenario":{"board":{"sections":[)"
    R"({"name":"Hall","desc":"Big room","width":256,)"
    R"("diagram":{"board":{"nextid":2,"boxes":[{"id":1,"x":40,"y":30}]}}},)"
    R"({"name":"Yard","desc":"","width":256,"diagram":{}}],)"
    R"("boxes":[{"type":257,"id":1,"name":"start"}],"nextid":3}}})";

// Opens the two-section project afresh for each test and reaches the sheet through the view. Press
// and Type go through the event queue to the focused control, so they need the sheet opened by
// Edit first.
class PSheetSectionTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(Build());
        MakeFolder("Game");
        MakeFile("Game/Game.varnok", kProject);
        ASSERT_TRUE(m_app->GetProject().OpenProject(Path("Game\\Game.varnok").c_str(), false));
        m_app->SelectPage(PPage::kScenarioPage);
        view = m_app->GetPageScenario()->GetView();
        ASSERT_NE(view, nullptr);
        // Section indexes without a check of its own, so the tests rely on this count for the
        // indexes 0 and 1.
        ASSERT_EQ(view->board->sections.GetCount(), 2);
        sheet = dynamic_cast<PSheetSection*>(m_app->GetSheet(PSheetSection::kSheetIndex));
        ASSERT_NE(sheet, nullptr);
        ASSERT_NE(sheet->titleField, nullptr);
        ASSERT_NE(sheet->descriptionField, nullptr);
        ASSERT_NE(sheet->diagramControl, nullptr);
        m_app->SetModified(false);
    }
    void TearDown() override {
        // The project is closed while the application still exists, before the base class tears
        // down.
        m_app->GetProject().CloseProject();
        AppTest::TearDown();
    }
    SGraphSection& Section(int index) const { return *view->board->sections[index]; }
    // Opens the sheet as the view's section box would, the app having the focus.
    void Edit(int index) {
        // The expected result is false even though the sheet opens. Draining the queue afterwards
        // lets pending events be handled before a test types or looks at the sheet.
        EXPECT_FALSE(view->EditSection(&Section(index)));
        DispatchWaiting();
    }
    // Both stacks must agree: the main one has to show the sheets, and the sheet stack has to be
    // on this sheet.
    bool SheetShown() const {
        return StackIndex(PApp::kMainStackCell) == PApp::kMainSheet &&
               StackIndex(PApp::kSheetStackCell) == PSheetSection::kSheetIndex;
    }
    static void Press(SDL_Keycode key) {
        PushKey(key, true);
        PushKey(key, false);
        DispatchWaiting();
    }
    static void Type(const char* text) {
        PushText(text);
        DispatchWaiting();
    }
    // Serialised text makes the comparison exact, down to letter case and single coordinates.
    std::string Diagram(int index) const { return Section(index).diagram->ToString(0).GetText(); }

    PGuiScenario* view = nullptr;
    PSheetSection* sheet = nullptr;
};

} // namespace

TEST_F(PSheetSectionTest, TheSheetShowsTheSectionAndOnlyOkWritesIt) {
    const std::string diagram = Diagram(0);
    Edit(0);
    ASSERT_TRUE(SheetShown());
    EXPECT_STREQ(TextOf(PApp::kSheetCaptionId).GetText(), "SECTION");
    EXPECT_EQ(sheet->GetSection(), &Section(0));
    EXPECT_STREQ(TextOf(PSheetSection::kTitleId).GetText(), "Hall");
    EXPECT_STREQ(TextOf(PSheetSection::kDescriptionId).GetText(), "Big room");
    ASSERT_NE(sheet->diagramControl->GetBoard(), nullptr);
    EXPECT_EQ(sheet->diagramControl->GetBoard()->GetBoxArray().GetCount(), 1);
    // The typing below depends on this: the text goes to whichever control has the focus.
    EXPECT_TRUE(sheet->titleField->HasFocus());

    // Typed at the caret, the end of the title; Enter does not accept the sheet.
    Type("s");
    EXPECT_STREQ(TextOf(PSheetSection::kTitleId).GetText(), "Halls");
    Press(SDLK_RETURN);
    EXPECT_TRUE(SheetShown());
    // Painting must come before the read-back, and the lambda keeps the two in that order. The
    // image it returns lives until SavePicture is done.
    SavePicture(
        *[this] {
            m_app->Paint();
            return ReadAll(m_app->gpu);
        }(),
        "section-sheet");
    // Escape cancels: nothing written, nothing modified.
    Press(SDLK_ESCAPE);
    EXPECT_FALSE(SheetShown());
    EXPECT_EQ(sheet->GetSection(), nullptr);
    EXPECT_STREQ(Section(0).name.GetText(), "Hall");
    EXPECT_EQ(Diagram(0), diagram);
    EXPECT_FALSE(m_app->IsModified());

    // The title is loaded from the section again, so one more "s" gives "Halls". Text left over
    // from the cancelled edit would make it "Hallss".
    Edit(0);
    Type("s");
    ASSERT_TRUE(m_app->OkSheet(/*fromKeyboard=*/false));
    EXPECT_FALSE(SheetShown());
    EXPECT_STREQ(Section(0).name.GetText(), "Halls");
    EXPECT_STREQ(Section(0).desc.GetText(), "Big room");
    EXPECT_TRUE(m_app->IsModified());
    EXPECT_EQ(sheet->GetSection(), nullptr);
}

// Runs a list of single edits through the sheet and checks that OK reports a change exactly when
// the content differs, counting letter case, box position and scrolling.
TEST_F(PSheetSectionTest, EveryExactDifferenceIsAChange) {
    using EDIT = std::function<void(PSheetSection&)>;
    // Looks the box up at the moment of the edit, on the board the control holds then, instead of
    // keeping a pointer from an earlier opening.
    const auto box = [](PSheetSection& s) {
        return s.diagramControl->GetBoard()->GetBoxArray()[0];
    };
    // The name and desc are what the section must hold after OK, not what is typed in.
    struct CASE {
        const char* what;
        EDIT edit;
        bool changed;
        const char* name;
        const char* desc;
        bool diagramChanged;
    };
    // The cases build on each other, so their order matters: "HALL" from the second is still
    // expected in the last, and "DOOR" is a change of case only because "Door" was written just
    // before.
    const CASE cases[] = {
        {"nothing", [](PSheetSection&) {}, false, "Hall", "Big room", false},
        {"title case", [](PSheetSection& s) { s.titleField->SetText("HALL"); }, true, "HALL",
         "Big room", false},
        {"description case", [](PSheetSection& s) { s.descriptionField->SetText("big room"); },
         true, "HALL", "big room", false},
        {"diagram text", [&](PSheetSection& s) { box(s)->data = "Door"; }, true, "HALL", "big room",
         true},
        {"diagram text case", [&](PSheetSection& s) { box(s)->data = "DOOR"; }, true, "HALL",
         "big room", true},
        {"a box moved", [&](PSheetSection& s) { box(s)->x += 8; }, true, "HALL", "big room", true},
        {"the view scrolled", [](PSheetSection& s) { s.diagramControl->GetBoard()->scrollX += 20; },
         true, "HALL", "big room", true},
    };
    // The first OK writes the diagram as the control saves it.
    Edit(0);
    // Without this, the case "nothing" would set the hand-written diagram against the control's
    // own form, and a mere difference in form would pass for an edit.
    ASSERT_TRUE(m_app->OkSheet(/*fromKeyboard=*/false));
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared in each round, as the flag left by one case would hide a missing change in the
        // next.
        m_app->SetModified(false);
        const std::string before = Diagram(0);
        Edit(0);
        c.edit(*sheet);
        ASSERT_TRUE(m_app->OkSheet(/*fromKeyboard=*/false));
        EXPECT_EQ(m_app->IsModified(), c.changed);
        EXPECT_STREQ(Section(0).name.GetText(), c.name);
        EXPECT_STREQ(Section(0).desc.GetText(), c.desc);
        // Works both ways: edits of title or description must leave the diagram text identical.
        EXPECT_EQ(Diagram(0) != before, c.diagramChanged);
    }
}

// Opening and cancelling must leave the stored "{}" alone. The first OK replaces it with a full
// board and counts as a change, although nothing was edited.
TEST_F(PSheetSectionTest, AnEmptyDiagramIsWrittenOnTheFirstOkOnly) {
    Edit(1);
    // Loading reads the empty object without adding to it.
    EXPECT_EQ(Diagram(1), "{}");
    Press(SDLK_ESCAPE);
    EXPECT_EQ(Diagram(1), "{}");
    EXPECT_FALSE(m_app->IsModified());

    Edit(1);
    ASSERT_TRUE(m_app->OkSheet(/*fromKeyboard=*/false));
    EXPECT_TRUE(m_app->IsModified());
    const std::string written = Diagram(1);
    EXPECT_NE(written.find("\"board\""), std::string::npos) << written;

    // From here on the stored text is already in the control's form, so loading and saving it must
    // give the same text and leave the flag clear.
    m_app->SetModified(false);
    Edit(1);
    ASSERT_TRUE(m_app->OkSheet(/*fromKeyboard=*/false));
    EXPECT_FALSE(m_app->IsModified());
    EXPECT_EQ(Diagram(1), written);
}
