/*
 * Builds windows from JSON layout text and checks the resulting tree of cells, pages and controls,
 * the events sent on the way, and the JSON written back by SaveLayout. The fixture parses a text
 * into a document it keeps, hands it to CreateFromJson, and the tests look at the window's cells,
 * its lookup tables and the shared event log. PagedGui and the page classes supply pages and
 * controls through the hooks, so that the tests can tell who made what. A window is destroyed
 * before it is built again. The later tests feed wrong types, damaged structure, deep nesting and
 * mutated text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/Mutations.h"
#include "core/formats/SJsonArray.h"
#include "gui/GuiTest.h"
#include "gui/controls/SGuiButton.h"
#include "gui/controls/SGuiSlider.h"
#include "gui/core/ControlFactory.h"
#include "gui/core/SGui.h"

namespace {

// Stands for a page's Init in the event log, so that one list can show its order against the
// window's layout events.
constexpr uint32_t kInitCode = 9100;

// A page that records its Init among the events.
class InitPage : public RecordingPage {
public:
    void Init() override { Record(this, nullptr, kInitCode, 0, nullptr); }
};

// A window that binds a page to every page of a pages cell, and whose hook makes
// buttons of its own for the user type; its page makes them for the curve type.
class PagedGui : public RecordingGui {
public:
    SGuiPage* GetPage(SGuiCell*, int) override {
        m_pages.push_back(std::make_unique<InitPage>());
        return m_pages.back().get();
    }
    // The null return at the end hands the type on: a button or slider in the documents below is
    // then made by its registered type.
    std::unique_ptr<SGuiBase> CreateControl(uint32_t type, uint32_t, SJsonObj*) override {
        if (type == kTypeUser || type == kTypeCurve) return std::make_unique<SGuiButton>();
        if (type == kTypeTab) {
            // A control made already fails its Create.
            auto made = std::make_unique<SGuiButton>();
            made->Create(0);
            return made;
        }
        return nullptr;
    }

    // Owns the pages while the window holds plain pointers to them. It grows with each build and
    // is not emptied, so pages of an earlier build stay alive, and since each is a separate
    // allocation their addresses survive the vector growing.
    std::vector<std::unique_ptr<InitPage>> m_pages;
};

// Makes a slider for the curve type where PagedGui makes a button, so the class of the finished
// control shows which hook answered.
class ButtonPage : public InitPage {
public:
    std::unique_ptr<SGuiBase> CreateControl(uint32_t type, uint32_t, SJsonObj*) override {
        if (type != kTypeCurve) return nullptr;
        return std::make_unique<SGuiSlider>();
    }
};

class SGuiLayoutJsonTest : public GuiTest {
protected:
    // Storing the new document frees the previous one; tests that build twice destroy the window
    // before they get here. The document stays in the fixture so that a test can read it after the
    // build or build a second window from it.
    bool Build(const char* text, bool design = false, LPARAM parameter = 0) {
        m_document = ParseDocument(text);
        return m_window.CreateFromJson(m_document.get(), nullptr, parameter, design);
    }
    // The window goes first, while the state set up by GuiTest is still there.
    void TearDown() override {
        Destroy(m_window);
        GuiTest::TearDown();
    }
    SGuiBase* Control(uint32_t controlId) { return FindControl(m_window, controlId); }
    // Keeps the receiver's codes that are in the given list, in the order they arrived and with
    // repeats, so a comparison checks both order and count while unrelated events don't matter.
    static std::vector<uint32_t> Only(const void* receiver, std::initializer_list<uint32_t> codes) {
        std::vector<uint32_t> kept;
        for (uint32_t code : CodesOf(receiver))
            if (std::find(codes.begin(), codes.end(), code) != codes.end()) kept.push_back(code);
        return kept;
    }

    // Declared before the window: members are destroyed in reverse order, so the document outlives
    // the window.
    std::unique_ptr<SJsonObj> m_document;
    PagedGui m_window;
};

TEST_F(SGuiLayoutJsonTest, AnEmptyDocumentBuildsADefaultWindow) {
    ASSERT_TRUE(Build("{}", false, 77));
    EXPECT_EQ(m_window.GetClientSize(), (VEC2{800, 600}));
    EXPECT_STREQ(m_window.caption.GetText(), "");
    EXPECT_EQ(m_window.style, 0u);
    EXPECT_EQ(m_window.rootCell.kind, SGuiCell::kEmpty);
    EXPECT_EQ(Only(&m_window, {kGuiCreated, kGuiLayoutLoaded, kGuiLayoutReady}),
              (std::vector<uint32_t>{kGuiCreated, kGuiLayoutLoaded, kGuiLayoutReady}));
    for (const EVENT& event : Events()) {
        if (event.code == kGuiLayoutReady) {
            EXPECT_EQ(event.wParam, 0u);
        }
    }
    // The build writes to its input: the empty document now has a root with an empty list of
    // cells.
    EXPECT_STREQ(m_document->ToString(0).GetText(), R"({"root":{"cells":[]}})");
    EXPECT_FALSE(m_window.CreateFromJson(nullptr, nullptr, 0, false));
}

// The root is a cell of type 4 with two children, and GetPage supplies a page for each, so two
// Inits are expected.
TEST_F(SGuiLayoutJsonTest, PagesAreBoundAndInitialisedBetweenLoadedAndReady) {
    ASSERT_TRUE(Build(R"({"root":{"type":4,"page":5,"cells":[
        {"size":-1,"cell":{"type":0}},{"size":-1,"cell":{"type":0}}]}})"));
    ASSERT_EQ(m_window.pages.GetCount(), 2);
    // The links run both ways: the page knows its window and its cell, and the cell knows its
    // page.
    EXPECT_EQ(m_window.pages[1]->window, &m_window);
    EXPECT_EQ(m_window.pages[1]->cell, m_window.rootCell.GetChild(1));
    EXPECT_EQ(m_window.rootCell.GetChild(1)->page, m_window.pages[1]);
    // The "page" member of a cell is read as the id that FindCell looks for.
    EXPECT_EQ(m_window.FindCell(5), &m_window.rootCell);
    std::vector<uint32_t> order;
    for (const EVENT& event : Events())
        if (event.code == kGuiLayoutLoaded || event.code == kGuiLayoutReady ||
            event.code == kInitCode)
            order.push_back(event.code);
    EXPECT_EQ(order,
              (std::vector<uint32_t>{kGuiLayoutLoaded, kInitCode, kInitCode, kGuiLayoutReady}));
}

TEST_F(SGuiLayoutJsonTest, ACaptionIsTextOfButtonsWithItsLineBreaks) {
    // The raw literal keeps both backslashes, so the parsed caption holds a backslash followed by
    // an n, not a line break. The button's text turns that pair into carriage return and line
    // feed.
    ASSERT_TRUE(Build(R"({"root":{"type":2,"cells":[
        {"size":50,"cell":{"type":1,"ctrl":{"type":4346958,"id":40,"caption":"A\\nB","align":49,
            "imageMode":3,"tip":"Go=G","name":"go","vscroll":true}}},
        {"size":-1,"cell":{"type":1,"ctrl":{"type":5654852,"id":41,"caption":"A\\nB"}}}]}})"));
    SGuiBase* button = Control(40);
    ASSERT_NE(button, nullptr);
    EXPECT_STREQ(button->text.GetText(), "A\r\nB");
    // 49 is 0x31; the result 0x21 is the same value without the 0x10 bit.
    EXPECT_EQ(button->alignment, 0x21u); // bottom wins over the vertical centre
    EXPECT_EQ(button->imageMode, 3);
    EXPECT_STREQ(button->tip.GetText(), "Go=G");
    EXPECT_TRUE(button->vScroll);
    EXPECT_FALSE(button->hScroll);
    EXPECT_EQ(button->typeCode, kTypeButton);
    SGuiBase* named = nullptr;
    // A control with a "name" is also entered in the window's table by name, pointing to the same
    // object as the lookup by id.
    EXPECT_TRUE(m_window.controlsByName.Find("go", named));
    EXPECT_EQ(named, button);
    // A video control does not take the caption.
    ASSERT_NE(Control(41), nullptr);
    EXPECT_STREQ(Control(41)->text.GetText(), "");
    EXPECT_EQ(Control(41)->typeCode, kTypeVideo);
}

// Outside design mode a minimum counts only for a child of size -1, and the flexible flag only for
// a child of fixed size: the first child keeps 100 but loses the flag, the second drops its 7 to 0
// but keeps the flag. Design mode keeps both members as written, so that an editor doesn't lose
// them.
TEST_F(SGuiLayoutJsonTest, SizesOfChildrenAreReadAsTheModeWants) {
    const char* text = R"({"root":{"type":3,"cells":[
        {"size":-1,"minSize":100,"flexible":true,"cell":{}},
        {"size":50,"minSize":7,"flexible":true,"cell":{}}]}})";
    ASSERT_TRUE(Build(text));
    // The root cell is a member of the window, so this reference stays good through Destroy and
    // the second build.
    SGuiCell& root = m_window.rootCell;
    EXPECT_EQ(root.minimumSizes[0], 100);
    EXPECT_FALSE(root.flexible[0]);
    EXPECT_EQ(root.minimumSizes[1], 0);
    EXPECT_TRUE(root.flexible[1]);
    Destroy(m_window);
    ASSERT_TRUE(Build(text, /*design=*/true));
    EXPECT_EQ(root.minimumSizes[0], 100);
    EXPECT_TRUE(root.flexible[0]);
    EXPECT_EQ(root.minimumSizes[1], 7);
    EXPECT_TRUE(root.flexible[1]);
}

