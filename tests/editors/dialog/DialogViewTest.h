#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/DialogMeasureFixed.h"
#include "common/ImagePixels.h"
#include "common/StandInClipboard.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "dialog/DialogBox.h"
#include "editors/dialog/DialogShell.h"
#include "editors/dialog/PGuiDialog.h"
#include "graphics/Pictures.h"
#include "graphics/SGpu.h"
#include "graphics/SImage.h"
#include "gui/GuiTest.h"
#include "shell/EditorIcons.h"

// A dialog view that reads texts in English, having no page to ask.
class EnglishDialogView : public PGuiDialog {
public:
    using PGuiDialog::PGuiDialog;
    void GetLanguageKey(SString& key) const override { key = "en"; }
};

// A fixed measure that counts what it measures.
class CountingMeasure : public DialogMeasureFixed {
public:
    VEC2 MeasureLine(const char16_t* text, int width, int height) override {
        measured++;
        return DialogMeasureFixed::MeasureLine(text, width, height);
    }
    VEC2 MeasureBlock(const char16_t* text, int width, int height) override {
        measured++;
        return DialogMeasureFixed::MeasureBlock(text, width, height);
    }
    int measured = 0;
};

// A shown window whose content is one dialog view, measured with fixed sizes, and
// the application around it; the editor's icons drawn in an off-screen context.
class DialogViewTest : public GuiTestOn<StandInClipboard> {
protected:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 400;

    void SetUp() override {
        GuiTestOn<StandInClipboard>::SetUp();
        shell = std::make_unique<DialogShell>();
        ASSERT_TRUE(window.Create(0, nullptr, 0, false));
        window.SetClientSize(kWidth, kHeight);
        window.Show(true);
        SGuiCell* cell = window.rootCell.AddCell(SGuiCell::kColumns, -1, 0, -1);
        auto made = std::make_unique<EnglishDialogView>(shell->project);
        view = made.get();
        cell->SetControl(std::move(made));
        ASSERT_TRUE(view->Create(0));
        view->SetPage(nullptr);
        ASSERT_TRUE(window.LayoutCells(nullptr, /*recompute=*/true));
        view->SetMeasure(&measure);
        window.SetFocusControl(view, true);
        LoadIconSurfaces(&window.gpu, /*load=*/true);
        DispatchWaiting();
    }
    void TearDown() override {
        FreeIconSurfaces();
        Destroy(window);
        shell.reset();
        GuiTestOn<StandInClipboard>::TearDown();
    }

    // Loads a dialog D_TALK whose root holds the boxes, and paints it.
    void LoadBoxes(const std::string& boxes, int nextId = 100) {
        ASSERT_TRUE(asset.Parse((R"({"uid":"D_TALK","dialog":{"nextID":)" + std::to_string(nextId) +
                                 R"(,"sentence":{"sentences":[)" + boxes + "]}}}")
                                    .c_str(),
                                nullptr));
        ASSERT_TRUE(view->GetTree().Load(&asset));
        Paint();
        shell->TakeLog();
    }
    // One paint of the window; its pixels.
    std::unique_ptr<SImage> Paint() {
        window.Paint();
        return ReadAll(window.gpu);
    }
    SJsonObj* Box(int id) const { return view->GetTree().FindBoxById(id); }
    REC2 RectOf(int id) const { return view->GetBoxRect(Box(id)); }
    // A point of the box's body, clear of its corner button.
    VEC2 BodyOf(int id, int dx = 0) const {
        const REC2 rect = RectOf(id);
        return VEC2{rect.x + 6 + dx, rect.y + rect.h - 6};
    }
    int MainId() const { return view->GetMainBox() ? GetBoxId(view->GetMainBox()) : 0; }
    std::vector<int> SelectedIds() const {
        std::vector<int> ids;
        for (const SJsonObj* box : view->GetTree().GetSelection())
            ids.push_back(GetBoxId(box));
        return ids;
    }
    // The tree below the root as ids, each box's children in brackets: "1[2 3] 4".
    std::string Shape() const { return ShapeOf(view->GetRoot()); }
    static std::string ShapeOf(const SJsonObj* box) {
        std::string shape;
        const SJsonArray* children = ReadBoxChildren(box);
        for (int i = 0; children && i < children->GetCount(); i++) {
            const SJsonObj* child = SJsonItem::AsObj(children->GetItemAt(i));
            if (!child) continue;
            if (!shape.empty()) shape += " ";
            shape += std::to_string(GetBoxId(child));
            const std::string below = ShapeOf(child);
            if (!below.empty()) shape += "[" + below + "]";
        }
        return shape;
    }
    static bool HasColor(const SImage& picture, const REC2& area, uint32_t color) {
        for (int y = std::max(area.y, 0); y < std::min(area.y + area.h, picture.height); y++)
            for (int x = std::max(area.x, 0); x < std::min(area.x + area.w, picture.width); x++)
                if ((PixelAt(picture, x, y) & 0xFFFFFF) == color) return true;
        return false;
    }

    // Display events at a point of the window, the view filling it.
    void Move(VEC2 at) {
        PushMotion(window.handle, at.x, at.y);
        DispatchWaiting();
    }
    // A press moves there first; a release comes where the mouse is.
    void Button(VEC2 at, bool down, uint8_t button = SDL_BUTTON_LEFT) {
        if (down) Move(at);
        PushButton(window.handle, button, down, at.x, at.y, m_clock += 1000);
        DispatchWaiting();
    }
    void Click(VEC2 at, uint8_t button = SDL_BUTTON_LEFT) {
        Button(at, true, button);
        Button(at, false, button);
    }
    static void Hold(SDL_Keycode key, bool down) {
        PushKey(key, down);
        DispatchWaiting();
    }
    // The key pressed and released while the others are held.
    static void PressWith(SDL_Keycode key, const std::vector<SDL_Keycode>& held) {
        for (SDL_Keycode modifier : held)
            PushKey(modifier, true);
        DispatchWaiting();
        PushKey(key, true);
        PushKey(key, false);
        DispatchWaiting();
        for (auto modifier = held.rbegin(); modifier != held.rend(); ++modifier)
            PushKey(*modifier, false);
        DispatchWaiting();
    }

    std::unique_ptr<DialogShell> shell;
    SGui window;
    EnglishDialogView* view = nullptr;
    CountingMeasure measure;
    SJsonObj asset;
    uint32_t m_clock = 1000;
};
