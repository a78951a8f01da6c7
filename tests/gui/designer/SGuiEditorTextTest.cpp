/*
 * Checks text controls in the designer: what a new one starts with, which id a pasted one gets,
 * and how the property rows change its option and style bits. Values are read from the control's
 * JSON description and compared with the rows shown for the selected control.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/core/LayoutValues.h"
#include "gui/designer/EditorTest.h"

namespace {

using Rows = std::vector<std::string>;

// Text controls in the designer: their defaults, ids, option masks and labels.
class SGuiEditorTextTest : public EditorTest {};

TEST_F(SGuiEditorTextTest, ANewTextControlHasItsDefaults) {
    ClickCell(Root());
    MenuNewControl(kTypeText);
    ASSERT_NE(Root()->control, nullptr);
    const SJsonObj& copy = *Root()->control->description;
    const SString caption = copy.GetString("caption");
    // The backslash and the n stay two characters and are no line break: 10 for the comment, 2 for
    // these and 27 for the rest make 39.
    EXPECT_EQ(caption.GetLength(), 39);
    EXPECT_STREQ(caption.GetText(), "// Comment\\nint name = UPPER + \"string\"");
    EXPECT_TRUE(copy.GetBool("hscroll"));
    EXPECT_TRUE(copy.GetBool("vscroll"));
    EXPECT_EQ(copy.GetInt("margin"), 2);
    EXPECT_EQ(copy.GetInt("align"), 16);
    EXPECT_EQ(copy.GetInt("imageMode"), 8);
    EXPECT_EQ(Tree(), Rows{"Untitled\tText"});
    EXPECT_EQ(Value("Type"), "Text");
    EXPECT_EQ(Value("Margin"), "2");
    EXPECT_EQ(Value("Image Mode"), "Center");
    SavePreview("designer-text");
}

TEST_F(SGuiEditorTextTest, APastedTextTakesTheFirstIdFree) {
    TwoButtonsAndAnEmptyColumn();
    Offer("UTF8_STRING", R"({"type":5527636,"id":40})");
    m_editor->SetFocus();
    Key(SDLK_v, {SDLK_LCTRL});
    SGuiBase* pasted = Root()->GetChild(2)->control.get();
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->typeCode, kTypeText);
    EXPECT_EQ(pasted->id, 34u);
    EXPECT_EQ(pasted->description->GetInt("id"), 34);
    EXPECT_EQ(Tree(),
              (Rows{"Cols", "  Untitled\tButton", "  Untitled\tButton", "  Untitled\tText"}));
}

TEST_F(SGuiEditorTextTest, FloatAndIntegerShareABit) {
    ClickCell(Root());
    m_editor->AddControl(kTypeText);
    auto option = [this] { return Root()->control->description->GetInt("option"); };
    EXPECT_EQ(option(), 0);
    Toggle("FLOAT");
    EXPECT_EQ(option(), 0x1400);
    Toggle("INTEGER");
    EXPECT_EQ(option(), 0x1C00);
    EXPECT_EQ(Value("FLOAT"), "True");
    // INTEGER covers 0x800 and 0x400, and FLOAT covers 0x1000 and 0x400. Clearing INTEGER takes
    // the shared 0x400 along and leaves 0x1000, so FLOAT, which needs both its bits, reads False
    // too.
    Toggle("INTEGER");
    EXPECT_EQ(option(), 0x1000);
    EXPECT_EQ(Value("FLOAT"), "False");
    EXPECT_EQ(Value("INTEGER"), "False");
    // The 64-bit option bit and the styles.
    Toggle("DRAW");
    // DRAW is bit 32, beyond a 32-bit int, so the value is read with ReadLayoutInt; the 0x1000 is
    // left over from FLOAT.
    EXPECT_EQ(ReadLayoutInt(Root()->control->description.get(), "option"), 0x100001000);
    Toggle("STATUS");
    // STATUS goes into the control's style and not into its option.
    EXPECT_EQ(Root()->control->style, 0x2u);
    Commit("Expand Page", "5");
    EXPECT_EQ(Root()->control->description->GetInt("expandPage"), 5);
}

} // namespace