TEST_F(SGuiLayoutJsonTest, TheFirstControlOfAnIdIsFoundAndAPreviewGivesOthersFreeIds) {
    const char* text = R"({"root":{"type":2,"cells":[
        {"size":50,"cell":{"type":1,"ctrl":{"type":4346958,"id":40,"caption":"first"}}},
        {"size":50,"cell":{"type":1,"ctrl":{"type":4346958,"id":40,"caption":"second"}}},
        {"size":-1,"cell":{"type":1,"ctrl":{"type":4346958,"id":3}}}]}})";
    ASSERT_TRUE(Build(text));
    EXPECT_STREQ(Control(40)->text.GetText(), "first");
    // The repeated id stays on the second control; only the lookup prefers the first.
    EXPECT_EQ(m_window.rootCell.GetChild(1)->control->id, 40u);
    Destroy(m_window);

    // The designer's preview: the repeated and the reserved id take free ones.
    m_document = ParseDocument(text);
    // The preview path creates the window offscreen and loads the cells directly, without
    // CreateFromJson.
    ASSERT_TRUE(m_window.Create(0, nullptr, 0, /*offscreenWindow=*/true));
    ASSERT_TRUE(m_window.LoadCells(m_document.get(), nullptr, false));
    SGuiBase* second = m_window.rootCell.GetChild(1)->control.get();
    SGuiBase* reserved = m_window.rootCell.GetChild(2)->control.get();
    EXPECT_EQ(m_window.rootCell.GetChild(0)->control->id, 40u);
    // Free ids are handed out in reading order: the second 40 becomes 32, then the 3 becomes 33.
    // The first 40 keeps its id. Each new id also goes into the control's description, so the two
    // agree.
    EXPECT_EQ(second->id, 32u);
    EXPECT_EQ(second->description->GetInt("id"), 32);
    EXPECT_EQ(reserved->id, 33u);
    EXPECT_EQ(reserved->description->GetInt("id"), 33);
}

