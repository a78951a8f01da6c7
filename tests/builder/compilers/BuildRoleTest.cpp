/*
 * Checks byte for byte what BuildRole writes for the boxes of a role's board, and the order it
 * hands back. Build makes an asset from a JSON text, compiles it and cuts off the leading
 * checksum, while Head, Top and Links put the expected bytes together by hand. Link slots are
 * counted in board order but the records are written sorted, so an expectation can stand in
 * another order than its JSON. A refused role is judged by the line in the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptScenario.h"
#include "builder/compilers/BuildRole.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "graph/GraphStructureCrc.h"

using namespace std::string_literals;

namespace {

// A script begins with its count of records, so a box without one is just a zero count.
const std::string kNoScript = U16(0);
const std::string kNoEvent = U8(0xFF);
// The event block of an event without any of its members.
const std::string kEmptyEventBlock =
    U8(1) + Z("") + Z("") + std::string(28, '\0') + Z("") + Z("") + Z("");

// A box record's head: type, while, id, lock, event index, incoming links.
std::string Head(int type, int id, std::string event = kNoEvent, int incoming = 0,
                 bool whileFlag = false, bool lock = false) {
    return U16(uint16_t(type)) + U8(whileFlag ? 1 : 0) + U32(uint32_t(id)) + U8(lock ? 1 : 0) +
           event + U8(uint8_t(incoming));
}

// The table before the boxes: auto start, task flag, the event table (its count
// first), box count.
std::string Top(int task, const std::string& events, int boxes) {
    return U8(0) + U8(uint8_t(task)) + events + U32(uint32_t(boxes));
}

// One output plug's links: target box id and slot each.
std::string Links(std::vector<std::pair<int, int>> targets) {
    // An output without targets still writes its zero count, so Links({}) is one byte and not
    // nothing.
    std::string bytes = U8(uint8_t(targets.size()));
    for (auto [box, slot] : targets)
        bytes += U32(uint32_t(box)) + U8(uint8_t(slot));
    return bytes;
}

} // namespace

class BuildRoleTest : public ScriptScenario {
protected:
    // The role asset of the boxes' text; the body after the checksum, which must be
    // the graph's own, goes to body.
    bool Build(const std::string& boxes, std::string& body, const std::string& role = "{}") {
        SJsonObj asset;
        const std::string text =
            R"({"uid":"R_T","role":)" + role + R"(,"graph":{"board":{"boxes":[)" + boxes + "]}}}";
        EXPECT_TRUE(asset.Parse(text.c_str(), nullptr)) << text;
        const SString before = asset.ToString(0);
        SMem item;
        // Lies outside the range of -100 to 100 that the tests expect, so an order left unwritten
        // would show.
        order = 12345;
        const bool ok = BuildRole(Scope(), asset, item, order);
        body = StreamBytes(item);
        EXPECT_GE(body.size(), 4u);
        // The checksum is compared before it is cut off, and also when the compile fails, so a
        // refused role must have written it already.
        EXPECT_EQ(body.substr(0, 4), U32(GetGraphStructureCrc(asset.GetObj("graph"))));
        body.erase(0, 4);
        EXPECT_STREQ(asset.ToString(0).GetText(), before.GetText()) << "the asset changed";
        return ok;
    }

    int order = 0;
};

TEST_F(BuildRoleTest, ARoleWithoutBoxes) {
    SMem item;
    SJsonObj asset;
    ASSERT_TRUE(asset.Parse(
        R"({"role":{"start":true,"order":-300},"graph":{"board":{"boxes":[]}}})", nullptr));
    ASSERT_TRUE(BuildRole(Scope(), asset, item, order));
    // Checksum 0, auto start 1, task flag 0, no event types and no boxes. The order of -300 comes
    // back as the lower bound, -100.
    EXPECT_EQ(StreamBytes(item), U32(0) + U8(1) + U8(0) + U8(0) + U32(0));
    EXPECT_EQ(order, -100);

    SJsonObj bare;
    SMem bareItem;
    // The order still holds -100 from the call above, so the 0 below shows that it is set for an
    // asset without a role too.
    ASSERT_TRUE(BuildRole(Scope(), bare, bareItem, order));
    EXPECT_EQ(StreamBytes(bareItem), U32(0) + U8(0) + U8(0) + U8(0) + U32(0));
    EXPECT_EQ(order, 0);
    EXPECT_EQ(bare.GetCount(), 0) << "nothing is added to the asset";
}

TEST_F(BuildRoleTest, StartBoxesMergeIntoTheFirstByOrderAndCommentsStayOut) {
    std::string body;
    ASSERT_TRUE(Build(R"({"type":257,"id":1,"order":5,"plugs":[{"id":2,"type":3,"trgs":[10]}]},)"
                      R"({"type":256,"id":5,"plugs":[{"id":6,"type":3,"trgs":[10]}]},)"
                      R"({"type":257,"id":3,"order":-3,"plugs":[{"id":4,"type":3,"trgs":[15]}]},)"
                      R"({"type":771,"id":9,"order":1,"lock":true,"duration":"2",)"
                      R"("plugs":[{"id":10,"type":2},{"id":11,"type":3}]},)"
                      R"({"type":771,"id":14,"order":2,"while":true,"script":"quit",)"
                      R"("plugs":[{"id":15,"type":2},{"id":16,"type":3}]})",
                      body, R"({"order":500})"));
    EXPECT_EQ(order, 100);
    // The JSON links to plug ids and the output to the boxes that own them: plug 15 is box 14,
    // plug 10 is box 9. Box 3, of order -3, takes over the link of box 1 behind its own. The box
    // of type 256 also points at plug 10, yet box 9 counts one incoming link, because that box is
    // left out of the count as well.
    EXPECT_EQ(body, Top(0, U8(0), 3) +
                        // The Start box of order -3 with its own target first.
                        Head(257, 3) + U8(1) + Links({{14, 0}, {9, 0}}) + kNoScript +
                        Head(771, 9, kNoEvent, 1, false, true) + U8(1) + Links({}) + kNoScript +
                        Z("2") + Head(771, 14, kNoEvent, 1, true) + U8(1) + Links({}) + U16(1) +
                        U16(0xFFFF) + U16(0xFFFF) + U8(0xFF) + Z("") + Function("quit") + U8(0) +
                        Z(""));
}

TEST_F(BuildRoleTest, UpdateBoxesMergeByClampedOrder) {
    std::string body;
    // Both sort as -100: the rank puts the later one in front of the equal key.
    ASSERT_TRUE(Build(R"({"type":261,"id":1,"order":-150,"plugs":[{"id":2,"type":3,"trgs":[8]}]},)"
                      R"({"type":261,"id":3,"order":-120,"plugs":[{"id":4,"type":3,"trgs":[8]}]},)"
                      R"({"type":264,"id":5,"task":"t","plugs":[{"id":6,"type":3,"trgs":[8]}]},)"
                      R"({"type":514,"id":7,"order":-99,"plugs":[{"id":8,"type":2}]})",
                      body));
    // Orders -150 and -120 both become -100 and stand before -99, while the box without an order
    // sorts as 0 and comes last. The two merged links share slot 0 but count as two, so the link
    // from box 5 gets slot 2 and box 7 has three incoming links.
    EXPECT_EQ(body, Top(1, U8(0), 3) +
                        // The merged Update box links twice from one plug: one slot.
                        Head(261, 3) + U8(1) + Links({{7, 0}, {7, 0}}) + kNoScript +
                        Head(514, 7, kNoEvent, 3) + U8(0) + kNoScript + Head(264, 5) + U8(1) +
                        Links({{7, 2}}) + kNoScript + Z("t"));
}

TEST_F(BuildRoleTest, EventTableCountsEachTypeInOrderOfAppearance) {
    std::string body;
    ASSERT_TRUE(Build(R"({"type":1288,"id":1,"order":1,"song":"a","plugs":[]},)"
                      R"({"type":1293,"id":2,"order":2,"scene":"s","plugs":[]},)"
                      R"({"type":1288,"id":3,"order":3,"plugs":[]},)"
                      R"({"type":1288,"id":4,"order":4,"plugs":[]})",
                      body));
    // The table holds a type and its number of boxes: 1288 three times, 1293 once. The event index
    // of a box is the place of its type in this table, so boxes 1, 3 and 4 share index 0 and box 2
    // has index 1.
    EXPECT_EQ(body, Top(0, U8(2) + U16(1288) + U8(3) + U16(1293) + U8(1), 4) +
                        Head(1288, 1, U8(0)) + U8(0) + kNoScript + Z("a") + kEmptyEventBlock +
                        Head(1293, 2, U8(1)) + U8(0) + kNoScript + Z("s") + kEmptyEventBlock +
                        Head(1288, 3, U8(0)) + U8(0) + kNoScript + Z("") + kEmptyEventBlock +
                        Head(1288, 4, U8(0)) + U8(0) + kNoScript + Z("") + kEmptyEventBlock);
}

TEST_F(BuildRoleTest, LinkSlotsFollowTheListBeforeSorting) {
    std::string body;
    // X stands before Y on the board but sorts after it.
    ASSERT_TRUE(Build(
        R"({"type":771,"id":1,"order":5,"plugs":[{"id":2,"type":2},{"id":3,"type":3,"trgs":[8]}]},)"
        R"({"type":771,"id":4,"order":1,"plugs":[{"id":5,"type":2},{"id":6,"type":3,"trgs":[8,99]}]},)"
        R"({"type":771,"id":7,"order":9,"plugs":[{"id":8,"type":2},{"id":9,"type":3}]})",
        body));
    // Box 1 comes first on the board and gets slot 0 at box 7, and box 4 gets slot 1, although box
    // 4 is written first for its order of 1. Slots counted after sorting would swap the two.
    EXPECT_EQ(body, Top(0, U8(0), 3) +
                        // A target plug no compiled box owns is box 0.
                        Head(771, 4) + U8(1) + Links({{7, 1}, {0, 0}}) + kNoScript + Z("") +
                        Head(771, 1) + U8(1) + Links({{7, 0}}) + kNoScript + Z("") +
                        Head(771, 7, kNoEvent, 2) + U8(1) + Links({}) + kNoScript + Z(""));
}

TEST_F(BuildRoleTest, BoxesOfAnyShapeReadAsZero) {
    std::string body;
    // A bare number, an id given as text and a type given as text are read as 0 and not refused.
    // The box with two plugs is third on the board and second in the bytes.
    ASSERT_TRUE(Build(R"(7,{"id":"x","plugs":{}},{"type":"771","plugs":[5,{"trgs":"a"}]})", body));
    // Type 0 takes its first plug as input: a box without plugs has no outputs.
    // Equal orders: each box goes in front of the equal key the rank's search meets.
    EXPECT_EQ(body, Top(0, U8(0), 3) + Head(0, 0) + U8(0) + kNoScript + Head(0, 0) + U8(1) +
                        Links({}) + kNoScript + Head(0, 0) + U8(0) + kNoScript);
}

TEST_F(BuildRoleTest, FaultsStopTheRoleWithTheirLine) {
    struct CASE {
        const char* what;
        std::string boxes;
        std::string line;
    };
    const CASE cases[] = {
        {"link from a plug not an output",
         R"({"type":771,"id":1,"plugs":[{"id":2,"type":2},{"id":3,"type":1,"trgs":[5]}]},)"
         R"({"type":771,"id":4,"plugs":[{"id":5,"type":2}]})",
         "ERROR: missing plug connection"},
        {"merged from a plug not an output",
         R"({"type":257,"id":1,"plugs":[{"id":2,"type":2,"trgs":[5]}]},)"
         R"({"type":771,"id":4,"plugs":[{"id":5,"type":2}]})",
         "ERROR: missing plug connection"},
        {"broken script", R"({"type":513,"id":1,"script":"quit\nfoo bar","plugs":[]})",
         "ERROR: instruction not valid at line 1\r\n\tfoo bar"},
        {"missing puzzle", R"({"type":1031,"id":1,"puzzle":"#nope","plugs":[]})",
         "ERROR: #nope was not found"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        log.lines.clear();
        std::string body;
        EXPECT_FALSE(Build(c.boxes, body));
        EXPECT_EQ(log.lines, std::vector<std::string>{c.line});
    }
}

TEST_F(BuildRoleTest, ParametersNameScenarioBoxes) {
    std::string body;
    ASSERT_TRUE(
        Build(R"({"type":1031,"id":1,"puzzle":"#GATE","plugs":[{"id":2,"type":2}]},)"
              R"({"type":1033,"id":3,"order":1,"sequence":"#intro","plugs":[{"id":4,"type":2}]})",
              body));
    // The names resolve to box ids of the fixture's scenario, #GATE to 8 and #intro to 9, written
    // here as four-byte numbers. A script holds the same ids as text.
    EXPECT_EQ(body, Top(0, U8(0), 2) + Head(1031, 1) + U8(0) + kNoScript + U32(8) + Head(1033, 3) +
                        U8(0) + kNoScript + U32(9));
}
