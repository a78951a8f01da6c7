/*
 * Draws role boards on an offscreen surface and checks the result by pixel colour and by node
 * rectangle. The fixture links the view to a cell, sizes the surface, makes the badge icons and
 * then loads one sample board, so a test begins with nodes ready to draw. Two tests draw that
 * board and sample points worked out from the nodes' own rectangles. The last one swaps in a
 * larger surface and a board built from the role type table, then checks that no two nodes
 * overlap.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>

#include "RoleFixture.h"
#include "graphics/Pictures.h"
#include "graphics/SGpu.h"
#include "gui/core/SGuiCell.h"
#include "roles/PRoleBoxCondition.h"
#include "roles/PRoleBoxConditionList.h"
#include "roles/PRoleBoxEvent.h"
#include "roles/RoleBadges.h"
#include "roles/RoleTypes.h"

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 360;
constexpr int kFirstIcon = 500;

// A view that shows the editor's badge icons from the program's resources.
class IconRoleView : public HookRoleView {
public:
    // An icon that was not put in the map gives null. The map holds plain pointers and frees
    // nothing.
    SSurface* GetIcon(int icon) override {
        auto found = icons.find(icon);
        return found == icons.end() ? nullptr : found->second;
    }
    std::map<int, SSurface*> icons;
};

// The channels of a 0x00BBGGRR colour within a tolerance of the pixel's.
bool Near(uint32_t pixel, uint32_t color) {
    // The difference is taken per channel and the top byte is ignored. A channel of 0x40 matches
    // 0x58, which is 24 away, but not 0x59. The casts to int keep a negative difference from
    // wrapping round as an unsigned value.
    constexpr int kTolerance = 24;
    for (int shift : {0, 8, 16})
        if (std::abs(int(pixel >> shift & 0xFF) - int(color >> shift & 0xFF)) > kTolerance)
            return false;
    return true;
}

// One node of each family, as a role graph stores them.
constexpr const char* kFamilies = R"({"boxes":[
    {"type":256,"id":1,"name":"Comment frame","resize":true,"width":200,"height":150,"x":10,"y":10},
    {"type":257,"id":2,"x":40,"y":60,"script":"Wait(1);","plugs":[{"id":3,"type":3,"trgs":[5]}]},
    {"type":263,"id":4,"x":250,"y":20,"plugCount":3,
     "plugs":[{"id":5,"type":2},{"id":6,"type":3},{"id":7,"type":3},{"id":8,"type":3}]},
    {"type":513,"id":9,"x":420,"y":20,"comment":"opens the gate\nwhen the lever\nis pulled",
     "plugCount":2,"plugs":[{"id":10,"type":2},{"id":11,"type":3},{"id":12,"type":3}]},
    {"type":769,"id":13,"x":20,"y":210,"lock":true,"script":"x = 1;",
     "plugs":[{"id":14,"type":2},{"id":15,"type":3}]},
    {"type":777,"id":16,"x":160,"y":210,"lock":true,
     "plugs":[{"id":17,"type":2},{"id":18,"type":3},{"id":19,"type":3},{"id":20,"type":3}]},
    {"type":1025,"id":21,"x":330,"y":210,"while":true,
     "plugs":[{"id":22,"type":2},{"id":23,"type":3},{"id":24,"type":3}]},
    {"type":1281,"id":25,"x":500,"y":210,"propagate":true,"order":-3,"curPlayer":"$_player",
     "curScene":"S_HOME","resolved":"P1","plugs":[{"id":26,"type":3}]}]})";

} // namespace

class RoleDrawTest : public testing::Test {
protected:
    void SetUp() override {
        view.cell = &cell;
        // ASSERT macros return only from the function they stand in, so this call is wrapped to
        // stop the setup too when the surface or an icon fails.
        ASSERT_NO_FATAL_FAILURE(StartDrawing(kWidth, kHeight));
        SJsonObj graph;
        ASSERT_TRUE(graph.GetObj("board")->Parse(kFamilies, nullptr));
        ASSERT_TRUE(view.Load(graph, nullptr));
    }
    void TearDown() override { view.cell = nullptr; }
    // A drawing surface of the size, with the badge icons made for it.
    void StartDrawing(int width, int height) {
        cell.laidOutSize = VEC2{width, height};
        ASSERT_TRUE(gpu.InitOffscreen(width, height));
        for (int icon : {kIconOrderHigh, kIconLock, kIconOrderLow, kIconPropagate, kIconScript}) {
            view.icons[icon] = gpu.CreateSurfaceFromResource(kFirstIcon + icon);
            ASSERT_TRUE(view.icons[icon]) << icon;
        }
    }
    std::unique_ptr<SImage> DrawBoard(const char* picture = "role-families") {
        return DrawBoardPicture(gpu, view, picture);
    }
    // The index is the node's place on the board, not its id: in the sample graph index 4 is the
    // node with id 13.
    PRoleBox* Node(int i) { return dynamic_cast<PRoleBox*>(view.board->GetBox(i)); }

    SGuiCell cell{nullptr, nullptr, nullptr};
    IconRoleView view;
    SGpu gpu;
};

TEST_F(RoleDrawTest, EachFamilyDrawsItsBodyBadgesAndBand) {
    auto image = DrawBoard();
    // The start node's gear, the locked action's padlock, the event's order badge.
    for (int index : {1, 4, 7}) {
        SCOPED_TRACE(index);
        std::vector<ROLE_BADGE> badges = GetRoleBadges(*Node(index));
        ASSERT_FALSE(badges.empty());
        const ROLE_BADGE& last = badges.back();
        EXPECT_GT(CountCovered(*image, last.x, last.y, kBadgeSize, kBadgeSize), 0);
        // The middle column of the badge must hold a pixel that is not close to the body colour,
        // because a covered area alone could be just the body's fill.
        bool differs = false;
        for (int y = last.y; y < last.y + kBadgeSize; y++)
            differs = differs ||
                      !Near(PixelAt(*image, last.x + kBadgeSize / 2, y), Node(index)->bodyColor);
        EXPECT_TRUE(differs);
    }
    auto* event = dynamic_cast<PRoleBoxEvent*>(Node(7));
    ASSERT_GT(event->textHeight, 0);
    const REC2& body = event->bodyRect;
    // This reads one pixel below the band's top edge: with a body ending at 100 and a text height
    // of 10, y is 91.
    EXPECT_TRUE(Near(PixelAt(*image, body.x + 2, body.y + body.h - event->textHeight + 1),
                     event->stateAreaColour));
    auto* loop = dynamic_cast<PRoleBoxCondition*>(Node(6));
    EXPECT_TRUE(Near(PixelAt(*image, loop->bodyRect.x + 3, loop->bodyRect.y + 3),
                     PRoleBoxCondition::kWhileFill));
}

// The loop node in the sample graph names no variable, so its summary is empty. The test samples
// the spot where the separator would be and expects the fill there, then uses the same formula on
// a node that has text, to show that the formula does find a line.
TEST_F(RoleDrawTest, AnEmptyConditionSummaryDrawsNoSeparator) {
    auto* loop = dynamic_cast<PRoleBoxCondition*>(Node(6));
    auto image = DrawBoard();
    const REC2& body = loop->bodyRect;
    int lineY = body.y + body.h - loop->textHeight - 9;
    EXPECT_TRUE(Near(PixelAt(*image, body.x + body.w / 2, lineY), PRoleBoxCondition::kWhileFill));
    // The script node's comment has its separator in the border colour.
    PRoleBox* script = Node(3);
    const REC2& scriptBody = script->bodyRect;
    int scriptLine = scriptBody.y + scriptBody.h - script->textHeight - 9;
    EXPECT_TRUE(Near(PixelAt(*image, scriptBody.x + 4, scriptLine), script->titleColor));
}

namespace {

// A sample text for a parameter; every third node names its first one by reference.
SString SampleParam(const char* key, int node, int index) {
    // For node 3 a first key "scene" becomes "$scene", so both literal and reference texts reach
    // the board.
    if (node % 3 == 0 && index == 0) return SString("$") + SString(key);
    static const std::map<std::string, const char*> kSamples = {
        {"scene", "S_HOME"},
        {"scene2", "S_YARD"},
        {"obj", "O_HERO"},
        {"obj2", "O_KEY"},
        {"player", "P_HERO"},
        {"dialog", "D_TALK"},
        {"sentence", "3"},
        {"sentence2", "5"},
        {"choice", "5"},
        {"duration", "1500"},
        {"message", "A message longer than sixteen"},
        {"said", "True"},
        {"straight", "True"},
        {"dx", "12"},
        {"puzzle", "#GATE"},
        {"sequence", "#INTRO"},
        {"rx", "10"},
        {"rw", "300"},
        {"visible", "1"}};
    auto found = kSamples.find(key);
    return SString(found == kSamples.end() ? (std::string(key) + "1").c_str() : found->second);
}

} // namespace

TEST_F(RoleDrawTest, EveryNodeTypeReadsOnOneBoard) {
    constexpr int kBoardWidth = 1900;
    constexpr int kBoardHeight = 1500;
    constexpr int kGap = 12;
    // The setup has already made a smaller surface; this call sets the new size and replaces the
    // icon pointers in the view.
    ASSERT_NO_FATAL_FAILURE(StartDrawing(kBoardWidth, kBoardHeight));
    view.sentences[{"D_TALK", 3}] = "Where is the key?";
    view.sentences[{"D_TALK", 5}] = "Ask about the gate";
    view.board = view.CreateBoard();
    int x = kGap, y = kGap, columnWidth = 0, node = 0;
    for (const ROLE_TYPE& row : GetRoleTypes()) {
        std::unique_ptr<PRoleBox> box = PRoleBox::Create(row.id);
        ASSERT_TRUE(box) << row.id;
        box->board = view.board.get();
        box->view = &view;
        box->id = view.board->TakeNextId();
        box->name = view.GetBoxTitle(row.id);
        if (box->HasInputPlug() && row.id != kRoleComment) box->AddPlug(SGraphPlug::kKindInput, "");
        for (int i = 0; i < box->plugCount && row.id != kRoleComment; i++)
            box->AddPlug(SGraphPlug::kKindOutput, "");
        SJsonObj params;
        // The saved parameters serve as a list of the keys this type has. A default that is not
        // empty stays, except for the first key, which is overwritten so that the references from
        // SampleParam appear.
        box->SaveParams(params);
        for (int i = 0; i < params.GetCount(); i++)
            if (box->GetParam(params.GetKeyAt(i)).IsEmpty() || i == 0)
                box->SetParam(params.GetKeyAt(i), SampleParam(params.GetKeyAt(i), node, i));
        if (auto* list = dynamic_cast<PRoleBoxConditionList*>(box.get()))
            list->SetValue(2, SString("$far"));
        if (node % 4 == 1) box->script = "Say(\"hello\") // greets";
        if (row.category == kRoleCategoryAction && node % 5 == 0) box->lock = true;
        if (auto* condition = dynamic_cast<PRoleBoxCondition*>(box.get()); condition && node % 2) {
            condition->loop = true;
            condition->SetConditionColors();
        }
        if (auto* event = dynamic_cast<PRoleBoxEvent*>(box.get()); event && node % 3 == 1)
            event->curPlayer = "$_player";
        box->RebuildOutputPlugs();
        // The board takes ownership here, so the node is reached through the returned pointer from
        // now on.
        SGraphBox* added = view.board->AddBox(std::move(box), /*record=*/false);
        // The first layout gives the height needed to choose the column, the second one follows
        // the move. A node 100 high at y = 1400 would end at 1500, past 1488, so it starts the
        // next column at y = 12.
        added->UpdateLayout();
        if (y + added->nodeRect.h > kBoardHeight - kGap) {
            x += columnWidth + kGap;
            y = kGap;
            columnWidth = 0;
        }
        added->x = x;
        added->y = y;
        added->UpdateLayout();
        y += added->nodeRect.h + kGap;
        columnWidth = std::max(columnWidth, added->nodeRect.w);
        node++;
    }
    auto image = DrawBoard("role-every-type");
    ASSERT_EQ(view.board->GetBoxCount(), kRoleTypeCount);
    for (int i = 0; i < view.board->GetBoxCount(); i++) {
        SGraphBox* box = view.board->GetBox(i);
        SCOPED_TRACE(box->name.GetText());
        const REC2& a = box->nodeRect;
        EXPECT_LE(a.x + a.w, kBoardWidth) << "inside the picture";
        // Each pair is compared once, and rectangles that only share an edge count as apart.
        for (int j = 0; j < i; j++) {
            SGraphBox* other = view.board->GetBox(j);
            const REC2& b = other->nodeRect;
            const bool apart =
                a.x >= b.x + b.w || b.x >= a.x + a.w || a.y >= b.y + b.h || b.y >= a.y + a.h;
            EXPECT_TRUE(apart) << other->name.GetText();
        }
    }
}