// A member of the wrong type counts as missing, so the width "300" and the height 1.5 give the
// default 800 by 600. A number of the right type but out of range is moved to the nearest limit
// instead: minWidth 99999 becomes kMaxSize and maxHeight -4 becomes 0.
TEST_F(SGuiLayoutJsonTest, MembersOfTheWrongTypeReadAsDefaultsAndSizesAreKeptInRange) {
    ASSERT_TRUE(Build(R"({"width":"300","height":1.5,"style":true,"minWidth":99999,
        "maxHeight":-4,"caption":7,"root":{"type":3,"color":"red","page":2.5,"cells":[
        {"size":-7,"cell":{"type":"1"}},
        {"size":40000,"minSize":-3,"cell":{"type":9}},
        {"size":-1,"minSize":70000,"cell":{"type":1,"ctrl":{"type":5459012,"maxValue":-5,
            "value":9,"id":50}}},
        {"size":20,"cell":{"type":1,"ctrl":{"type":5459012,"maxValue":10,"value":50,"id":51}}},
        {"size":20,"cell":{"type":1,"ctrl":{"type":5459012,"maxValue":10,"value":-3,"id":52}}}
        ]}})"));
    EXPECT_EQ(m_window.GetClientSize(), (VEC2{800, 600}));
    EXPECT_EQ(m_window.style, 0u);
    EXPECT_EQ(m_window.minWidth, SGuiCell::kMaxSize);
    EXPECT_EQ(m_window.maxHeight, 0);
    EXPECT_STREQ(m_window.caption.GetText(), "");
    SGuiCell& root = m_window.rootCell;
    EXPECT_EQ(root.color, 0u);
    EXPECT_EQ(root.id, 0);
    // A size of -1 has its own meaning, but other negative sizes read as 0, as the -7 here does.
    EXPECT_EQ(root.declaredSizes[0], 0);
    EXPECT_EQ(root.GetChild(0)->kind, SGuiCell::kEmpty);
    EXPECT_EQ(root.declaredSizes[1], SGuiCell::kMaxSize);
    EXPECT_EQ(root.GetChild(1)->kind, SGuiCell::kEmpty);
    EXPECT_EQ(root.minimumSizes[2], SGuiCell::kMaxSize);
    // The maximum is limited first and the value then against it: -5 becomes 0, which pulls the
    // value 9 down to 0. With a maximum of 10, 50 becomes 10 and -3 becomes 0.
    const struct {
        uint32_t id;
        int maximum;
        int value;
    } sliders[] = {{50, 0, 0}, {51, 10, 10}, {52, 10, 0}};
    for (const auto& s : sliders) {
        SCOPED_TRACE(s.id);
        auto* slider = dynamic_cast<SGuiSlider*>(Control(s.id));
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->maximum, s.maximum);
        EXPECT_EQ(slider->value, s.value);
    }
}

