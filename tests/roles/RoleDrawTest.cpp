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
#include "roles/PRoleBoxEvent.h"
#include "roles/RoleBadges.h"

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 360;
constexpr int kFirstIcon = 500;

// A view that shows the editor's badge icons from the program's resources.
class IconRoleView : public HookRoleView {
public:
    SSurface* GetIcon(int icon) override {
        auto found = icons.find(icon);
        return found == icons.end() ? nullptr : found->second;
    }
    std::map<int, SSurface*> icons;
};

// The channels of a 0x00BBGGRR colour within a tolerance of the pixel's.
bool Near(uint32_t pixel, uint32_t color) {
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
        cell.laidOutSize = VEC2{kWidth, kHeight};
        view.cell = &cell;
        ASSERT_TRUE(gpu.InitOffscreen(kWidth, kHeight));
        for (int icon : {kIconOrderHigh, kIconLock, kIconOrderLow, kIconPropagate, kIconScript}) {
            view.icons[icon] = gpu.CreateSurfaceFromResource(kFirstIcon + icon);
            ASSERT_TRUE(view.icons[icon]) << icon;
        }
        SJsonObj graph;
        ASSERT_TRUE(graph.GetObj("board")->Parse(kFamilies, nullptr));
        ASSERT_TRUE(view.Load(graph, nullptr));
    }
    void TearDown() override { view.cell = nullptr; }
    std::unique_ptr<SImage> DrawBoard() { return DrawBoardPicture(gpu, view, "role-families"); }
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
        bool differs = false;
        for (int y = last.y; y < last.y + kBadgeSize; y++)
            differs = differs ||
                      !Near(PixelAt(*image, last.x + kBadgeSize / 2, y), Node(index)->bodyColor);
        EXPECT_TRUE(differs);
    }
    auto* event = dynamic_cast<PRoleBoxEvent*>(Node(7));
    ASSERT_GT(event->textHeight, 0);
    const REC2& body = event->bodyRect;
    EXPECT_TRUE(Near(PixelAt(*image, body.x + 2, body.y + body.h - event->textHeight + 1),
                     event->stateAreaColour));
    auto* loop = dynamic_cast<PRoleBoxCondition*>(Node(6));
    EXPECT_TRUE(Near(PixelAt(*image, loop->bodyRect.x + 3, loop->bodyRect.y + 3),
                     PRoleBoxCondition::kWhileFill));
}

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
