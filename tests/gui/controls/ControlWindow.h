#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/ImagePixels.h"
#include "graphics/Pictures.h"
#include "gui/GuiTest.h"
#include "gui/core/SGui.h"

// One control filling a frameless window, built from its ctrl object, drawn and
// read back. Pixels are in the control's coordinates.
class ControlWindowTest : public GuiTest {
protected:
    template <class Control> Control* Build(const std::string& ctrl, int width, int height) {
        const std::string text = "{\"width\":" + std::to_string(width) +
                                 ",\"height\":" + std::to_string(height) +
                                 ",\"root\":{\"type\":1,\"ctrl\":" + ctrl + "}}";
        m_document = ParseDocument(text.c_str());
        EXPECT_TRUE(m_window.CreateFromJson(m_document.get(), nullptr, 0, false));
        auto* control = dynamic_cast<Control*>(m_window.rootCell.control.get());
        EXPECT_NE(control, nullptr);
        Events().clear();
        return control;
    }
    void TearDown() override {
        Destroy(m_window);
        GuiTest::TearDown();
    }
    // Draws the window; saved as a picture under the name when one is given.
    const SImage& Draw(const char* picture = nullptr) {
        m_window.Paint();
        m_image = ReadAll(m_window.gpu);
        if (picture) SavePicture(*m_image, picture);
        return *m_image;
    }
    uint32_t At(int x, int y) const { return PixelAt(*m_image, x, y) & 0xFFFFFF; }
    // Whether any pixel of the rectangle has the colour.
    bool Shows(const REC2& rect, uint32_t color) const {
        for (int y = rect.y; y < rect.y + rect.h; y++)
            for (int x = rect.x; x < rect.x + rect.w; x++)
                if (At(x, y) == color) return true;
        return false;
    }

    std::unique_ptr<SJsonObj> m_document;
    RecordingGui m_window;
    std::unique_ptr<SImage> m_image;
};