TEST_F(SGuiLayoutJsonTest, ControlsNoClassMakesLeaveTheirCellEmptyAndReadingGoesOn) {
    ASSERT_TRUE(Build(R"({"root":{"type":2,"cells":[
        {"size":30,"cell":{"type":1,"param":4,"ctrl":{"type":4674128,"id":40}}},
        {"size":30,"cell":{"type":1,"ctrl":{"type":5521730,"id":41}}},
        {"size":30,"cell":{"type":1,"ctrl":{"type":1,"id":42}}},
        {"size":-1,"cell":{"type":1,"ctrl":{"type":4346958,"id":43}}}]}})"));
    // A failed control costs only itself: its cell keeps its other members, such as param 4, and
    // the button after the three failures is still made.
    SGuiCell& root = m_window.rootCell;
    EXPECT_EQ(root.GetChild(0)->control, nullptr); // "GRP" has no class yet
    EXPECT_EQ(root.GetChild(0)->param, 4);
    EXPECT_EQ(root.GetChild(1)->control, nullptr); // its Create failed
    EXPECT_EQ(root.GetChild(2)->control, nullptr); // no such code
    ASSERT_NE(Control(43), nullptr);
    // Passing a cell saves just that cell; with no control in it, no "ctrl" member is written.
    SJsonObj saved;
    ASSERT_TRUE(m_window.SaveLayout(&saved, root.GetChild(0)));
    EXPECT_EQ(saved.Get("ctrl"), nullptr);
}

