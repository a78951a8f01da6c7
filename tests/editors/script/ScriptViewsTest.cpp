/*
 * Checks that a page other than the shown one gets newly made code and visual views that know it
 * as their owner.
 */
#include <gtest/gtest.h>

#include "editors/script/PGuiCode.h"
#include "editors/script/PGuiVisual.h"
#include "editors/script/RecordingShell.h"
#include "editors/script/ScriptViews.h"
#include "gui/GuiTest.h"
#include "shell/PPageAsset.h"

namespace {

using ScriptViewsTest = GuiTest;

TEST_F(ScriptViewsTest, AuxiliaryPagesGetACodeViewOfTheirOwn) {
    RecordingShell shell;
    PPageAsset page;
    // An instance other than kShownInstance makes the page auxiliary. The casts then prove the
    // kind of view made, not just that one exists.
    page.instance = 0;
    auto* made = dynamic_cast<PGuiCode*>(MakeCodeView(page, 77));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetOwnerPage(), &page);
    auto* visual = dynamic_cast<PGuiVisual*>(MakeVisualView(page, 78));
    ASSERT_NE(visual, nullptr);
    EXPECT_EQ(visual->GetOwnerPage(), &page);
    // The shown page takes the layout's control, none here.
    page.instance = PPageAsset::kShownInstance;
    EXPECT_EQ(MakeCodeView(page, 77), nullptr);
    EXPECT_EQ(MakeVisualView(page, 78), nullptr);
}

} // namespace
