/*
 * Checks the parameters of action, condition and event nodes against one table, kTypes, which
 * states for each type what a node saves, loads and offers to the editor. Keys parses a row's own
 * text for its key names, Saved writes those keys back in the same order with texts from a
 * function, and Fallback gives the text expected when a key holds no string. The tests of saving
 * and loading put one node on the board and compare the end of SaveNode's text with the result,
 * since the keys common to the family come before the parameters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RoleFixture.h"
#include "roles/PRoleBoxConditionList.h"

namespace {

// One row per action, condition and event type: a new node's parameters as saved,
// the keys that load a fallback ("key=text" separated by blanks), what F4 opens
// (with the key read when the first is empty), the scenario box, whether a new
// node takes the page's scene, and the event filter rows.
struct TYPE_ROW {
    // The high byte is the family: 3 for actions, 4 for conditions and 5 for events.
    int type;
    // Written without the outer braces so that it can be joined after other keys. An empty text
    // means that the type has no parameters, as with 0x402.
    const char* fresh;
    // Lists the keys that load something other than an empty text. The value can differ from that
    // of a new node: 0x305 starts with scale 75 but loads 0 when the key is missing.
    const char* fallbacks;
    // Null when F4 has nothing to open; GetAssetName must then give an empty text.
    const char* asset;
    const char* assetFallback;
    // A type can have a puzzle key and still leave this null, as 0x517 does.
    const char* scenario;
    // A scene key alone is not enough: 0x307, 0x312, 0x315 and 0x408 have one, and SetScene must
    // leave it as it is.
    bool takesScene;
    // Compared for events only; in the other rows the two filter columns have no effect.
    bool playerFilter;
    // In the event rows this is false exactly where the type has a scene key of its own. In the
    // same way playerFilter is false only for 0x509, the one event with a player key.
    bool sceneFilter;
};

// The order of the keys within a row matters, because saved nodes are compared as text; the order
// of the rows does not. A new type needs a row here and a new count in the test below.
const TYPE_ROW kTypes[] = {
    // Actions.
    {0x301,
     R"("scene":"","obj":"","anim":"","dir":"","reverse":"False","startFrame":"","actionFrame":"")",
     "", "obj", nullptr, nullptr, true, true, true},
    {0x302, R"("cinematic":"")", "", "cinematic", nullptr, nullptr, false, true, true},
    {0x303, R"("duration":"0")", "duration=0", nullptr, nullptr, nullptr, false, true, true},
    {0x305, R"("obj":"","anim":"","dir":"","scale":"75","opacity":"100")", "scale=0 opacity=0",
     "obj", nullptr, nullptr, false, true, true},
    {0x306,
     R"("scene":"","obj":"","visible":"True","ambient":"","diffuse":"","angle":"","dir":"","dist":"","attn":"")",
     "", "scene", nullptr, nullptr, true, true, true},
    {0x307, R"("scene":"","durationOut":"0","durationWait":"0","durationIn":"0")",
     "durationOut=0 durationWait=0 durationIn=0", "scene", nullptr, nullptr, false, true, true},
    {0x308, R"("scene":"","obj":"","path":"","spot":"","loop":"")", "loop=-1", "scene", nullptr,
     nullptr, true, true, true},
    {0x309, R"("title":"","message":"","style":"")", "", nullptr, nullptr, nullptr, false, true,
     true},
    {0x30a, R"("role":"")", "", "role", nullptr, nullptr, false, true, true},
    {0x30b,
     R"("duration":"0","min":"0","max":"100","loop":"0","pause":"0","reverse":"False","easeIn":"True","easeOut":"True","variable":"value")",
     "duration=0", nullptr, nullptr, nullptr, false, true, true},
    {0x30c, R"("puzzle":"")", "", nullptr, nullptr, "puzzle", false, true, true},
    {0x30d, R"("dialog":"","sentence":"","sentence2":"")", "", "dialog", nullptr, nullptr, false,
     true, true},
    {0x30e, R"("scene":"","timeline":"")", "", "scene", nullptr, nullptr, true, true, true},
    {0x30f,
     R"("scene":"","obj":"","cell":"","px":"","py":"","cell2":"","px2":"","py2":"","anim":"","dir":"","straight":"False","duration":"0","easeIn":"True","easeOut":"True")",
     "duration=0", "scene", nullptr, nullptr, true, true, true},
    {0x310,
     R"("scene":"","shot":"","obj":"","cell":"","zoom":"","shot2":"","obj2":"","cell2":"","zoom2":"","dx":"0","dy":"0","axis":"","fadeout":"False","fadein":"False","duration":"0","endless":"False")",
     "dx=0 dy=0 duration=0", "obj", nullptr, nullptr, true, true, true},
    {0x311,
     R"("obj":"","role":"","camera":"False","dialog":"False","timeline":"False","cinematic":"False","song":"")",
     "", "obj", nullptr, nullptr, false, true, true},
    {0x312,
     R"("visible":"True","duration":"0","brightness":"","scene":"","layer":"","still":"","obj":"","light":"","label":"","door":"","cursor":"","bag":"","menu":"","credits":"","dialog":"","choice":"")",
     "duration=0", "obj", nullptr, nullptr, false, true, true},
    {0x313,
     R"("song":"","channel":"0","volume":"100","loop":"True","crossfade":"0","last":"False")",
     "channel=0 volume=0 crossfade=0", "song", nullptr, nullptr, false, true, true},
    {0x314, R"("player":"","obj":"","silent":"False","replace":"","anim":"","dir":"","frame":"")",
     "", "player", nullptr, nullptr, false, true, true},
    {0x315, R"("player":"","scene":"","obj":"","switch":"False","empty":"False","transfer":"")", "",
     "player", nullptr, nullptr, false, true, true},
    {0x316, R"("player":"","scene":"","obj":"","sub":"")", "", "scene", "player", nullptr, true,
     true, true},
    {0x317, R"("name":"","arg":"")", "", nullptr, nullptr, nullptr, false, true, true},
    // Conditions.
    {0x401, R"("variable":"")", "", nullptr, nullptr, nullptr, false, true, true},
    {0x402, "", "", nullptr, nullptr, nullptr, false, true, true},
    {0x403, R"("dialog":"","sentence":"")", "", "dialog", nullptr, nullptr, false, true, true},
    {0x404, R"("values":["0","1","2","3"],"variable":"")", "", nullptr, nullptr, nullptr, false,
     true, true},
    {0x405,
     R"("scene":"","obj":"","anim":"","dir":"","frame":"","cell":"","flag":"","sticker":"","visible":"")",
     "", "obj", nullptr, nullptr, true, true, true},
    {0x406, R"("player":"","obj":"")", "", "player", "obj", nullptr, false, true, true},
    {0x407, R"("puzzle":"")", "", nullptr, nullptr, "puzzle", false, true, true},
    {0x408, R"("scene":"","scene2":"")", "", "scene", "scene2", nullptr, false, true, true},
    {0x409, R"("sequence":"")", "", nullptr, nullptr, "sequence", false, true, true},
    {0x40a, R"("player":"","obj":"")", "", "player", "obj", nullptr, false, true, true},
    {0x40b, R"("dialog":"","choice":"","said":"")", "", "dialog", nullptr, nullptr, false, true,
     true},
    {0x40c, R"("scene":"","still":"","obj":"","label":"","door":"")", "", "scene", nullptr, nullptr,
     true, true, true},
    // Events.
    {0x501, R"("scene":"","obj":"","cell":"","mode":"IN")", "", "obj", nullptr, nullptr, true, true,
     false},
    {0x502, R"("obj":"")", "", "obj", nullptr, nullptr, false, true, true},
    {0x503, R"("scene":"","door":"","mode":"WALK")", "", "scene", nullptr, nullptr, true, true,
     false},
    {0x504, R"("scene":"","mode":"JUMP","cell":"")", "", "scene", nullptr, nullptr, true, true,
     false},
    {0x505, R"("scene":"","label":"")", "", "scene", nullptr, nullptr, true, true, false},
    {0x506, R"("dialog":"","sentence":"","said":"","sub":"")", "", "dialog", nullptr, nullptr,
     false, true, true},
    {0x507, R"("scene":"","obj":"","sub":"","mode":"")", "", "scene", nullptr, nullptr, true, true,
     false},
    {0x508, R"("song":"")", "", nullptr, nullptr, nullptr, false, true, true},
    {0x509, R"("player":"","player2":"")", "", "player", "player2", nullptr, false, false, true},
    {0x50a, R"("obj":"","obj2":"","sub":"")", "", "obj", nullptr, nullptr, false, true, true},
    {0x50b, R"("scene":"","obj":"","label":"")", "", "scene", nullptr, nullptr, true, true, false},
    {0x50c, R"("button":"")", "", nullptr, nullptr, nullptr, false, true, true},
    {0x50d, R"("scene":"")", "", "scene", nullptr, nullptr, true, true, false},
    {0x50e, R"("scene":"","rx":"0","ry":"0","rw":"0","rh":"0")", "rx=0 ry=0 rw=0 rh=0", "scene",
     nullptr, nullptr, true, true, false},
    {0x50f, R"("scene":"","obj":"","sub":"")", "", "obj", nullptr, nullptr, true, true, false},
    {0x510, R"("scene":"","obj":"")", "", "obj", nullptr, nullptr, true, true, false},
    {0x511, R"("scene":"","obj":"","spot":"")", "", "obj", nullptr, nullptr, true, true, false},
    {0x513, R"("button":"")", "", nullptr, nullptr, nullptr, false, true, true},
    {0x514, R"("scene":"","obj":"","mode":"ENTER")", "", "obj", nullptr, nullptr, true, true,
     false},
    {0x515, R"("dialog":"","choice":"")", "", "dialog", nullptr, nullptr, false, true, true},
    {0x516, R"("duration":"0")", "duration=0", nullptr, nullptr, nullptr, false, true, true},
    {0x517, R"("puzzle":"")", "", nullptr, nullptr, nullptr, false, true, true},
    {0x518, R"("dialog":"")", "", "dialog", nullptr, nullptr, false, true, true},
    {0x519, R"("dialog":"")", "", "dialog", nullptr, nullptr, false, true, true},
};

struct KEY {
    std::string key;
    // True for a parameter that is an array of texts, in this table only values of 0x404.
    bool list;
};

// The keys of a row's parameters, in order; "values" is the list's array.
std::vector<KEY> Keys(const TYPE_ROW& row) {
    // The names come from the row's own text, so there is no second list to keep in step. The
    // empty text of 0x402 becomes {} and gives no keys.
    SJsonObj fresh;
    EXPECT_TRUE(fresh.Parse(("{" + std::string(row.fresh) + "}").c_str(), nullptr));
    std::vector<KEY> keys;
    for (int i = 0; i < fresh.GetCount(); i++)
        keys.push_back({fresh.GetKeyAt(i), fresh.GetItemAt(i)->IsArray()});
    return keys;
}

// The text a key loads as when it holds no string.
std::string Fallback(const TYPE_ROW& row, const std::string& key) {
    // The added blanks let the first and last entries be found like those between them, and the
    // blank before the key keeps a short key from matching the end of a longer one.
    const std::string all = std::string(" ") + row.fallbacks + " ";
    const size_t at = all.find(" " + key + "=");
    if (at == std::string::npos) return "";
    // Skips the blank, the key and the equals sign. For loop in " loop=-1 " at is 0, from is 0 + 4
    // + 2 = 6 and the next blank is at 8, which leaves the two characters -1.
    const size_t from = at + key.size() + 2;
    return all.substr(from, all.find(' ', from) - from);
}

// The parameters of the row saved with each key's text from the function.
template <class F> std::string Saved(const TYPE_ROW& row, F&& text) {
    // Stays empty for a row without keys, so callers must leave out the joining comma in that
    // case.
    std::string saved;
    for (const KEY& key : Keys(row)) {
        if (!saved.empty()) saved += ",";
        saved += "\"" + key.key + "\":";
        if (!key.list) {
            saved += "\"" + text(key.key) + "\"";
            continue;
        }
        saved += "[";
        // The function is asked for values0, values1 and so on, so entries can get different texts
        // and a swapped pair shows up.
        for (int i = 0; i < PRoleBoxConditionList::kValueCount; i++)
            saved += (i ? ",\"" : "\"") + text(key.key + std::to_string(i)) + "\"";
        saved += "]";
    }
    return saved;
}

bool EndsWith(const std::string& text, const std::string& end) {
    // The size comes first: for a text shorter than the end the subtraction would wrap round, and
    // compare would throw.
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The node's keys as the family writes them before the parameters.
const char* FamilyTail(int type) {
    // Shifting off the low byte leaves the family, so 0x30f gives 3. The default serves the
    // events, the one other family in the table.
    switch (type >> 8) {
    case 3:
        return R"("script":"","lock":false)";
    case 4:
        return R"("script":"","while":false)";
    default:
        return R"("script":"","varCmp":"==")";
    }
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class RoleNodeParams : public RoleFixture {};

} // namespace

TEST(RoleNodeTypes, TheTableHoldsEveryActionConditionAndEvent) {
    // The loops below would silently pass over a type whose row was lost. 22 actions, 12
    // conditions and 24 events make 58.
    EXPECT_EQ(std::size(kTypes), 58u);
}

TEST_F(RoleNodeParams, ANewNodeSavesItsKeysInOrderWithTheirDefaults) {
    for (const TYPE_ROW& row : kTypes) {
        SCOPED_TRACE(row.type);
        // Clears the board so that index 0 is the node just added and not that of an earlier row.
        view.board.reset();
        ASSERT_TRUE(AddNode(row.type));
        // A type without parameters must end right after the family's keys, so it gets no comma.
        const std::string params = *row.fresh ? std::string(",") + row.fresh : "";
        EXPECT_TRUE(EndsWith(SaveNode(0), FamilyTail(row.type) + params + "}")) << SaveNode(0);
    }
}

TEST_F(RoleNodeParams, KeysWithoutATextLoadEmptyOrTheirFallback) {
    // Null leaves the key out; the others are raw JSON, one for each kind that is not a string.
    // For values the last one is a proper array, but its entries are not strings and must load
    // empty as well.
    const char* const holders[] = {nullptr, "7", "true", "null", R"({"a":"b"})", "[7, false]"};
    for (const TYPE_ROW& row : kTypes) {
        for (const char* holder : holders) {
            SCOPED_TRACE(std::to_string(row.type) + " " + (holder ? holder : "absent"));
            std::string node = R"({"type":)" + std::to_string(row.type) + R"(,"id":1)";
            if (holder)
                for (const KEY& key : Keys(row))
                    node += ",\"" + key.key + "\":" + holder;
            ASSERT_TRUE(LoadBoxes(node + "}"));
            // The expected text is the fallback and not the default of a new node: 0x313 without a
            // volume must save 0, although a new node has 100.
            const std::string loaded =
                Saved(row, [&](const std::string& key) { return Fallback(row, key); });
            EXPECT_TRUE(EndsWith(SaveNode(0), loaded + "}")) << SaveNode(0);
        }
    }
}

TEST_F(RoleNodeParams, EveryKeyKeepsItsTextThroughSaveAndLoad) {
    for (const TYPE_ROW& row : kTypes) {
        SCOPED_TRACE(row.type);
        // Each text contains its key, so two parameters mixed up on the way would show. Numbers
        // and flags get such texts too and must be kept as written, not converted.
        const std::string params =
            Saved(row, [](const std::string& key) { return "t-" + key + " $x"; });
        std::string node = R"({"type":)" + std::to_string(row.type) + R"(,"id":1)";
        ASSERT_TRUE(LoadBoxes(node + (params.empty() ? "" : ",") + params + "}"));
        const std::string first = SaveNode(0);
        EXPECT_TRUE(EndsWith(first, params + "}")) << first;
        // Loading the saved node and saving it again must give the same text as a whole, including
        // the keys before the parameters.
        ASSERT_TRUE(LoadBoxes(first));
        EXPECT_EQ(SaveNode(0), first);
        for (const KEY& key : Keys(row))
            if (!key.list) {
                EXPECT_EQ(Node(0)->GetParam(key.key.c_str()).GetText(), "t-" + key.key + " $x");
            }
    }
}

TEST_F(RoleNodeParams, ParametersAreReachedByTheirKeys) {
    PRoleBox* walk = AddNode(0x30f);
    EXPECT_STREQ(walk->GetParam("straight").GetText(), "False");
    // A flag accepts any text, so a variable reference can stand where a new node has False.
    EXPECT_TRUE(walk->SetParam("straight", SString("$fast")));
    EXPECT_STREQ(walk->GetParam("straight").GetText(), "$fast");
    EXPECT_FALSE(walk->SetParam("Straight", SString("x"))) << "keys compare exactly";
    EXPECT_FALSE(walk->SetParam("missing", SString("x")));
    EXPECT_STREQ(walk->GetParam("missing").GetText(), "");
    // This type has no scene parameter: setting it is refused, and reading it gives an empty text.
    PRoleBox* start = AddNode(0x101);
    EXPECT_FALSE(start->SetParam("scene", SString("S")));
    EXPECT_STREQ(start->GetParam("scene").GetText(), "");
}

TEST_F(RoleNodeParams, F4TheScenarioBoxTheSceneAndTheFilterRows) {
    for (const TYPE_ROW& row : kTypes) {
        SCOPED_TRACE(row.type);
        const std::string params = Saved(row, [](const std::string& key) { return key + "-v"; });
        std::string node = R"({"type":)" + std::to_string(row.type) + R"(,"id":1)";
        ASSERT_TRUE(LoadBoxes(node + (params.empty() ? "" : ",") + params + "}"));
        PRoleBox* box = Node(0);
        // Each parameter holds its key followed by -v, so an answer tells which key was read. A
        // null key stands for an empty answer.
        auto valueOf = [](const char* key) { return key ? std::string(key) + "-v" : ""; };
        EXPECT_EQ(box->GetAssetName().GetText(), valueOf(row.asset));
        EXPECT_EQ(box->GetScenarioBoxName().GetText(), valueOf(row.scenario));
        if (row.asset) {
            // With the first key emptied the second must be read: 0x316 first gives scene-v, then
            // player-v.
            box->SetParam(row.asset, SString(""));
            EXPECT_EQ(box->GetAssetName().GetText(), valueOf(row.assetFallback));
        }
        // Taken after the change above, so that a difference can only come from SetScene.
        const std::string before = SaveNode(0);
        // A scene already set must be replaced: in 0x301 the key still holds scene-v here. For
        // types that don't take the scene the whole saved node must stay the same.
        box->SetScene("S_PAGE");
        if (row.takesScene)
            EXPECT_STREQ(box->GetParam("scene").GetText(), "S_PAGE");
        else
            EXPECT_EQ(SaveNode(0), before);
        if (row.type >> 8 == 5) {
            EXPECT_EQ(box->HasPlayerFilter(), row.playerFilter);
            EXPECT_EQ(box->HasSceneFilter(), row.sceneFilter);
        }
    }
}