TEST_F(SGuiLayoutJsonTest, TheHooksComeFirstThePageBeforeTheWindow) {
    ASSERT_TRUE(Build(R"({"root":{"type":4,"cells":[{"size":-1,"cell":{"type":2,"cells":[
        {"size":50,"cell":{"type":1,"ctrl":{"type":5591890,"id":40,"caption":"user"}}},
        {"size":-1,"cell":{"type":1,"ctrl":{"type":4411990,"id":41}}}]}}]}})"));
    // The window's hook made a button for the user type; a button's own members
    // are read by type code, and the user type has none.
    auto* user = dynamic_cast<SGuiButton*>(Control(40));
    ASSERT_NE(user, nullptr);
    // The caption "user" is in the document but not in the control, because captions are applied
    // by type code and this one is 0.
    EXPECT_STREQ(user->text.GetText(), "");
    EXPECT_EQ(user->typeCode, 0u);
    EXPECT_NE(user->description, nullptr);
    EXPECT_NE(dynamic_cast<SGuiButton*>(Control(41)), nullptr);

    // A page's hook wins over the window's.
    ButtonPage page;
    // Hands out the same page on each call, which is enough here as the document has a single
    // page. The page is declared before the window and so outlives it.
    struct PageGui : public PagedGui {
        SGuiPage* GetPage(SGuiCell*, int) override { return page; }
        SGuiPage* page = nullptr;
    } window;
    window.page = &page;
    // Builds a second window from the document the first was built from, while the first still
    // exists.
    ASSERT_TRUE(window.CreateFromJson(m_document.get(), nullptr, 0, false));
    SGuiBase* curve = nullptr;
    ASSERT_TRUE(window.controlsById.Find(ID(41), curve));
    EXPECT_NE(dynamic_cast<SGuiSlider*>(curve), nullptr);
    Destroy(window);
}

TEST_F(SGuiLayoutJsonTest, ATypeEnteredAtStartIsMadeWithItsMembers) {
    // Static, so that the fillSample lambda can count without a capture.
    static int samples = 0;
    CONTROLTYPE graph;
    graph.type = kTypeGraph;
    graph.make = [] { return std::unique_ptr<SGuiBase>(std::make_unique<SGuiSlider>()); };
    graph.readMembers = [](SGuiBase* control, SJsonObj* ctrl) {
        control->SetText(ctrl->GetString("caption").GetText());
    };
    graph.fillSample = [](SGuiBase*) { samples++; };
    ASSERT_TRUE(RegisterControlType(graph));
    // The entry is the program's for good: later tests of this program find none.
    struct Entered {
        // Declared after the ASSERT, so it removes the entry only if it was made, and it does so
        // even when a later ASSERT leaves the test early.
        ~Entered() { UnregisterControlType(kTypeGraph); }
    } entered;
    // An entry with a type and nothing else is refused.
    EXPECT_FALSE(RegisterControlType({kTypeDiagram}));
    ASSERT_TRUE(Build(R"({"root":{"type":1,"ctrl":{"type":4674128,"id":40,"caption":"board"}}})",
                      /*design=*/true));
    ASSERT_NE(Control(40), nullptr);
    // The text comes from the entry's readMembers, and the single sample from building in design
    // mode.
    EXPECT_STREQ(Control(40)->text.GetText(), "board");
    EXPECT_EQ(samples, 1);

    // A control outside any cell is the caller's, and no hook is asked without a
    // window: a user control is the placeholder label.
    auto ctrl = ParseDocument(R"({"type":5591890})");
    std::unique_ptr<SGuiBase> user = CreateControlFromJson(ctrl.get(), nullptr, false);
    ASSERT_NE(user, nullptr);
    SString content;
    user->GetText(content);
    EXPECT_STREQ(content.GetText(), "User Control");
    auto button = ParseDocument(R"({"type":4346958,"caption":"alone","style":2})");
    std::unique_ptr<SGuiBase> alone = CreateControlFromJson(button.get(), nullptr, false);
    ASSERT_NE(alone, nullptr);
    EXPECT_STREQ(alone->text.GetText(), "alone");
    EXPECT_EQ(alone->style, 2u);
    EXPECT_EQ(CreateControlFromJson(nullptr, nullptr, false), nullptr);
}

