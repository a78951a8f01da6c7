/*
 * Checks the sample content that a list shows in the designer. Make() builds a list from a layout
 * object through the control factory, with or without the sample, and Tree() writes its rows as
 * indented text for comparison. A further test builds a whole window for design and paints it, to
 * see that the sample gets there too.
 */
#include "gui/list/ListSample.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/formats/SJsonObj.h"
#include "graphics/Pictures.h"
#include "gui/GuiTest.h"
#include "gui/core/ControlFactory.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListCol.h"
#include "gui/list/SGuiListItem.h"
#include "gui/list/SGuiListSub.h"

namespace {

// A list made from a layout's ctrl object.
class ListSampleTest : public GuiTest {
protected:
    std::unique_ptr<SGuiList> Make(bool sample) {
        m_ctrl = ParseDocument(R"({"type":5002068,"id":40,"caption":"A\\nB","style":2048})");
        std::unique_ptr<SGuiBase> made = CreateControlFromJson(m_ctrl.get(), nullptr, sample);
        auto* list = dynamic_cast<SGuiList*>(made.get());
        EXPECT_NE(list, nullptr);
        // Ownership passes to the returned pointer only if the cast succeeded. Otherwise made
        // still deletes the control, and the caller gets null.
        if (list) made.release();
        return std::unique_ptr<SGuiList>(list);
    }
    // Each row as its text, indented by two spaces a level, with "+" when expanded.
    static std::vector<std::string> Tree(const SGuiList& list) {
        std::vector<std::string> lines;
        const SArray<ID> all = list.GetAllItems();
        for (int i = 0; i < all.GetCount(); i++) {
            const SGuiListItem* row = list.GetItem(all[i]);
            std::string indent;
            // Climbs to the list's hidden root and adds two spaces a step: the "Child" under
            // "Parent 1" has two rows above it and gets four.
            for (const SGuiListItem* up = row->parent; up != list.root.get(); up = up->parent)
                indent += "  ";
            lines.push_back(indent + list.GetSubText(all[i], SGuiList::kRoot).GetText() +
                            (row->expanded ? "+" : ""));
        }
        return lines;
    }

    // Held by the fixture, so the parsed object is still there after Make() returns; another call
    // replaces it.
    std::unique_ptr<SJsonObj> m_ctrl;
};

TEST_F(ListSampleTest, TheFactoryMakesListsOfTheirStyle) {
    std::unique_ptr<SGuiList> list = Make(/*sample=*/false);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->typeCode, kTypeList);
    // The 2048 in the layout object arrives as the list's style.
    EXPECT_EQ(list->style, SGuiList::kStyleMultiSelect);
    EXPECT_EQ(list->id, 40u);
    EXPECT_EQ(list->columns.size(), 1u);
    EXPECT_TRUE(list->root->children.empty());
    // A list takes no caption as its text.
    EXPECT_TRUE(list->text.IsEmpty());
}

TEST_F(ListSampleTest, TheDesignerSeesTwoColumnsAndATree) {
    std::unique_ptr<SGuiList> list = Make(/*sample=*/true);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->columns.size(), 2u);
    EXPECT_STREQ(list->columns[0]->title.GetText(), "Col 1");
    EXPECT_STREQ(list->columns[1]->title.GetText(), "Col 2");
    EXPECT_EQ(list->columns[1]->width, SGuiListCol::kFlexible);
    EXPECT_EQ(Tree(*list), (std::vector<std::string>{"Parent+", "  Child 1", "  Child 2",
                                                     "  Parent 1", "    Child", "  Parent 2+",
                                                     "    Child+", "      Child", "  Child 3"}));
    const SGuiListItem* parent = list->GetItem(SGuiList::kFirst);
    EXPECT_STREQ(parent->GetSub(SGuiList::kRoot)->key.GetText(), "#1");
    // Collapsed Parent 1 hides its child; the rest shows.
    EXPECT_EQ(list->contentSize.y, 8);
    EXPECT_TRUE(list->text.IsEmpty());
}

TEST_F(ListSampleTest, ADesignedWindowPaintsTheSample) {
    // A list with a header, tree lines and expanders, in a window built for design.
    std::unique_ptr<SJsonObj> document = ParseDocument(
        R"({"width":320,"height":220,"root":{"type":1,"ctrl":{"type":5002068,"style":32785}}})");
    RecordingGui window;
    // The design flag is what fills the list: the layout itself names no columns or rows.
    ASSERT_TRUE(window.CreateFromJson(document.get(), nullptr, 0, /*design=*/true));
    auto* list = dynamic_cast<SGuiList*>(window.rootCell.control.get());
    ASSERT_NE(list, nullptr);
    // Painting records the hit parts checked below, so it has to come first.
    window.Paint();
    std::unique_ptr<SImage> image = ReadAll(window.gpu);
    SavePicture(*image, "list-sample-window");
    // Every shown row's first cell was painted and recorded.
    EXPECT_EQ(list->hitParts.size(), 8u);
    // The first row starts 21 pixels down, under the header.
    EXPECT_EQ(list->hitParts.front()->cellArea.y, 21);
    Destroy(window);
}

TEST_F(ListSampleTest, OtherControlsGetNoListSample) {
    RecordingControl other;
    // There is nothing to compare here: the test passes if both calls return, for a control that
    // is no list and for null.
    FillListSample(&other);
    FillListSample(nullptr);
}

} // namespace
