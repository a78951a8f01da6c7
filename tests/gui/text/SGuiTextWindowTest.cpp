/*
 * Builds a window from a JSON layout, sends it key, text and mouse events through the display's
 * queue, then checks the text control's lines, caret, selection, members and painted pixels. The
 * fixture's Build returns the control made for the root cell, or null when that cell holds some
 * other type. Pushed events take effect when DispatchWaiting runs, so the helpers push first and
 * dispatch before a test looks at the result. The hooked window decides, through a flag set before
 * Build, whether user controls come from the hook or from the base class.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/ImagePixels.h"
#include "core/formats/SJsonObj.h"
#include "graphics/Pictures.h"
#include "gui/GuiTest.h"
#include "gui/core/ControlFactory.h"
#include "gui/text/SGuiText.h"

// Text controls in windows built from layout documents, driven by the display's
// events as a person drives them.
namespace {

using LineList = std::vector<std::string>;

// The painted-word check relies on these channels: the low byte 0xF0 is high and the third byte
// 0x30 is low, which white or grey pixels cannot match.
constexpr uint32_t kWordColor = 0x3050F0;

// A window whose hook makes the user controls it is asked for.
class HookedGui : public RecordingGui {
public:
    std::unique_ptr<SGuiBase> CreateControl(uint32_t type, uint32_t controlId,
                                            SJsonObj* description) override {
        // With the flag off, user types go to the base like other types, so one window class
        // serves both user control tests.
        if (type == kTypeUser && makeUsers) return std::make_unique<SGuiText>();
        return RecordingGui::CreateControl(type, controlId, description);
    }

    bool makeUsers = false;
};

class SGuiTextWindowTest : public GuiTest {
protected:
    void TearDown() override {
        // The window goes before the base tears down what it set up.
        Destroy(m_window);
        GuiTest::TearDown();
    }
    // The returned pointer is borrowed: the cell owns the control, so it is valid only while the
    // layout stands. A failed creation is merely recorded here, because a fatal assertion cannot
    // be used in a function that returns a value; callers therefore assert that the pointer is not
    // null.
    SGuiText* Build(const char* text, bool design = false) {
        m_document = ParseDocument(text);
        EXPECT_TRUE(m_window.CreateFromJson(m_document.get(), nullptr, 0, design));
        m_window.Show(true);
        DispatchWaiting();
        return dynamic_cast<SGuiText*>(m_window.rootCell.control.get());
    }
    // A key pressed and released with the modifiers held, as the display sends it.
    void Press(SDL_Keycode key, std::initializer_list<SDL_Keycode> held = {}) {
        for (SDL_Keycode modifier : held)
            PushKey(modifier, true);
        PushKey(key, true);
        // The modifiers are read as the key is handled.
        DispatchWaiting();
        // Releasing before the dispatch above would let Ctrl+Z arrive as a plain Z.
        PushKey(key, false);
        for (SDL_Keycode modifier : held)
            PushKey(modifier, false);
        DispatchWaiting();
    }
    void Click(VEC2 at) {
        PushMotion(m_window.handle, at.x, at.y);
        PushButton(m_window.handle, SDL_BUTTON_LEFT, true, at.x, at.y);
        PushButton(m_window.handle, SDL_BUTTON_LEFT, false, at.x, at.y);
        DispatchWaiting();
    }
    LineList Lines(const SGuiText& text) const {
        LineList lines;
        for (int i = 0; i < text.GetLineCount(); i++)
            lines.emplace_back(text.GetLine(i).GetText());
        return lines;
    }

    // Declared before the window, so it is destroyed after it.
    std::unique_ptr<SJsonObj> m_document;
    HookedGui m_window;
};

TEST_F(SGuiTextWindowTest, AnEditorInALayoutTakesTypingKeysAndClicks) {
    SGuiText* text = Build(R"({"width":420,"height":200,"root":{"type":1,"ctrl":{
        "type":5527636,"id":40,"style":1,"option":1008,
        "caption":"int x = 1;\nif (x) // one"}}})");
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->IsEditor());
    text->AddWord("int", kWordColor);
    text->AddWord("if", kWordColor);
    ASSERT_EQ(Lines(*text), (LineList{"int x = 1;", "if (x) // one"}));

    // A click past the end of the first line, then typing.
    const VEC2 end = text->PositionToPoint(0, 10);
    // The first line has 10 characters, so a click 30 pixels beyond its end must clamp to column
    // 10 instead of missing the text.
    Click({end.x + 30, end.y + 3});
    EXPECT_TRUE(text->HasFocus());
    EXPECT_EQ(text->GetCaret(), (TEXTPOS{0, 10}));
    PushText("abc");
    DispatchWaiting();
    Press(SDLK_RETURN);
    EXPECT_EQ(Lines(*text), (LineList{"int x = 1;abc", "", "if (x) // one"}));
    // One undo takes back just the line break. The typed "abc" stays as a separate step, which
    // leaves the caret at 10 + 3 = 13.
    Press(SDLK_z, {SDLK_LCTRL});
    EXPECT_EQ(Lines(*text), (LineList{"int x = 1;abc", "if (x) // one"}));
    EXPECT_EQ(text->GetCaret(), (TEXTPOS{0, 13}));

    // Selecting with keys, then Tab, Shift+Tab, Ctrl+Y and Ctrl+U over the lines.
    Press(SDLK_HOME, {SDLK_LSHIFT});
    EXPECT_EQ(text->GetSelectionStart(), (TEXTPOS{0, 0}));
    // The anchor is still column 13, where Shift+Home began, so the selection now runs from there
    // to the start of the second line. Tab below nevertheless indents both lines whole, since it
    // works on the lines the selection touches.
    Press(SDLK_DOWN, {SDLK_LSHIFT});
    EXPECT_EQ(text->GetSelectionEnd(), (TEXTPOS{1, 0}));
    Press(SDLK_END, {SDLK_LSHIFT});
    Press(SDLK_TAB);
    EXPECT_EQ(Lines(*text), (LineList{"\tint x = 1;abc", "\tif (x) // one"}));
    Press(SDLK_TAB, {SDLK_LSHIFT});
    EXPECT_EQ(Lines(*text), (LineList{"int x = 1;abc", "if (x) // one"}));
    Press(SDLK_y, {SDLK_LCTRL});
    EXPECT_EQ(Lines(*text), (LineList{"//int x = 1;abc", "//if (x) // one"}));
    Press(SDLK_u, {SDLK_LCTRL});
    EXPECT_EQ(Lines(*text), (LineList{"int x = 1;abc", "if (x) // one"}));
    // Tab, Shift+Tab, Ctrl+Y and Ctrl+U made four steps. Undoing three of them leaves the result
    // of the first, the indented lines, which the mouse and paint checks below build on.
    Press(SDLK_z, {SDLK_LCTRL});
    Press(SDLK_z, {SDLK_LCTRL});
    Press(SDLK_z, {SDLK_LCTRL});
    EXPECT_EQ(Lines(*text), (LineList{"\tint x = 1;abc", "\tif (x) // one"}));

    // Selecting with the mouse: a drag from the second line's start, released
    // while the press is being handled.
    const VEC2 from = text->PositionToPoint(1, 0), to = text->PositionToPoint(0, 5);
    PushMotion(m_window.handle, from.x + 1, from.y + 3);
    PushButton(m_window.handle, SDL_BUTTON_LEFT, true, from.x + 1, from.y + 3);
    // The release has to come from another thread, because this one is busy inside DispatchWaiting
    // with the press. The pause gives the press time to be taken first.
    std::thread release([this, to] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        PushMotion(m_window.handle, to.x + 1, to.y + 3);
        PushButton(m_window.handle, SDL_BUTTON_LEFT, false, to.x + 1, to.y + 3);
    });
    DispatchWaiting();
    // Joining first means the motion and release are already queued for the second dispatch; a
    // thread destroyed unjoined would also end the program.
    release.join();
    DispatchWaiting();
    // The drag went backwards, yet start and end are reported in text order. Only the caret shows
    // the direction, as it stays at the end that moved.
    EXPECT_EQ(text->GetSelectionStart(), (TEXTPOS{0, 5}));
    EXPECT_EQ(text->GetSelectionEnd(), (TEXTPOS{1, 0}));
    EXPECT_EQ(text->GetCaret(), (TEXTPOS{0, 5}));

    m_window.Paint();
    const std::unique_ptr<SImage> image = ReadAll(m_window.gpu);
    SavePicture(*image, "text-window");
    // The listed word "int" is drawn in its colour.
    const VEC2 word = text->PositionToPoint(0, 1);
    int coloured = 0;
    for (int y = word.y; y < word.y + int(text->font->lineHeight); y++)
        for (int x = word.x; x < word.x + int(3 * text->font->averageCharWidth); x++) {
            const uint32_t pixel = PixelAt(*image, x, y);
            coloured += (pixel & 0xFF) > 0xA0 && (pixel >> 16 & 0xFF) < 0x60;
        }
    // A few matching pixels are enough, because glyph edges are blended and the exact count
    // depends on the font.
    EXPECT_GT(coloured, 5);
}

TEST_F(SGuiTextWindowTest, TheFactoryReadsATextControlsMembers) {
    SGuiText* text = Build(R"({"width":300,"height":100,"root":{"type":1,"ctrl":{
        "type":5527636,"style":0,"option":8,"caption":"A\nB","align":33,"margin":99999,
        "imageMode":3,"expandPage":7}}})");
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->IsEditor());
    EXPECT_EQ(text->GetLineCount(), 2);
    EXPECT_EQ(text->alignment, 0x21u);
    EXPECT_EQ(text->option, 8u);
    // The margin of 99999 is cut to the largest signed 16-bit value.
    EXPECT_EQ(text->margins[SGuiText::kMarginBottom], 32767);
    EXPECT_EQ(text->imageMode, 3);
    EXPECT_EQ(text->expandPage, 7);
    EXPECT_EQ(text->typeCode, kTypeText);
    // Outside design mode no sample word is added.
    EXPECT_TRUE(text->words.GetCount() == 0);
}

TEST_F(SGuiTextWindowTest, TheDesignerSampleListsAWord) {
    SGuiText* text = Build(R"({"root":{"type":1,"ctrl":{"type":5527636,"style":1}}})",
                           /*design=*/true);
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->words.GetCount(), 1);
    EXPECT_STREQ(text->words.GetAt(0).GetText(), "int");
    // Words and their colours are parallel lists, so index 0 in both is the same word.
    EXPECT_EQ(text->wordColors[0], text->colors[SGuiText::kColorWord]);
}