// A document as the designer writes it: every key, border keys only when set,
// control cells without a colour.
constexpr const char* kSaved =
    R"({"version":1,"width":300,"height":200,"minWidth":100,"minHeight":50,"maxWidth":0,)"
    R"("maxHeight":0,"style":3,"caption":"Test\tfile","root":{"type":3,"color":-16777216,)"
    R"("page":0,"param":7,"noTop":true,"cells":[{"size":30,"minSize":0,"flexible":true,"cell":)"
    R"({"type":1,"color":-16777216,"page":0,"param":2,"noLeft":true,"noRight":true,"ctrl":)"
    R"({"type":4346958,"id":40,"name":"ok","caption":"OK","align":17,"imageMode":8,)"
    R"("extra":[1,2]}}},{"size":-1,"minSize":20,"flexible":false,"cell":{"type":4,)"
    R"("color":-16777216,"page":31,"param":0,"cells":[{"size":-1,"minSize":0,)"
    R"("flexible":false,"cell":{"type":0,"color":2105376,"page":0,"param":0,"noBottom":)"
    R"(true}}]}}]}})";

TEST_F(SGuiLayoutJsonTest, ASavedLayoutLoadsAndSavesAgainUnchanged) {
    // Built outside design mode, where some size members are dropped, so the text has only what
    // survives: the child of size 30 has minSize 0, and the one of size -1 is not flexible.
    ASSERT_TRUE(Build(kSaved));
    SJsonObj saved;
    ASSERT_TRUE(m_window.SaveLayout(&saved, nullptr));
    // Both sides go through ToString, so spacing can't differ, but the order of members must
    // match. The member "extra" checks that data the reader has no use for is still written back.
    EXPECT_STREQ(saved.ToString(0).GetText(), ParseDocument(kSaved)->ToString(0).GetText());
    EXPECT_FALSE(m_window.SaveLayout(nullptr, nullptr));
}

TEST_F(SGuiLayoutJsonTest, DamagedDocumentsBuildWhatTheyCan) {
    const char* damaged[] = {
        R"({"root":5})",
        R"({"root":{"type":2,"cells":{"a":1}}})",
        R"({"root":{"type":3,"cells":[1,"x",null,[],{"size":"big","cell":7}]}})",
        R"({"root":{"type":1,"ctrl":"button"}})",
        R"({"root":{"type":1,"cells":[{"size":5,"cell":{"type":1}}]}})",
        R"({"root":{"type":4,"page":-1,"cells":[{"size":-1,"cell":{"type":4,"page":-1}}]}})",
        R"({"width":-2147483648,"height":9223372036854775807,"root":{"type":0}})",
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        // The first pass calls this on a window that has not been built yet, so Destroy has to
        // accept that too.
        Destroy(m_window);
        ASSERT_TRUE(Build(text));
        m_window.Paint();
        SJsonObj saved;
        EXPECT_TRUE(m_window.SaveLayout(&saved, nullptr));
    }
    // A cell object missing where one is read clears the whole layout.
    EXPECT_FALSE(m_window.LoadCells(nullptr, &m_window.rootCell, false));
    EXPECT_EQ(m_window.rootCell.kind, SGuiCell::kEmpty);

    // Nesting as deep as the JSON reader takes.
    std::string deep = R"({"root":)";
    // Each round opens three levels, a cell, its list and the list's entry, so 160 rounds with the
    // outer object and the innermost empty cell nest 482 deep.
    constexpr int kDepth = 160;
    for (int i = 0; i < kDepth; i++)
        deep += R"({"type":3,"cells":[{"size":-1,"cell":)";
    deep += "{}";
    for (int i = 0; i < kDepth; i++)
        deep += "}]}";
    deep += "}";
    Destroy(m_window);
    EXPECT_TRUE(Build(deep.c_str()));
}

TEST_F(SGuiLayoutJsonTest, RandomlyDamagedCopiesOfASavedLayoutNeverCrashTheReader) {
    Mutations mutations(kSaved, 17);
    // The results of parsing, building and saving are ignored on purpose: many copies can't be
    // read, and the test is only that each step returns, even after the one before it failed. Even
    // rounds build in design mode, odd ones don't, so both ways of reading get 50 copies.
    for (int i = 0; i < 100; i++) {
        const std::string text = mutations.Next();
        SJsonObj document;
        document.Parse(text.c_str(), nullptr);
        Destroy(m_window);
        m_window.CreateFromJson(&document, nullptr, 0, i % 2 == 0);
        SJsonObj saved;
        m_window.SaveLayout(&saved, nullptr);
    }
}

} // namespace
