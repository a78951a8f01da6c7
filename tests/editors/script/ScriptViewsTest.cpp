#include <gtest/gtest.h>

#include "editors/script/PGuiCode.h"
#include "editors/script/RecordingShell.h"
#include "editors/script/ScriptViews.h"
#include "gui/GuiTest.h"
#include "shell/PPageAsset.h"

namespace {

using ScriptViewsTest = GuiTest;

TEST_F(ScriptViewsTest, AuxiliaryPagesGetACodeViewOfTheirOwn) {
    RecordingShell shell;
    PPageAsset page;
    page.instance = 0;
    auto* made = dynamic_cast<PGuiCode*>(MakeCodeView(page, 77));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetOwnerPage(), &page);
    // The shown page takes the layout's control, none here.
    page.instance = PPageAsset::kShownInstance;
    EXPECT_EQ(MakeCodeView(page, 77), nullptr);
}

} // namespace