TEST_F(SGuiTextWindowTest, AUserControlWithoutAHookIsALabel) {
    SGuiText* text = Build(R"({"width":200,"height":60,"root":{"type":1,"ctrl":{
        "type":5591890,"caption":"ignored"}}})");
    ASSERT_NE(text, nullptr);
    SString content;
    text->GetText(content);
    // The fixed label replaces the caption given in the layout.
    EXPECT_STREQ(content.GetText(), "User Control");
    EXPECT_EQ(text->alignment, 0x11u);
    EXPECT_EQ(text->backgroundColor, 0xF8F8F8u);
    EXPECT_EQ(text->textColor, 0x080808u);
    m_window.Paint();
    const std::unique_ptr<SImage> image = ReadAll(m_window.gpu);
    SavePicture(*image, "text-user-control");
    // The mask drops the top byte, and the point near the corner lies clear of the label.
    EXPECT_EQ(PixelAt(*image, 3, 3) & 0xFFFFFF, 0xF8F8F8u);
}

TEST_F(SGuiTextWindowTest, AUserControlOfAHookKeepsItsOwnLooks) {
    // Must precede Build, which creates the controls.
    m_window.makeUsers = true;
    SGuiText* text = Build(R"({"root":{"type":1,"ctrl":{"type":5591890}}})");
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->HasText());
    EXPECT_NE(text->backgroundColor, 0xF8F8F8u);
}

} // namespace
