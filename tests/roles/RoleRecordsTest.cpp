/*
 * Checks the bytes that CollectRoleBoxStrings writes for a node: texts closed by a zero byte, box
 * names turned into four-byte ids, and for events a common block after the type's own fields.
 * RoleRecordsTest compares hand-written nodes and bytes, including names that are not found, where
 * writing stops and an error line goes to the host. EveryTypeTest builds the node and its expected
 * bytes together from a table of keys, which checks the order of the fields. Both load their
 * scenario boxes in SetUp, because names are looked up on the board.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ScenarioFixture.h"
#include "ScenarioLog.h"
#include "common/LittleEndianBytes.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"
#include "core/io/SMem.h"
#include "roles/RoleRecords.h"
#include "roles/ScenarioBoxIds.h"

using namespace std::string_literals;

namespace {

// The event block of a node that has none of its members.
const std::string kEmptyEventBlock = "\x01"s + "\0\0"s + std::string(28, '\0') + "\0\0\0"s;

// Scenario boxes: puzzles 7 "#door", 8 "#Gate"; sequence start 9 and sequence end 11
// both "#intro"; a sequence end alone, 13 "#outro".
const char* const kScenarioBoxes = R"({"type":256,"id":7,"name":"#door","plugs":[]},)"
                                   R"({"type":256,"id":8,"name":"#Gate","plugs":[]},)"
                                   R"({"type":258,"id":9,"name":"#intro","plugs":[]},)"
                                   R"({"type":262,"id":11,"name":"#intro","plugs":[]},)"
                                   R"({"type":262,"id":13,"name":"#outro","plugs":[]})";

} // namespace

class RoleRecordsTest : public ScenarioFixture {
protected:
    // The boxes must be on the board before a record is collected, or the names in the cases would
    // be reported as not found.
    void SetUp() override {
        ScenarioFixture::SetUp();
        ASSERT_TRUE(LoadBoxes(kScenarioBoxes));
    }
    // The record of the node text for the type; ok receives the answer.
    std::string Record(int type, const std::string& node, bool& ok) {
        // The stream is new for each call, so the bytes returned belong to this node alone, and
        // they include what was written before a failure.
        SJsonObj object;
        EXPECT_TRUE(object.Parse(node.c_str(), nullptr)) << node;
        SMem stream;
        ok = CollectRoleBoxStrings(stream, type, object, &Board(), host);
        return StreamBytes(stream);
    }

    // Gathers the error lines for the length of one test, so a test that compares lines case by
    // case has to clear it in between.
    ScenarioLog host;
};

// Names match without regard to letter case, so #GATE finds box 8, and a missing, empty or
// non-string name gives id 0 without an error. A text that is missing or not a string becomes a
// single zero byte. The values array takes up four texts however many it holds: a, b and c are
// followed by an empty fourth, then the variable.
TEST_F(RoleRecordsTest, WritesTheFieldsOfTheType) {
    struct CASE {
        const char* what;
        // A type without a record, such as 0x201 or 0x40d, writes nothing and still succeeds. The
        // unlisted 0x512 and 0x600 write the event block alone, while 0x500 writes nothing.
        int type;
        std::string node;
        // An event block starts with a byte that is 0 when propagate is the boolean true and 1
        // otherwise, even for the text "true". Two texts, seven ids and three texts follow, so a
        // block with nothing set has 1 + 2 + 28 + 3 = 34 bytes.
        std::string bytes;
    };
    // Literals with zero bytes need the s suffix, without which they would end at the first one.
    // In \0003 the escape takes three octal digits, so it is a zero byte followed by the character
    // 3.
    const CASE cases[] = {
        {"scene condition", 0x408, R"({"scene":"abc"})", "abc\0\0"s},
        {"puzzle condition", 0x407, R"({"puzzle":"#door"})", U32(7)},
        {"puzzle name in other letters", 0x407, R"({"puzzle":"#GATE"})", U32(8)},
        {"empty puzzle", 0x407, R"({"puzzle":""})", U32(0)},
        {"absent puzzle", 0x407, "{}", U32(0)},
        {"puzzle of another kind", 0x407, R"({"puzzle":7})", U32(0)},
        {"sequence condition", 0x409, R"({"sequence":"#intro"})", U32(9)},
        {"success action", 0x30c, R"({"puzzle":"#door"})", U32(7)},
        {"song event", 0x508, R"({"song":"abc"})", "abc\0"s + kEmptyEventBlock},
        {"propagate true", 0x516, R"({"propagate":true})",
         "\0\0"s + "\0\0"s + std::string(28, '\0') + "\0\0\0"s},
        {"propagate false", 0x516, R"({"propagate":false})", "\0"s + kEmptyEventBlock},
        {"propagate as text", 0x516, R"({"propagate":"true"})", "\0"s + kEmptyEventBlock},
        {"event block names", 0x502,
         R"({"obj":"o","curPlayer":"p","curScene":"s","resolved":"#door","resolving":"#gate",)"
         R"("unresolved":"","started":"#intro","playing":"","ended":"#INTRO","unstarted":"",)"
         R"("varName":"$v","varCmp":"=","varValue":"3"})",
         "o\0\x01p\0s\0"s + U32(7) + U32(8) + U32(0) + U32(9) + U32(0) + U32(9) + U32(0) +
             "$v\0=\0003\0"s},
        {"three list values", 0x404, R"({"values":["a","b","c"],"variable":"v"})",
         "a\0b\0c\0\0v\0"s},
        {"list values of other kinds", 0x404, R"({"values":[1,"b",null,{}],"variable":"v"})",
         "\0b\0\0\0v\0"s},
        {"list values not an array", 0x404, R"({"values":"abcd"})", "\0\0\0\0\0"s},
        {"variable reference", 0x401, R"({"variable":"$score"})", "$score\0"s},
        {"global reference", 0x401, R"({"variable":"@day"})", "@day\0"s},
        {"number member", 0x303, R"({"duration":5})", "\0"s},
        {"text written as stored", 0x303, R"({"duration":"NONE"})", "NONE\0"s},
        {"start", 0x101, R"({"task":"x"})", ""},
        {"end", 0x102, "{}", ""},
        {"script", 0x201, R"({"script":"x"})", ""},
        {"call", 0x402, R"({"variable":"x"})", ""},
        {"missing type", 0, R"({"scene":"x"})", ""},
        {"task", 0x108, R"({"task":"t"})", "t\0"s},
        {"unlisted event", 0x512, R"({"scene":"x"})", kEmptyEventBlock},
        {"event above the last", 0x600, "{}", kEmptyEventBlock},
        {"event base", 0x500, "{}", ""},
        {"between conditions and events", 0x40d, "{}", ""},
        {"negative id", -5, "{}", ""},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts as the opposite of the expected answer, so a true can only come from the call.
        bool ok = false;
        EXPECT_EQ(Record(c.type, c.node, ok), c.bytes);
        EXPECT_TRUE(ok);
    }
    // One check after the loop is enough, because none of the cases may report an error.
    EXPECT_TRUE(host.lines.empty());
}

TEST_F(RoleRecordsTest, StopsAtANameNoBoxOfItsKindBears) {
    struct CASE {
        const char* what;
        int type;
        std::string node;
        // What was written before the failing name stays in the stream, and nothing follows it.
        // When resolving is not found, the record holds obj, the propagate byte, curPlayer, an
        // empty curScene and id 7 for resolved, but no varName.
        std::string bytes;
        std::string line;
    };
    // The box must be of the right kind: #outro is borne only by a sequence end and is not found
    // as a sequence. A reference such as $p is looked up like a plain name. Before unstarted, the
    // last of the seven ids, the other six have been written as 6 x 4 = 24 zero bytes.
    const CASE cases[] = {
        {"missing puzzle", 0x407, R"({"puzzle":"#nope"})", "", "ERROR: #nope was not found"},
        {"sequence naming a puzzle", 0x409, R"({"sequence":"#door"})", "",
         "ERROR: #door was not found"},
        {"sequence naming a sequence end", 0x409, R"({"sequence":"#outro"})", "",
         "ERROR: #outro was not found"},
        {"puzzle naming a sequence", 0x30c, R"({"puzzle":"#intro"})", "",
         "ERROR: #intro was not found"},
        {"variable as puzzle", 0x517, R"({"puzzle":"$p"})", "", "ERROR: $p was not found"},
        {"resolving not found", 0x502,
         R"({"obj":"o","curPlayer":"p","resolved":"#door","resolving":"#none","varName":"v"})",
         "o\0\x01p\0\0"s + U32(7), "ERROR: #none was not found"},
        {"unstarted not found", 0x508, R"({"song":"s","unstarted":"#door"})",
         "s\0\x01\0\0"s + std::string(24, '\0'), "ERROR: #door was not found"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case expects exactly one line, so those of earlier cases must go.
        host.lines.clear();
        bool ok = true;
        EXPECT_EQ(Record(c.type, c.node, ok), c.bytes);
        EXPECT_FALSE(ok);
        EXPECT_EQ(host.lines, std::vector<std::string>{c.line});
    }
}

TEST_F(RoleRecordsTest, ResolversWithoutAScenarioFindOnlyTheEmptyName) {
    SMem stream;
    // The empty name needs no lookup: it writes its id and succeeds even though the scenario is
    // null.
    EXPECT_TRUE(ResolvePuzzleId(stream, "", nullptr, host));
    EXPECT_TRUE(ResolveSequenceId(stream, "", nullptr, host));
    EXPECT_EQ(stream.GetSize(), 8);
    EXPECT_FALSE(ResolvePuzzleId(stream, "#door", nullptr, host));
    EXPECT_FALSE(ResolveSequenceId(stream, "#intro", nullptr, host));
    // A name that is not found adds no bytes, so the size is still that of the two ids above.
    EXPECT_EQ(stream.GetSize(), 8);
    EXPECT_EQ(host.lines, (std::vector<std::string>{"ERROR: #door was not found",
                                                    "ERROR: #intro was not found"}));
}

// Every type's keys in record order, written out from the format: "key" a text,
// "key#p" a puzzle id, "key#s" a sequence id, "values[i]" the array's entry i.
// Events add the event block.
struct TYPE_KEYS {
    int type;
    const char* keys;
    // True when the fields of kEventBlockKeys follow the type's own.
    bool event;
};

// The order of the words is the order of the bytes, so a change of the record format has to be
// made here too. A type left out is expected by a later test to have no fields of its own.
const TYPE_KEYS kTypeKeys[] = {
    {0x108, "task", false},
    {0x301, "scene obj anim dir reverse startFrame actionFrame", false},
    {0x302, "cinematic", false},
    {0x303, "duration", false},
    {0x305, "obj anim dir scale opacity", false},
    {0x306, "scene obj visible ambient diffuse angle dir dist attn", false},
    {0x307, "scene durationOut durationWait durationIn", false},
    {0x308, "scene obj path spot loop", false},
    {0x309, "title message style", false},
    {0x30a, "role", false},
    {0x30b, "duration min max loop pause reverse easeIn easeOut variable", false},
    {0x30c, "puzzle#p", false},
    {0x30d, "dialog sentence sentence2", false},
    {0x30e, "scene timeline", false},
    {0x30f, "scene obj cell px py cell2 px2 py2 anim dir straight duration easeIn easeOut", false},
    {0x310,
     "scene shot obj cell zoom shot2 obj2 cell2 zoom2 dx dy axis fadeout fadein duration endless",
     false},
    {0x311, "obj role camera dialog timeline cinematic song", false},
    {0x312,
     "visible duration brightness scene layer still obj light label door cursor bag menu "
     "credits dialog choice",
     false},
    {0x313, "song channel volume loop crossfade last", false},
    {0x314, "player obj silent replace anim dir frame", false},
    {0x315, "player scene obj switch empty transfer", false},
    {0x316, "player scene obj sub", false},
    {0x317, "name arg", false},
    {0x401, "variable", false},
    {0x402, "", false},
    {0x403, "dialog sentence", false},
    {0x404, "values[0] values[1] values[2] values[3] variable", false},
    {0x405, "scene obj anim dir frame cell flag sticker visible", false},
    {0x406, "player obj", false},
    {0x407, "puzzle#p", false},
    {0x408, "scene scene2", false},
    {0x409, "sequence#s", false},
    {0x40a, "player obj", false},
    {0x40b, "dialog choice said", false},
    {0x40c, "scene still obj label door", false},
    {0x501, "scene obj cell mode", true},
    {0x502, "obj", true},
    {0x503, "scene door mode", true},
    {0x504, "scene mode cell", true},
    {0x505, "scene label", true},
    {0x506, "dialog sentence said sub", true},
    {0x507, "scene obj sub mode", true},
    {0x508, "song", true},
    {0x509, "player player2", true},
    {0x50a, "obj obj2 sub", true},
    {0x50b, "scene obj label", true},
    {0x50c, "button", true},
    {0x50d, "scene", true},
    {0x50e, "scene rx ry rw rh", true},
    {0x50f, "scene obj sub", true},
    {0x510, "scene obj", true},
    {0x511, "scene obj spot", true},
    {0x513, "button", true},
    {0x514, "scene obj mode", true},
    {0x515, "dialog choice", true},
    {0x516, "duration", true},
    {0x517, "puzzle#p", true},
    {0x518, "dialog", true},
    {0x519, "dialog", true},
};

// The block's thirteen fields in the order they are written, with the same marks as the table
// above.
const char* const kEventBlockKeys =
    "propagate curPlayer curScene resolved#p resolving#p unresolved#p started#s playing#s "
    "ended#s unstarted#s varName varCmp varValue";

// A board whose puzzle and sequence start boxes are named after the keys that
// name them, ids from 20 up.
class EveryTypeTest : public ScenarioFixture {
protected:
    // The ids run on across both loops: puzzle gets 20, resolved 21, resolving 22 and unresolved
    // 23, then sequence 24 up to unstarted 28. As no two keys share an id, two id fields written
    // in the wrong order give different bytes.
    void SetUp() override {
        ScenarioFixture::SetUp();
        std::string boxes;
        int id = 20;
        for (const char* key : {"puzzle", "resolved", "resolving", "unresolved"})
            AddScenarioBox(boxes, 256, key, id++);
        for (const char* key : {"sequence", "started", "playing", "ended", "unstarted"})
            AddScenarioBox(boxes, 258, key, id++);
        ASSERT_TRUE(LoadBoxes(boxes));
    }
    void AddScenarioBox(std::string& boxes, int type, const char* key, int id) {
        if (!boxes.empty()) boxes += ",";
        boxes += R"({"type":)" + std::to_string(type) + R"(,"id":)" + std::to_string(id) +
                 R"(,"name":"#)" + key + R"(","plugs":[]})";
        // Kept so that AddKeys can work out the id bytes a key must give.
        ids[key] = id;
    }
    // Sets every key of the list on the node with a text of its own and appends
    // the bytes each gives.
    void AddKeys(const char* keys, SJsonObj& node, std::string& bytes) {
        std::istringstream words(keys);
        std::string word;
        while (words >> word) {
            // For puzzle#p the mark is at 6 and the key is puzzle; without a mark find gives npos
            // and substr takes the whole word. The letter after the mark is not read, since SetUp
            // has settled the kind of box.
            const size_t mark = word.find('#');
            const std::string key = word.substr(0, mark);
            if (mark != std::string::npos) {
                node.SetString(key.c_str(), ("#" + key).c_str());
                // Throws for a key that has no box, so a new marked key in the tables needs one in
                // SetUp.
                bytes += U32(uint32_t(ids.at(key)));
            } else if (key == "propagate") {
                node.SetBool("propagate", true);
                // The byte is inverted: true is written as 0.
                bytes += '\0';
            } else if (key.starts_with("values[")) {
                // The index in the key serves only to make the text different; the position in the
                // array comes from the order of the words.
                const std::string text = "entry " + key;
                // The node has no array before its first entry, so this relies on GetArray
                // creating one.
                node.GetArray("values")->Add(std::make_unique<SJsonValue>(text.c_str()));
                bytes += text + '\0';
            } else {
                node.SetString(key.c_str(), ("text of " + key).c_str());
                bytes += "text of " + key + '\0';
            }
        }
    }

    std::map<std::string, int> ids;
};

TEST_F(EveryTypeTest, EachTypeWritesItsKeysInItsOrder) {
    ScenarioLog host;
    for (const TYPE_KEYS& row : kTypeKeys) {
        SCOPED_TRACE(row.type);
        SJsonObj node;
        std::string expected;
        AddKeys(row.keys, node, expected);
        // The block's keys come second because its bytes follow those of the type.
        if (row.event) AddKeys(kEventBlockKeys, node, expected);
        // A member that the tables don't list must leave no trace in the bytes.
        node.SetString("unused", "never written");
        SMem stream;
        EXPECT_TRUE(CollectRoleBoxStrings(stream, row.type, node, &Board(), host));
        EXPECT_EQ(StreamBytes(stream), expected);
    }
    EXPECT_TRUE(host.lines.empty());
}

TEST_F(EveryTypeTest, NoOtherTypeBelowTheEventsWritesARecord) {
    std::map<int, bool> listed;
    for (const TYPE_KEYS& row : kTypeKeys)
        listed[row.type] = true;
    ScenarioLog host;
    SJsonObj node;
    std::string ignored;
    // Gives the node texts that listed types do write, so a type handled by mistake would have
    // something to put out.
    AddKeys("task scene obj variable song", node, ignored);
    // Runs past 0x519, the last listed event, so unlisted types above it are tried as well.
    for (int type = 0; type <= 0x520; type++) {
        if (listed.count(type)) continue;
        SCOPED_TRACE(type);
        SMem stream;
        EXPECT_TRUE(CollectRoleBoxStrings(stream, type, node, &Board(), host));
        // The node sets no member of the event block, so an unlisted event writes the 34 bytes of
        // the empty one. Type 0x501 is listed and does not get here, which leaves 0x500 on the
        // side that writes nothing.
        EXPECT_EQ(stream.GetSize(), type > 0x501 ? int(kEmptyEventBlock.size()) : 0);
    }
}

TEST_F(EveryTypeTest, ThreadsWritingTheSameNodesWriteTheSameBytes) {
    constexpr int kNodeCount = 500;
    constexpr int kThreadCount = 8;
    std::vector<SJsonObj> nodes(kNodeCount);
    std::vector<int> types(kNodeCount);
    for (int i = 0; i < kNodeCount; i++) {
        // Goes round the table: with its 59 rows, node 60 gets row 1, type 0x301, and each type
        // comes up at least 8 times.
        const TYPE_KEYS& row = kTypeKeys[size_t(i) % std::size(kTypeKeys)];
        types[size_t(i)] = row.type;
        std::string ignored;
        AddKeys(row.keys, nodes[size_t(i)], ignored);
        if (row.event) AddKeys(kEventBlockKeys, nodes[size_t(i)], ignored);
    }
    // Sized before the threads start, so each thread fills a slot of its own and the vector does
    // not move under them.
    std::vector<std::string> written(kThreadCount);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreadCount; t++)
        threads.emplace_back([&, t] {
            // Host and stream belong to the thread, while the nodes and the board are shared.
            // Collecting must therefore leave no state behind in them that another thread could
            // see.
            ScenarioLog host;
            SMem stream;
            for (int i = 0; i < kNodeCount; i++)
                CollectRoleBoxStrings(stream, types[size_t(i)], nodes[size_t(i)], &Board(), host);
            written[size_t(t)] = StreamBytes(stream);
        });
    // The results may be read only once the threads have ended.
    for (std::thread& thread : threads)
        thread.join();
    // Without this the comparison would also pass if the threads had all written nothing.
    EXPECT_GT(written[0].size(), size_t(kNodeCount));
    for (int t = 1; t < kThreadCount; t++)
        EXPECT_EQ(written[size_t(t)], written[0]) << "thread " << t;
}
