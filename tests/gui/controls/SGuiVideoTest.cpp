/*
 * Builds a video control from JSON and checks that it paints plain black, even with a caption, a
 * text and bright colours set.
 */
#include "gui/controls/SGuiVideo.h"

#include <gtest/gtest.h>

#include "gui/controls/ControlWindow.h"
#include "gui/core/ControlFactory.h"

namespace {

class SGuiVideoTest : public ControlWindowTest {};

TEST_F(SGuiVideoTest, AVideoAreaIsBlackWhateverItsTextAndColours) {
    SGuiVideo* video = Build<SGuiVideo>(
        R"({"type":5654852,"caption":"Intro","tip":"Plays","style":1,"option":1})", 64, 36);
    video->SetText("Intro");
    video->backgroundColor = 0x00FF00;
    video->textColor = 0xFFFFFF;
    Draw("video");
    // Sampling every fifth pixel in both directions covers the area closely enough to catch stray
    // text or background.
    for (int y = 0; y < 36; y += 5)
        for (int x = 0; x < 64; x += 5)
            EXPECT_EQ(At(x, y), 0u) << x << "," << y;
    EXPECT_EQ(video->typeCode, kTypeVideo);
    SString type;
    video->GetType(type);
    EXPECT_STREQ(type.GetText(), "Video");
}

} // namespace
