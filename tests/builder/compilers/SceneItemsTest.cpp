/*
 * Checks the part of a scene record that follows the objects: labels, doors, shots, walls, bokehs,
 * packs, stills, parents and timelines. Expected bytes are appended in exactly the order of the
 * record, so the order of the statements is the layout under test. They are then compared with the
 * end of the compiled scene, which spares the tests its header and background.
 */
#include <gtest/gtest.h>

#include <string>

#include "builder/compilers/SceneFixture.h"
#include "core/io/SMem.h"
#include "graphics/SCurve.h"

namespace {

// The timeline's shots point to the scene's shots by id; 99 belongs to none of them.
constexpr const char* kItems =
    R"(,"labels":[{"name":"L","id":2,"x":1,"y":2,"width":3,"height":4,"title":{"en":"Hi"},)"
    R"("placement":"hud b","size":12,"color":"red","align":"bottom right","hidden":true,)"
    R"("drag":"x"}],"doors":[{"name":"D","id":3}],"shots":[{"name":"S1","id":4,"x":5,"y":6,)"
    R"("width":7},{"name":"S2","id":6}],"walls":[{"id":8,"x":1,"y":2,"x2":3,"y2":4}],)"
    R"("bokehs":[{"name":"B","id":9,"x":1,"y":2,"parent":"L"}],)"
    R"("timelines":[{"name":"TL","id":10,"scripts":[],"shots":[{"time":5,"id":4,"duration":10,)"
    R"("cut":{"exist":true,"durationA":2,"durationB":3,"splines":[{"pts":[{"x":0,"y":0},)"
    R"({"x":1,"y":1}]}]}},{"time":5,"id":99},{"time":20,"id":6,"duration":4}],)"
    R"("titles":[{"time":1,"duration":2,"text":{"en":"A"}}]}])";

Bytes& Wide(Bytes& bytes, const std::string& text) {
    // Each char becomes one 16-bit unit, with a 16-bit zero at the end, so this suits plain ASCII
    // text only.
    for (char c : text)
        bytes.U16(c);
    return bytes.U16(0);
}

TEST_F(SceneFixture, ItemsAndTimelinesFollowTheObjects) {
    ASSERT_TRUE(OpenScenes(R"([])", std::string(R"([{"uid":"S_HOME","sid":9,)"
                                                R"("scene":{"backNoTex":true})") +
                                        kItems + "}]"));
    SaveLayer("S_HOME", "BACK.png", *FilledImage(8, 8, 0xFF000000));
    std::string game;
    std::string graphics;
    ASSERT_TRUE(Compile("S_HOME", game, graphics)) << LastLine();
    Bytes items;
    items.U16(0); // objects
    items.U16(1).Text("L").U16(2).U8(0).U16(1).U16(2).U16(3).U16(4);
    Wide(items, "Hi").U16(0).U8(0).U8(1).U8(12).Text("red").U8(0x22).U8(0).U8(1).U8('x').U8(1);
    items.U16(1).Text("D").U16(3).U8(0).U16(0).U16(0).U16(0).U16(0).U16(0).U8(1).U8(1);
    items.U16(2).Text("S1").U16(4).U16(5).U16(6).U16(7).Text("S2").U16(6).U16(0).U16(0).U16(0);
    items.U16(1).U16(8).U16(1).U16(2).U16(3).U16(4);
    items.U16(1).Text("B").U16(9).U16(1).U16(2).U8(0).U8(7).U8(1);
    items.U16(0).U16(0);                                // packs, stills
    items.Text("").Text("L");                           // parents of the label and the bokeh
    items.U8(1).Text("TL").U16(10).U8(1).U16(0).U16(0); // no song, no scripts
    // Two shots remain, as the one with id 99 is dropped. Shot 4 starts at 5 and lasts 10, so it
    // ends at 15. Its cut leads to shot 6, the next one left, and runs from 15 - 2 = 13 to 15 + 3
    // = 18.
    items.U16(2).U16(5).U16(4).U16(10).U16(6).U16(13).U16(18);
    SCurve curve;
    curve.points.Add(VEC2F{0, 0});
    curve.points.Add(VEC2F{1, 1});
    SMem curveBytes;
    ASSERT_TRUE(curve.Write(&curveBytes));
    ASSERT_EQ(curveBytes.GetSize(), 1 + 4 * 4) << "count byte and four u32 values";
    items.Raw(BytesOf(curveBytes));
    items.U8(0).U8(0).U8(0);
    // The final zero stands where shot 4 had its cut: the last shot has nothing to cut to.
    items.U16(20).U16(6).U16(4).U16(0);
    Wide(items.U16(1).U16(1).U16(2), "A");
    // The timeline ends with its last shot, at 20 + 4 = 24.
    items.U16(24);
    ASSERT_GE(game.size(), items.Get().size());
    EXPECT_EQ(game.substr(game.size() - items.Get().size()), items.Get());
}

TEST_F(SceneFixture, StillsTakeTheirFrameOrTheOneItReuses) {
    const std::string scene =
        R"([{"uid":"S_HOME","sid":9,"scene":{"backNoTex":true},"stills":[{"name":"a","id":1,)"
        R"("x":1},{"name":"b","id":2}],"packset":{"frames":[{"index":1,"index2":0,"x":9},)"
        R"({"index":0,"index2":-1,"x":3,"y":4,"w":5,"h":6,"rotated":true,"pack":0}]}}])";
    ASSERT_TRUE(OpenScenes("[]", scene));
    SaveLayer("S_HOME", "BACK.png", *FilledImage(8, 8, 0xFF000000));
    std::string game;
    std::string graphics;
    ASSERT_TRUE(Compile("S_HOME", game, graphics)) << LastLine();
    // Frames are found by their index, not their place in the list. The frame of still "b" has
    // index2 0 and so reuses frame 0; its own x of 9 is not written. An index2 of -1 means the
    // frame's own numbers count, so both stills end with the same bytes.
    Bytes frame;
    frame.U16(3).U16(4).U16(5).U16(6).U8(1).U16(0);
    Bytes stills;
    stills.U16(2).Text("a").U16(1).U8(0).U8(1).U16(1).U16(0).U16(0).U16(0).U16(0);
    stills.Raw(frame.Get());
    stills.Text("b").U16(2).U8(0).U8(1).U16(0).U16(0).U16(0).U16(0).U16(0);
    stills.Raw(frame.Get());
    // With no objects or labels there are no parents to write, so the timeline count follows the
    // stills directly.
    stills.U8(0);
    EXPECT_EQ(game.substr(game.size() - stills.Get().size()), stills.Get());
}

} // namespace
