#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/PushEvents.h"
#include "common/StandInClipboard.h"
#include "core/io/SMem.h"
#include "gui/GuiTest.h"
#include "gui/text/SGuiText.h"
#include "platform/MessageLoop.h"

// A text control that records its hooks and the notifications it listens to.
class RecordingText : public SGuiText {
public:
    void OnSelectionChanged() override { selectionChanges++; }
    void OnKey(int key, bool shift, bool ctrl) override {
        keys.push_back(key);
        SGuiText::OnKey(key, shift, ctrl);
    }
    void OnCharTyped(int character) override { typed.push_back(character); }
    bool OnCharFilter(int character) override { return character != refusedChar; }
    bool OnContextMenu(int screenX, int screenY) override {
        menuPoints.push_back({screenX, screenY});
        return allowMenu;
    }
    int SkipWordColor(int wordIndex, int line, int before, int after) override {
        skipQuestions.push_back({wordIndex, line, before, after});
        return wordIndex == vetoedWord ? 1 : 0;
    }
    int64_t OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                     XPARAM* x) override {
        Record(this, sender, code, wParam, x);
        return SGuiText::OnNotify(sender, code, wParam, lParam, x);
    }

    void DrawToken(SGpu* gpu, const char* run, int length, float x, int rowY, int& visualColumn,
                   bool inString, bool inComment, int wordIndex, int prefixIndex) override {
        bool bold = false;
        tokens.push_back(
            {std::string(run, size_t(length)), rowY,
             GetTokenColor(run, length, inString, inComment, wordIndex, prefixIndex, bold), bold});
        SGuiText::DrawToken(gpu, run, length, x, rowY, visualColumn, inString, inComment, wordIndex,
                            prefixIndex);
    }

    struct SKIPQUESTION {
        int wordIndex, line, before, after;
    };
    struct TOKEN {
        std::string run;
        int y;
        uint32_t color;
        bool bold;
    };
    std::vector<TOKEN> tokens;
    int selectionChanges = 0;
    std::vector<int> keys;
    std::vector<int> typed;
    int refusedChar = -1;
    int vetoedWord = -1;
    std::vector<VEC2> menuPoints;
    bool allowMenu = true;
    std::vector<SKIPQUESTION> skipQuestions;
};

// A window that records what it gets and refuses one character of 4031.
class TextGui : public RecordingGui {
public:
    int64_t OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                     XPARAM* x) override {
        RecordingGui::OnNotify(sender, code, wParam, lParam, x);
        return code == SGuiText::kNotifyCharComing && int(wParam) == refusedChar ? 1 : 0;
    }

    int refusedChar = -1;
};

// Holds modifier keys down while it lives, as the display reports them.
class HeldKeys {
public:
    HeldKeys(bool shift, bool ctrl) : m_shift(shift), m_ctrl(ctrl) { Push(true); }
    ~HeldKeys() { Push(false); }
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;

private:
    void Push(bool down) const {
        if (m_shift) PushKey(SDLK_LSHIFT, down);
        if (m_ctrl) PushKey(SDLK_LCTRL, down);
        // Taken from the display without handling: the state follows at once.
        platform::WaitForEvents(0);
    }

    bool m_shift;
    bool m_ctrl;
};

// A shown window whose content is one text control, 400 x 300 pixels, made as
// the factory makes controls: placed in its cell, then created. The base runs
// the framework.
template <class Base> class TextTestOn : public Base {
protected:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 300;

    void SetUp() override {
        Base::SetUp();
        ASSERT_TRUE(m_window.Create(0, nullptr, 0, false));
        m_window.SetClientSize(kWidth, kHeight);
        m_window.Show(true);
        Make(SGuiText::kStyleEditor);
        DispatchWaiting();
        Events().clear();
    }
    void TearDown() override {
        if (m_window.handle) platform::DestroyWindow(m_window.handle);
        Base::TearDown();
    }

    // Replaces the control by a new one of the style.
    void Make(uint64_t style) {
        m_window.ClearLayout(/*resetFocus=*/true);
        SGuiCell* cell = m_window.rootCell.AddCell(SGuiCell::kColumns, -1, 0, -1);
        auto made = std::make_unique<RecordingText>();
        m_text = made.get();
        cell->SetControl(std::move(made));
        ASSERT_TRUE(m_text->Create(style));
        LayOut();
    }
    // Lays the window out; the control answers with its own layout.
    void LayOut() { ASSERT_TRUE(m_window.LayoutCells(nullptr, /*recompute=*/true)); }

    // Loads bytes, zero bytes too.
    void Load(const std::string& bytes) {
        SMem stream;
        stream.WriteData(bytes.data(), int(bytes.size()));
        stream.Seek(0);
        ASSERT_TRUE(m_text->LoadFromStream(&stream));
        m_text->selectionChanges = 0;
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (int i = 0; i < m_text->GetLineCount(); i++)
            lines.emplace_back(m_text->GetLine(i).GetText(),
                               size_t(m_text->GetLine(i).GetLength()));
        return lines;
    }
    std::string Text() const {
        SString text;
        m_text->GetText(text);
        return {text.GetText(), size_t(text.GetLength())};
    }
    // Events as the window procedure sends them.
    int64_t Key(int key, bool shift = false, bool ctrl = false) {
        HeldKeys held(shift, ctrl);
        return m_text->OnMessage(kCtrlKeyDown, WPARAM(key), 0, nullptr);
    }
    void Type(const std::string& characters) {
        for (char c : characters)
            m_text->OnMessage(kCtrlChar, WPARAM(static_cast<unsigned char>(c)), 0, nullptr);
    }
    int64_t Mouse(uint32_t code, int x, int y) { return m_text->OnMouse(code, GUIMOUSE{x, y}); }
    // A point in the left half of the character cell of a position, which a
    // click takes to that position.
    VEC2 PointAt(int line, int column) const {
        VEC2 point = m_text->PositionToPoint(line, column);
        return {point.x + int(CharWidth() / 4), point.y + int(LineHeight() / 2)};
    }
    // The codes of the notifications a receiver got, in order.
    std::vector<uint32_t> NotificationsOf(const void* receiver) const {
        std::vector<uint32_t> codes;
        for (const EVENT& event : Events())
            if (event.receiver == receiver && event.sender) codes.push_back(event.code);
        return codes;
    }

    // The widest line as a walk over every line finds it.
    int WalkWidest() const {
        int widest = 0;
        for (int i = 0; i < m_text->GetLineCount(); i++)
            widest = std::max(widest, m_text->GetVisualColumn(i, m_text->GetLine(i).GetLength()));
        return widest;
    }
    float CharWidth() const { return m_text->font->averageCharWidth; }
    float LineHeight() const { return m_text->font->lineHeight; }

    TextGui m_window;
    RecordingText* m_text = nullptr;
};

using TextTest = TextTestOn<GuiTest>;
// On the clipboard's stand-in.
using TextClipboardTest = TextTestOn<GuiTestOn<StandInClipboard>>;

inline std::ostream& operator<<(std::ostream& out, const TEXTPOS& at) {
    return out << "(" << at.line << ", " << at.column << ")";
}
