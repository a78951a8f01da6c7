/*
 * Fixes the bytes BuildPlayer writes for one player, and how it reads settings that are out of
 * range or of another type. OpenPlayer opens a project with the section under test, and Compile
 * returns the game bytes: tags, flags and smoothing, the path colour, then four icons. The last
 * test calls ConvertImage directly to show what a missing picture looks like, four zero bytes, the
 * same form an absent icon has.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builder/Bytes.h"
#include "builder/compilers/CompilerFixture.h"
#include "builder/compilers/ConvertImage.h"
#include "builder/compilers/PlayerCompiler.h"
#include "graphics/SImage.h"

namespace {
class PlayerCompilerTest : public CompilerFixture {
protected:
    void OpenPlayer(const std::string& section) {
        // The section is pasted in as raw text, so a test can also pass a value that is no object,
        // such as a quoted word.
        ASSERT_TRUE(OpenAssets(R"("players":[{"uid":"P_HERO","sid":1,"player":)" + section + "}]"));
    }
    // The game bytes; the graphics stream only grows when it is asked for.
    std::string Compile(bool* result = nullptr, int flags = BUILD_PARAMS::kDebug,
                        SMem* graphicsOut = nullptr) {
        SMem game;
        SMem graphics;
        BUILD_PARAMS params;
        params.flags = flags;
        const bool built = BuildPlayer(builder, Asset("P_HERO"), game, graphics, params);
        if (result) *result = built;
        // Tests without icons leave graphicsOut null and so check in passing that nothing was
        // written to the graphics stream.
        if (graphicsOut)
            graphicsOut->Write(graphics.GetBuffer(), graphics.GetSize());
        else
            EXPECT_EQ(graphics.GetSize(), 0);
        return BytesOf(game);
    }
    // A PNG of 4 x 4 pixels.
    static std::string Png() {
        SImage image;
        image.Create(4, 4, SImage::kKindAlpha);
        SMem bytes;
        image.SavePng(&bytes, nullptr, /*grey=*/false);
        return BytesOf(bytes);
    }
};
} // namespace

TEST_F(PlayerCompilerTest, SettingsThenFourAbsentIcons) {
    OpenPlayer(R"({"tags":["hero","no tag"],"interaction":true,"noScroll":true,)"
               R"("scrollSmooth":250,"zoomSmooth":-5,"showPath":true,"pathColor":16711935})");
    Bytes expected;
    // The tag with a space is dropped, which leaves one. After interaction come scroll and zoom,
    // each with its smoothing: noScroll is stored turned round as 0, 250 is cut to 99, zoom stays
    // 1 and -5 becomes 0. 16711935 is 0xFF00FF.
    expected.U8(1).Text("hero").U8(1).U8(0).U8(99).U8(1).U8(0).U8(1).U32(0xFF00FF);
    expected.U32(0).U32(0).U32(0).U32(0);
    bool result = false;
    EXPECT_EQ(Compile(&result), expected.Get());
    EXPECT_TRUE(result);
    EXPECT_TRUE(host.lines.empty());
}

TEST_F(PlayerCompilerTest, SmoothingAndFlagsOfOtherTypesReadAsDefaults) {
    struct CASE {
        const char* section;
        int scroll; // field 3
        int scrollSmooth;
        int zoom; // field 5
        int zoomSmooth;
    };
    // Smoothing is held to 0 to 99, even at the ends of the 32-bit range. Text and the fraction
    // 12.5 read as 0 and are not converted. A flag counts only as a real true, so "true" in quotes
    // and the number 1 leave scroll and zoom at 1. A section that is no object gives the defaults
    // throughout.
    const CASE cases[] = {
        {R"({"scrollSmooth":99,"zoomSmooth":100})", 1, 99, 1, 99},
        {R"({"scrollSmooth":0,"zoomSmooth":50,"noZoom":true})", 1, 0, 0, 50},
        {R"({"scrollSmooth":"7","zoomSmooth":12.5,"noScroll":"true","noZoom":1})", 1, 0, 1, 0},
        {R"({"scrollSmooth":-2147483648,"zoomSmooth":2147483647})", 1, 0, 1, 99},
        {R"("player")", 1, 0, 1, 0},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.section);
        OpenPlayer(c.section);
        Bytes expected;
        expected.U8(0).U8(0).U8(c.scroll).U8(c.scrollSmooth).U8(c.zoom).U8(c.zoomSmooth).U8(0);
        // The path colour first, then the four absent icons.
        expected.U32(0).U32(0).U32(0).U32(0).U32(0);
        EXPECT_EQ(Compile(), expected.Get());
        project.CloseProject();
    }
}

TEST_F(PlayerCompilerTest, IconPicturesAreConverted) {
    for (int flags : {BUILD_PARAMS::kDebug, BUILD_PARAMS::kLive}) {
        SCOPED_TRACE(flags);
        OpenPlayer("{}");
        // A file that is no picture does not stop the compile or cause a message; the icon after
        // it is still converted.
        MakeProjectFile("ASSET/PLAYER/P_HERO/ICON/0.png", "not a picture");
        MakeProjectFile("ASSET/PLAYER/P_HERO/ICON/1.png", Png());
        host.lines.clear();
        bool result = false;
        SMem graphics;
        // The graphics stream has to be passed here, because Compile would otherwise expect it to
        // be empty.
        const std::string bytes = Compile(&result, flags, &graphics);
        EXPECT_TRUE(result);
        EXPECT_TRUE(host.lines.empty());
        // The settings, the unreadable first icon as none, then the second's record.
        ASSERT_GT(bytes.size(), 7u + 4u + 4u);
        EXPECT_EQ(bytes.substr(7, 4), std::string(4, '\0'));
        EXPECT_GT(graphics.GetSize(), 0);
        project.CloseProject();
    }
}

TEST_F(PlayerCompilerTest, AbsentFormsOfTheImageConversion) {
    struct CASE {
        const char* name;
        bool image;
        const char* path;
    };
    const std::string zero(4, '\0');
    // In these three cases ConvertImage returns false without a message, and still writes its four
    // zero bytes so that the record keeps its form. A caller cannot take false alone as a reported
    // error.
    const CASE cases[] = {
        {"nothing", false, nullptr},
        {"empty path", false, ""},
        {"no pixels", true, nullptr},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        host.lines.clear();
        // Never given a size, so in the third case the pointer is valid but there are no pixels
        // behind it.
        SImage image;
        SMem game;
        SMem graphics;
        EXPECT_EQ(ConvertImage(builder, game, graphics, c.image ? &image : nullptr, 0, "", c.path,
                               /*jpeg=*/false, 2048),
                  false);
        EXPECT_EQ(BytesOf(game), zero);
        EXPECT_EQ(graphics.GetSize(), 0);
        EXPECT_TRUE(host.lines.empty());
    }
}
